// Changes of the terminal's size at every kind of prompt: the layout keeps the size it had at
// start-up, a smaller terminal shows what fits, and once large enough again the whole screen
// is back, with the half-typed line or the question still waiting. A resize is never a key,
// and neither is Ctrl-L, which draws the screen again.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "terminal/harness.h"
#include "terminal/screen_map.h"
#include "terminal/session.h"

namespace {

using case_naming::PrintTo;

// Both texts end on the message line, and the cursor waits right after them, so each wait below
// adds the text's length to place::line_column.
const std::string more = "Press a key to see more...";
const std::string done = "Press any key to continue...";

// A kind of prompt: how to reach it, and the keys that finish it with what they bring.
struct ResizePrompt {
  const char* name;
  Env env;
  // Passed to game.open: only the Menu case keeps the menu, and every other case reads its keys at
  // the prompt.
  bool keep_menu;
  // reach leaves the game waiting at the prompt under test, and finish then answers it, which
  // shows the prompt outlived the resizes.
  std::function<void(GameSession&)> reach;
  std::function<void(GameSession&)> finish;
};

// Gives up the fixture's game of 113 words, up to the first page.
void give_up_to_first_page(GameSession& game) {
  game.term.type("p");
  ASSERT_NO_FATAL_FAILURE(game.expect_play("Done."));
  ASSERT_NO_FATAL_FAILURE(game.leave_play());
  game.term.type("g");
  ASSERT_NO_FATAL_FAILURE(game.answer(give_up_prompt, "y"));
  // After "y" the words are listed page by page, and the first page is up once the cursor stands
  // after the more text.
  ASSERT_TRUE(wait_for(game.term, {message(more)}, place::message_row,
                       place::line_column + static_cast<int>(more.size())));
}

// This dictionary's 113 words fill more than one page, so giving up shows at least two pages.
const Env give_up_pages = {{"TESSARYDICT", "give_up_pages.words"}, {"TESSARYMATRIX", "ABCDEFGHIJKLMNOP"}};

const std::vector<ResizePrompt> resize_prompts = {
    {"Menu",
     {},
     true,
     [](GameSession& game) { game.play_cat(true); },
     [](GameSession& game) {
       game.term.type("r");
       game.expect_play("");
       game.term.type("q\n");
       ASSERT_TRUE(wait_for_menu_key(game.term)) << game.term.dump();
     }},
    {"CommandPromptInDebugMode",
     {{"TESSARYDEBUG", "256"}},
     false,
     [](GameSession& game) {
       game.play_cat(false);
       // x runs no command, so the debug trace on the message line is the screen that must be
       // kept.
       game.term.type("x");
       game.expect_message("KEY=[x][120]");
     },
     [](GameSession& game) {
       game.term.type("r");
       game.expect_play("KEY=[r][114]");
       game.leave_play();
     }},
    {"HalfTypedFileName",
     {},
     false,
     [](GameSession& game) {
       game.play_cat(false);
       game.term.type("s");
       game.answer(file_prompt, "ab");
       // No newline is typed yet, so the cursor two cells past the prompt shows the name is still
       // being entered.
       ASSERT_TRUE(wait_for(game.term, {message(file_prompt + "ab")}, place::message_row,
                            place::line_column + static_cast<int>(file_prompt.size()) + 2));
     },
     [](GameSession& game) {
       game.term.type("c\n");
       game.expect_message(file_prompt + "abc");
       EXPECT_EQ(read_file(game.file("abc")), cat_found_game);
       // The resizes must not have ended the name early, so nothing is expected under the name ab.
       EXPECT_EQ(read_file(game.file("ab")), "") << "the half-typed name was saved to";
     }},
    {"HalfTypedWord",
     {},
     false,
     [](GameSession& game) {
       game.play_cat(false);
       game.term.type("r");
       game.expect_play("");
       game.term.type("do");
       // The cursor two cells into the field marks the half-typed word.
       ASSERT_TRUE(wait_for(game.term, {{place::entry_row, place::entry_column, "do "}}, place::entry_row,
                            place::entry_column + 2));
     },
     [](GameSession& game) {
       game.term.type("g\n");
       game.expect_play("[DOG] added to player's list !");
       // CAT from play_cat plus DOG make 2 found, leaving 7 - 2 = 5.
       EXPECT_EQ(game.counters(), "Words:    7|Found:    2|Left:    5") << game.term.dump();
       game.leave_play();
     }},
    {"GiveUpQuestion",
     {},
     false,
     [](GameSession& game) {
       game.play_cat(false);
       game.term.type("g");
       // The empty answer only waits for the question to show, which leaves it open.
       game.answer(give_up_prompt, "");
     },
     [](GameSession& game) {
       game.term.type("n");
       game.expect_message("Answer Y, y, N, or n !");
       game.expect_game(true);
     }},
    {"NoWordsQuestion",
     {},
     false,
     [](GameSession& game) {
       game.term.type("w");
       // Limits of 9 and 9 leave the fixture's dictionary with no words, so P meets the no-words
       // question.
       game.answer(minimum_prompt, "9\n");
       game.answer(maximum_prompt, "9\n");
       game.expect_message("Dictionary [commands.words] loaded, with 0 words.");
       game.term.type("p");
       game.answer(no_words_prompt, "");
     },
     [](GameSession& game) {
       game.term.type("n");
       game.expect_message("Try different word lengths or new matrix");
     }},
    {"FirstPageOfTheWords", give_up_pages, false, give_up_to_first_page,
     [](GameSession& game) {
       game.term.type(" ");
       // The next space shows the closing page, with its first word on the list window's first
       // row.
       ASSERT_TRUE(wait_for(game.term, {message(done), {place::first_word_row, 1, "FEA  "}},
                            place::message_row, place::line_column + static_cast<int>(done.size())));
       game.term.type(" ");
       game.expect_message("");
     }},
    {"LastPageOfTheWords", give_up_pages, false,
     [](GameSession& game) {
       give_up_to_first_page(game);
       // One more page reaches the end, so this case resizes at the last page's question instead
       // of the first.
       game.term.type(" ");
       ASSERT_TRUE(wait_for(game.term, {message(done)}, place::message_row,
                            place::line_column + static_cast<int>(done.size())));
     },
     [](GameSession& game) {
       game.term.type(" ");
       game.expect_message("");
       game.expect_game(false);
     }},
};

class Resize : public ::testing::TestWithParam<ResizePrompt> {};

TEST_P(Resize, KeepsTheLayoutAndThePromptWaiting) {
  const ResizePrompt& p = GetParam();
  GameSession game(p.env);
  std::string startup = "Dictionary [commands.words] loaded, with 8 words.";
  // Only the give_up_pages cases set the dictionary, and that changes the start-up message.
  if (p.env.count("TESSARYDICT") != 0) startup = "Dictionary [give_up_pages.words] loaded, with 113 words.";
  ASSERT_NO_FATAL_FAILURE(game.open(startup, p.keep_menu));
  ASSERT_NO_FATAL_FAILURE(p.reach(game));
  // A mark taken just now is reached only once every key typed by reach has been read, so the
  // snapshot is the prompt's own screen and cursor.
  ASSERT_TRUE(game.term.wait_keys_taken(game.term.mark_keys())) << game.term.dump();
  ScreenMap whole = ScreenMap::shown_by_terminal(game.term);
  int cursor_row = game.term.cursor_row();
  int cursor_column = game.term.cursor_column();

  // Smaller: the top left of the same screen, nothing wrapped or moved.
  struct Size {
    int rows;
    int columns;
  };
  for (Size size : {Size{10, 40}, Size{23, 78}, Size{30, 100}}) {
    SCOPED_TRACE(std::to_string(size.columns) + "x" + std::to_string(size.rows));
    game.term.resize(size.rows, size.columns);
    // The cursor is expected only when its saved cell fits the new size. For example, the
    // half-typed word's cursor at row 13, column 48 is out of view at 10 by 40, because 13 is not
    // below 10, so the row passed is -1.
    bool cursor_shown = cursor_row < size.rows && cursor_column < size.columns;
    ASSERT_TRUE(wait_for_screen(game.term, whole.resized(size.rows, size.columns),
                                cursor_shown ? cursor_row : -1, cursor_column));
  }
  // Back at 25 by 80, the whole snapshot must return, cursor included.
  game.term.resize(25, 80);
  ASSERT_TRUE(wait_for_screen(game.term, whole, cursor_row, cursor_column));

  // Ctrl-L draws the same screen again and is no answer either.
  Terminal::KeysMark mark = game.term.mark_keys();
  game.term.type("\x0c");
  // The mark taken before typing shows that Ctrl-L was read, yet the screen and cursor must stay
  // exactly as they were.
  EXPECT_TRUE(game.term.wait_keys_taken(mark)) << game.term.dump();
  ASSERT_TRUE(wait_for_screen(game.term, whole, cursor_row, cursor_column));

  // finish runs only after all this, so its expected answers show the prompt kept its state
  // through every resize and redraw.
  ASSERT_NO_FATAL_FAILURE(p.finish(game));
  game.term.type("q");
  EXPECT_EQ(game.term.wait_exit(), 0) << game.term.dump();
}

INSTANTIATE_TEST_SUITE_P(Prompts, Resize, ::testing::ValuesIn(resize_prompts), case_name<ResizePrompt>);

}  // namespace
