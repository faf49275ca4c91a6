// Whole games through the real binary: starting a game, the play loop's messages and
// counters, leaving and resuming, the last word, typed matrices and matrices without words.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "terminal/harness.h"
#include "terminal/screen_map.h"
#include "terminal/session.h"

namespace {

using case_naming::PrintTo;

// play.words holds CAT, CATS, COD, DOG, SET and ZOO; on this matrix the first four rows read
// CATS / ODER / XXXX / XXXX, which holds CAT, CATS, COD and SET.
constexpr const char* play_matrix = "CATSODERXXXXXXXX";

using namespace place;

// Starts the game with the test's settings and turns the menu off, so that every command key
// is read at the command prompt and the whole screen stays in view.
void start_without_menu(Terminal& term) {
  ASSERT_TRUE(wait_for_menu_key(term)) << term.dump();
  term.type("v");
  ASSERT_TRUE(wait_for(term, {{entry_row, entry_label_column, "Enter word: "}, {menu_key_row, 15, "    "}},
                       command_row, command_key_column));
}

TerminalOptions options_with(const std::string& dictionary, const std::string& matrix = "") {
  TerminalOptions options;
  options.env["TESSARYDICT"] = test_data(dictionary);
  if (!matrix.empty()) options.env["TESSARYMATRIX"] = matrix;
  return options;
}

TEST(Game, PlaysToTheLastWord) {
  Terminal term(options_with("play.words", play_matrix));
  start_without_menu(term);

  term.type("p");
  ASSERT_TRUE(wait_for(term, std::vector<At>{message("Done."), letters_row(0, "CATS")} + counters(4, 0),
                       entry_row, entry_column))
      << term.dump();

  term.type("set\n");
  ASSERT_TRUE(wait_for(
      term,
      std::vector<At>{message("[SET] added to player's list !"), {first_word_row, 1, "SET"}} + counters(4, 1),
      entry_row, entry_column))
      << term.dump();

  term.type("cat\n");
  ASSERT_TRUE(
      wait_for(term,
               std::vector<At>{message("[CAT] added to player's list !"), {first_word_row + 1, 1, "CAT"}} +
                   counters(4, 2),
               entry_row, entry_column))
      << term.dump();

  // Each answer is checked exactly as typed, after upper-casing: blanks are not trimmed.
  struct Rejected {
    const char* typed;
    const char* shown;
  };
  const Rejected rejected[] = {
      {"Cat\n", "[CAT] already in player's list !"},
      {" cod\n", "[ COD] not in word list !"},
      {"cod \n", "[COD ] not in word list !"},
      {"dog\n", "[DOG] not in word list !"},  // in the dictionary, not on the matrix
  };
  for (const Rejected& r : rejected) {
    term.type(r.typed);
    ASSERT_TRUE(wait_for(term, std::vector<At>{message(r.shown)} + counters(4, 2), entry_row, entry_column))
        << r.shown << "\n"
        << term.dump();
  }

  // An empty line clears the message and asks again.
  term.type("\n");
  ASSERT_TRUE(wait_for(term, {message("")}, entry_row, entry_column)) << term.dump();

  // Q leaves the game in progress; R brings back its counters and lists its words sorted.
  term.type("q\n");
  ASSERT_TRUE(wait_for(term, {message("")}, command_row, command_key_column)) << term.dump();
  term.type("r");
  ASSERT_TRUE(wait_for(
      term, std::vector<At>{{first_word_row, 1, "CAT"}, {first_word_row + 1, 1, "SET"}} + counters(4, 2),
      entry_row, entry_column))
      << term.dump();

  term.type("cod\n");
  ASSERT_TRUE(
      wait_for(term,
               std::vector<At>{message("[COD] added to player's list !"), {first_word_row + 2, 1, "COD"}} +
                   counters(4, 3),
               entry_row, entry_column))
      << term.dump();
  EXPECT_EQ(term.bells(), 0) << term.dump();

  term.type("cats\n");
  // The final counters show with the congratulations, before any other key.
  ASSERT_TRUE(wait_for(term,
                       std::vector<At>{message("** Congratulations!  You found all [4] words! **"),
                                       {first_word_row + 3, 1, "CATS"}} +
                           counters(4, 4),
                       command_row, command_key_column))
      << term.dump();
  EXPECT_EQ(term.bells(), 3) << term.dump();

  // The game is over: there is nothing to resume.
  term.type("r");
  ASSERT_TRUE(wait_for(term, {message("No game in progress to resume !!")}, command_row, command_key_column))
      << term.dump();
  term.type("q");
  EXPECT_EQ(term.wait_exit(), 0) << term.dump();
}

TEST(Game, StartingFromTheMenuNeverClearsTheWholeScreen) {
  Terminal term(options_with("play.words", play_matrix));
  ASSERT_TRUE(wait_for_menu_key(term)) << term.dump();
  size_t before = term.output().size();
  term.type("p");
  ASSERT_TRUE(wait_for(term, std::vector<At>{message("Done."), letters_row(0, "CATS")} + counters(4, 0),
                       entry_row, entry_column))
      << term.dump();
  // Closing the menu and emptying the word columns blank their own rectangles; a clear of
  // the whole terminal would send everything again.
  std::string sent = term.output().substr(before);
  EXPECT_EQ(sent.find("\x1b[2J"), std::string::npos);
  EXPECT_EQ(sent.find("\x1b[H\x1b[J"), std::string::npos);
}

TEST(Game, LongWordStaysInItsFieldAndIsCutAtItsLimit) {
  Terminal term(options_with("play.words", play_matrix));
  start_without_menu(term);
  term.type("p");
  ASSERT_TRUE(wait_for(term, {message("Done.")}, entry_row, entry_column));

  // 200 letters, as a paste would bring them: 127 are taken and every other one beeps. The
  // field shows the last 24 letters taken, the cursor after them, and every frame stands.
  std::string typed;
  for (int i = 0; i < 200; i++) typed += static_cast<char>('a' + i % 26);
  std::string taken = typed.substr(0, 127);
  Terminal::KeysMark mark = term.mark_keys();
  term.type(typed);
  ScreenMap screen = start_screen();
  draw_game(screen, play_matrix, 4, 0, "Done.", {});
  screen.put(entry_row, entry_column, taken.substr(127 - 24));
  ASSERT_TRUE(wait_for_screen(term, screen, entry_row, entry_column + 24));
  // The field is full after the 127th letter; each of the other 73 beeps as it comes.
  EXPECT_TRUE(term.wait_until([&] { return term.bells() >= 73; })) << term.bells();
  ASSERT_TRUE(term.wait_keys_taken(mark)) << term.dump();
  EXPECT_EQ(term.bells(), 73);

  // The verdict shows whole; the word gives way in its middle.
  term.type("\n");
  std::string upper = taken;
  for (char& c : upper) c = static_cast<char>(toupper(c));
  screen = start_screen();
  draw_game(screen, play_matrix, 4, 0,
            "[" + upper.substr(0, 26) + "..." + upper.substr(127 - 26) + "] not in word list !", {});
  ASSERT_TRUE(wait_for_screen(term, screen, entry_row, entry_column));

  term.type("cat\n");
  ASSERT_TRUE(wait_for(term, std::vector<At>{message("[CAT] added to player's list !")} + counters(4, 1),
                       entry_row, entry_column));
}

// A matrix typed to M, after a matrix without words or not, and what the game shows for it.
struct MatrixCase {
  const char* name;
  const char* first;    // a matrix without words typed to M before, or nullptr
  const char* typed;    // what is typed to M
  const char* message;  // the message line afterwards
  const char* shown;    // the Board's 16 letters afterwards, blanks where there are none
  bool plays;           // a game starts on the 4 words of the dictionary on the Board
};

class MatrixCommand : public ::testing::TestWithParam<MatrixCase> {};

// Types M and a matrix: waits for M's prompt with the cursor after it, then types the letters
// and enters them.
void type_matrix(Terminal& term, const std::string& letters) {
  const std::string prompt = "Matrix (ie: abcdefghijklmnop): ";
  term.type("m");
  ASSERT_TRUE(wait_for(term, {message(prompt)}, message_row, line_column + static_cast<int>(prompt.size())))
      << term.dump();
  term.type(letters + "\n");
}

// The Board's four rows showing 16 letters.
std::vector<At> board_rows(const std::string& letters) {
  std::vector<At> rows;
  for (int row = 0; row < 4; row++) rows.push_back(letters_row(row, letters.substr(4 * row, 4)));
  return rows;
}

// M takes exactly sixteen letters in either case and shows them upper-cased; a refusal keeps
// the Board as it was, and a matrix without words asks no question and starts no game.
TEST_P(MatrixCommand, TakesExactlySixteenLettersAndShowsThem) {
  const MatrixCase& c = GetParam();
  Terminal term(options_with("play.words"));
  start_without_menu(term);
  if (c.first != nullptr) {
    ASSERT_NO_FATAL_FAILURE(type_matrix(term, c.first));
    std::string upper = c.first;
    for (char& letter : upper) letter = static_cast<char>(toupper(static_cast<unsigned char>(letter)));
    ASSERT_TRUE(wait_for(
        term, std::vector<At>{message("Try different word lengths or new matrix")} + board_rows(upper),
        command_row, command_key_column))
        << term.dump();
  }
  ASSERT_NO_FATAL_FAILURE(type_matrix(term, c.typed));
  std::vector<At> expected = std::vector<At>{message(c.message)} + board_rows(c.shown);
  if (c.plays) {
    ASSERT_TRUE(wait_for(term, expected + counters(4, 0), entry_row, entry_column))
        << "typed [" << c.typed << "]\n"
        << term.dump();
  } else {
    ASSERT_TRUE(wait_for(term, expected, command_row, command_key_column)) << "typed [" << c.typed << "]\n"
                                                                           << term.dump();
    term.type("r");
    EXPECT_TRUE(
        wait_for(term, {message("No game in progress to resume !!")}, command_row, command_key_column))
        << term.dump();
  }
}

constexpr const char* refused_matrix = "Must enter 16 matrix letters !!";
constexpr const char* blank_board = "                ";

INSTANTIATE_TEST_SUITE_P(
    Game, MatrixCommand,
    ::testing::Values(
        MatrixCase{"FifteenLettersAreRefused", nullptr, "catsoderxxxxxxx", refused_matrix, blank_board,
                   false},
        MatrixCase{"SeventeenLettersAreRefused", nullptr, "catsoderxxxxxxxxx", refused_matrix, blank_board,
                   false},
        MatrixCase{"ADigitIsRefused", nullptr, "catsoder1xxxxxxx", refused_matrix, blank_board, false},
        MatrixCase{"ABlankIsRefused", nullptr, "catsoder xxxxxxx", refused_matrix, blank_board, false},
        MatrixCase{"RefusalKeepsTheLettersOfTheMatrixBefore", "abcdefghijklmnop", "catsodog xxxxxxx",
                   refused_matrix, "ABCDEFGHIJKLMNOP", false},
        MatrixCase{"MixedCaseLettersStartAGame", nullptr, "CatsOderxxxxxxxx", "Done.", "CATSODERXXXXXXXX",
                   true},
        MatrixCase{"MatrixWithoutWordsAsksNoQuestion", nullptr, "ojjytrucegbrdgto",
                   "Try different word lengths or new matrix", "OJJYTRUCEGBRDGTO", false}),
    case_name<MatrixCase>);

const char* const no_words_question = "No words found, try another ? ";
const int question_end = line_column + static_cast<int>(strlen(no_words_question));

TEST(Game, PresetWithoutWordsAsksAndEndsOnAnyOtherKey) {
  // The first preset, OJJY / TRUC / EGBR / DGTO, holds none of the dictionary's words.
  Terminal term(options_with("play.words", "0"));
  start_without_menu(term);
  term.type("p");
  ASSERT_TRUE(wait_for(term, {message(no_words_question), letters_row(0, "OJJY")}, message_row, question_end))
      << term.dump();
  term.type("n");
  ASSERT_TRUE(
      wait_for(term, {message("Try different word lengths or new matrix")}, command_row, command_key_column))
      << term.dump();
  term.type("r");
  ASSERT_TRUE(wait_for(term, {message("No game in progress to resume !!")}, command_row, command_key_column))
      << term.dump();
}

TEST(Game, AnsweringYesDrawsAnotherRandomMatrix) {
  // With no words at all every matrix fails, so the question comes after every try.
  Terminal term(options_with("empty.words"));
  start_without_menu(term);
  term.type("p");
  ASSERT_TRUE(wait_for(term, {message(no_words_question)}, message_row, question_end)) << term.dump();
  auto matrix = [&term] {
    std::string letters;
    for (int row = 0; row < 4; row++) letters += term.text(letter_row + 2 * row, letter_column, 13);
    return letters;
  };
  for (const char* yes : {"y", "Y"}) {
    std::string before = matrix();
    term.type(yes);
    ASSERT_TRUE(term.wait_until([&] {
      return matrix() != before &&
             term.text(message_row, line_column, line_width) == message(no_words_question).text &&
             term.cursor_row() == message_row && term.cursor_column() == question_end;
    })) << "answer "
        << yes << ", matrix before: " << before << "\n"
        << term.dump();
  }
  term.type("n");
  ASSERT_TRUE(
      wait_for(term, {message("Try different word lengths or new matrix")}, command_row, command_key_column))
      << term.dump();
}

}  // namespace
