// The game commands through the real binary: each command in each game state, the
// word-length, dictionary, load, save, give-up and cancel commands end to end.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "terminal/harness.h"
#include "terminal/screen_map.h"
#include "terminal/session.h"

namespace {

using case_naming::PrintTo;

namespace fs = std::filesystem;

// The commands fixture's matrix, on which its dictionary holds AT CAT CATS COAT DOG GOD TOGS.
constexpr const char* matrix = "CATSODOGXXXXXXXX";

// What S writes for a game on the fixture's matrix with CAT found.
constexpr const char* saved_cat_game =
    "4 4\r\nCATSODOGXXXXXXXX\r\n"
    "AT\t0\r\nCAT\t1\r\nCATS\t0\r\nCOAT\t0\r\nDOG\t0\r\nGOD\t0\r\nTOGS\t0\r\n";

// Plays a game, finds CAT, leaves play and saves the game under a name typed as given,
// waiting until the save is done.
void save_cat_game(GameSession& game, const std::string& name) {
  // Save needs a game in progress; this play leaves one on the fixture's matrix with CAT found,
  // which is why the saved text marks CAT with 1 and every other word with 0.
  ASSERT_NO_FATAL_FAILURE(game.play_cat(false));
  game.term.type("s");
  // The name is entered with a trailing newline, while the message checked next shows the prompt
  // followed by the name exactly as typed, without it.
  ASSERT_NO_FATAL_FAILURE(game.answer(file_prompt, name + "\n"));
  ASSERT_NO_FATAL_FAILURE(game.expect_message(file_prompt + name));
}

// A prompt awaited and the keys typed to it; an empty prompt types at once.
struct Step {
  // Left empty, the keys are typed at once without waiting, as the test body does for the command
  // key itself.
  std::string prompt;
  std::string keys;
};

// One command in one state: what it shows and which state it leaves.
struct Transition {
  const char* name;
  // When true, a game is started and play is left before the steps run, so the command meets a
  // game in progress at the menu.
  bool game_before;
  std::vector<Step> steps;
  std::string message;  // the message line once the command has run
  bool plays;           // the command ends in play, reading a word
  // Whether a game should remain once the command has run, checked last through expect_game.
  bool game_after;
};

class CommandTransition : public ::testing::TestWithParam<Transition> {};

TEST_P(CommandTransition, ShowsItsMessageAndLeavesItsState) {
  const Transition& t = GetParam();
  GameSession game;
  ASSERT_NO_FATAL_FAILURE(game.open());
  // Starting and leaving a game puts the session back at the menu with that game still in
  // progress.
  if (t.game_before) {
    ASSERT_NO_FATAL_FAILURE(game.start_and_leave());
  }
  // Steps run in order, and each prompt is awaited before its keys are typed, so no keys reach the
  // game before it asks for them.
  for (const Step& step : t.steps) {
    if (step.prompt.empty()) {
      game.term.type(step.keys);
    } else {
      ASSERT_NO_FATAL_FAILURE(game.answer(step.prompt, step.keys));
    }
  }
  // A command that ends in play has its message checked on the play screen and play is then left,
  // so the game state is checked from the menu in both branches.
  if (t.plays) {
    ASSERT_NO_FATAL_FAILURE(game.expect_play(t.message));
    ASSERT_NO_FATAL_FAILURE(game.leave_play());
  } else {
    ASSERT_NO_FATAL_FAILURE(game.expect_message(t.message));
  }
  ASSERT_NO_FATAL_FAILURE(game.expect_game(t.game_after));
}

// Load, Play and Matrix all give this same refusal while a game is in progress, and the game
// stays.
const std::string refused = "Game already in progress !!  Cancel first.";

// The first group starts with no game and the second after start_and_leave; the last two fields
// say whether the command ends in play and whether a game remains, e.g.
// PlayOnAMatrixWithoutWordsDeclined sets both lengths to 9, so the fixture's matrix has no answers
// and declining leaves no game.
INSTANTIATE_TEST_SUITE_P(
    Commands, CommandTransition,
    ::testing::Values(
        // No game.
        Transition{"CancelWithoutGame", false, {{"", "c"}}, "", false, false},
        Transition{"SaveWithoutGame", false, {{"", "s"}}, "No game to save !!", false, false},
        Transition{"LoadOfASavedGame",
                   false,
                   {{"", "l"}, {file_prompt, "commands_game.sav\n"}},
                   file_prompt + "commands_game.sav",
                   false,
                   true},
        Transition{"LoadOfAMissingFile",
                   false,
                   {{"", "l"}, {file_prompt, "missing.sav\n"}},
                   "Couldn't load file [missing.sav]",
                   false,
                   false},
        Transition{"LoadOfAFileThatIsNoGame",
                   false,
                   {{"", "l"}, {file_prompt, "commands.words\n"}},
                   "Couldn't load file [commands.words]",
                   false,
                   false},
        Transition{"ResumeWithoutGame", false, {{"", "r"}}, "No game in progress to resume !!", false, false},
        Transition{"PlayStartsAGame", false, {{"", "p"}}, "Done.", true, true},
        Transition{"PlayOnAMatrixWithoutWordsDeclined",
                   false,
                   {{"", "w"},
                    {minimum_prompt, "9\n"},
                    {maximum_prompt, "9\n"},
                    {"", "p"},
                    {"No words found, try another ? ", "n"}},
                   "Try different word lengths or new matrix",
                   false,
                   false},
        Transition{"MatrixStartsAGame",
                   false,
                   {{"", "m"}, {matrix_prompt, "catsodogxxxxxxxx\n"}},
                   "Done.",
                   true,
                   true},
        Transition{"MatrixOfFifteenLettersRefused",
                   false,
                   {{"", "m"}, {matrix_prompt, "catsodogxxxxxxx\n"}},
                   "Must enter 16 matrix letters !!",
                   false,
                   false},
        Transition{"MatrixWithADigitRefused",
                   false,
                   {{"", "m"}, {matrix_prompt, "catsodogxxxxxxx1\n"}},
                   "Must enter 16 matrix letters !!",
                   false,
                   false},
        Transition{"MatrixWithoutWords",
                   false,
                   {{"", "m"}, {matrix_prompt, "xxxxxxxxxxxxxxxx\n"}},
                   "Try different word lengths or new matrix",
                   false,
                   false},
        Transition{
            "GiveUpWithoutGame", false, {{"", "g"}}, "You must be playing a game to give up !", false, false},
        Transition{"DictionaryWithoutGame",
                   false,
                   {{"", "d"}, {file_prompt, "commands_other.words\n"}},
                   "Dictionary [commands_other.words] loaded, with 2 words.",
                   false,
                   false},
        Transition{"WordLengthsWithoutGame",
                   false,
                   {{"", "w"}, {minimum_prompt, "3\n"}, {maximum_prompt, "3\n"}},
                   "Dictionary [commands.words] loaded, with 3 words.",
                   false,
                   false},
        // A game in progress.
        Transition{"CancelDuringGame", true, {{"", "c"}}, "", false, false},
        Transition{"SaveDuringGame",
                   true,
                   {{"", "s"}, {file_prompt, "saved.sav\n"}},
                   file_prompt + "saved.sav",
                   false,
                   true},
        Transition{"SaveWithEmptyName",
                   true,
                   {{"", "s"}, {file_prompt, "\n"}},
                   "Couldn't save game to file []",
                   false,
                   true},
        Transition{"SaveToAFullDevice",
                   true,
                   {{"", "s"}, {file_prompt, "/dev/full\n"}},
                   "Couldn't save game to file [/dev/full]",
                   false,
                   true},
        Transition{"LoadDuringGame", true, {{"", "l"}}, refused, false, true},
        Transition{"ResumeDuringGame", true, {{"", "r"}}, "", true, true},
        Transition{"PlayDuringGame", true, {{"", "p"}}, refused, false, true},
        Transition{"MatrixDuringGame", true, {{"", "m"}}, refused, false, true},
        Transition{"GiveUpAnsweredNo",
                   true,
                   {{"", "g"}, {give_up_prompt, "n"}},
                   "Answer Y, y, N, or n !",
                   false,
                   true},
        Transition{"GiveUpAnsweredWithAnotherKey",
                   true,
                   {{"", "g"}, {give_up_prompt, "x"}},
                   "Answer Y, y, N, or n !",
                   false,
                   true},
        Transition{"GiveUpAnsweredYes",
                   true,
                   {{"", "g"}, {give_up_prompt, "y"}, {"Press any key to continue...", " "}},
                   "",
                   false,
                   false},
        Transition{"DictionaryDuringGame",
                   true,
                   {{"", "d"}, {file_prompt, "commands_other.words\n"}},
                   "Dictionary [commands_other.words] loaded, with 2 words.",
                   false,
                   true},
        Transition{"WordLengthsDuringGame",
                   true,
                   {{"", "w"}},
                   "Cannot change word length with game in progress.",
                   false,
                   true}),
    case_name<Transition>);

// Words traced on A to P by every path of two to seven cells, sorted: each path gives a word
// of its own, so a dictionary of the first n of them gives a matrix of exactly n answers.
std::vector<std::string> paths_of_distinct_letters(size_t n) {
  // The words of every walk, collected before sorting; a walk of k cells adds k-1 words, one for
  // each prefix of two or more letters.
  std::vector<std::string> words;
  // A std::function lets the lambda call itself; path is taken by value so each branch extends its
  // own copy, and used is a 16-bit mask with bit 4*r+c set for each cell already on the path.
  std::function<void(int, int, std::string, int)> walk = [&](int r, int c, std::string path, int used) {
    // Each cell has its own letter, row-major from A: row 1, column 2 gives 'A' + 6 = 'G', so
    // different paths always spell different words.
    path += static_cast<char>('A' + 4 * r + c);
    used |= 1 << (4 * r + c);
    // Single cells are not words, so only prefixes of two letters or more are recorded, each as
    // soon as its last cell is added.
    if (path.size() >= 2) words.push_back(path);
    // Seven cells is the longest path walked; the word of that length is already recorded above.
    if (path.size() == 7) return;
    // The eight neighbours include diagonals; dr = dc = 0 is the cell itself, which the used mask
    // then excludes.
    for (int dr = -1; dr <= 1; dr++) {
      for (int dc = -1; dc <= 1; dc++) {
        int nr = r + dr;
        int nc = c + dc;
        // A neighbour must lie on the 4 by 4 grid and not yet be on the path.
        if (nr >= 0 && nr < 4 && nc >= 0 && nc < 4 && !(used & (1 << (4 * nr + nc))))
          walk(nr, nc, path, used);
      }
    }
  };
  // Walks start from each of the 16 cells with an empty path and no cell used.
  for (int r = 0; r < 4; r++) {
    for (int c = 0; c < 4; c++) walk(r, c, "", 0);
  }
  // Sorted order makes the first n words a fixed prefix of the list, so the same n always gives
  // the same dictionary.
  std::sort(words.begin(), words.end());
  // resize keeps the first n words; were n larger than the number of paths, it would pad with
  // empty strings.
  words.resize(n);
  return words;
}

// Writes words one per line to a file in the game's directory.
void write_words(GameSession& game, const std::string& name, const std::vector<std::string>& words) {
  // The file is written in the game's working directory so that D can open it by its bare name.
  std::ofstream out(game.file(name));
  for (const std::string& word : words) out << word << "\n";
}

TEST(Commands, MatrixOfMoreAnswersThanTheCountersHoldStartsNoGame) {
  // The matrix is fixed to A to P, the letters paths_of_distinct_letters traces, so every word of
  // the dictionary lies on it.
  GameSession game(Env{{"TESSARYMATRIX", "ABCDEFGHIJKLMNOP"}});
  ASSERT_NO_FATAL_FAILURE(game.open());
  // 32768 is one more than 32767, the most the game's message says it can count, so every word is
  // an answer and the finder must refuse the matrix.
  std::vector<std::string> words = paths_of_distinct_letters(32768);
  write_words(game, "paths.words", words);
  game.term.type("d");
  ASSERT_NO_FATAL_FAILURE(game.answer(file_prompt, "paths.words\n"));
  ASSERT_NO_FATAL_FAILURE(game.expect_message("Dictionary [paths.words] loaded, with 32768 words."));

  // The message expected each time the finder refuses a matrix with too many answers.
  const std::string too_many = "This matrix has more than 32767 words, more than the game can count !!";
  // Collecting so many words takes the finder a while in a build with sanitizers: wait for
  // the message that ends it before the whole screen is checked.
  auto finder_ends_with = [&](const std::string& text) {
    // Polls for up to five minutes until the message row starts with the text; only text.size()
    // characters from line_column are compared, so the rest of the line is checked afterwards by
    // expect_message.
    return game.term.wait_until(
        [&] {
          return game.term.text(place::message_row, place::line_column, static_cast<int>(text.size())) ==
                 text;
        },
        std::chrono::minutes(5));
  };
  // P on the fixed matrix runs the finder over all 32768 words.
  game.term.type("p");
  ASSERT_TRUE(finder_ends_with(too_many)) << game.term.dump();
  ASSERT_NO_FATAL_FAILURE(game.expect_message(too_many));
  // All counters stay at zero since the refused matrix starts no game.
  EXPECT_EQ(game.counters(), "Words:    0|Found:    0|Left:    0") << game.term.dump();
  game.term.type("m");
  // M with the same letters in lower case meets the same refusal, so both ways of starting a game
  // are covered.
  ASSERT_NO_FATAL_FAILURE(game.answer(matrix_prompt, "abcdefghijklmnop\n"));
  ASSERT_TRUE(finder_ends_with(too_many)) << game.term.dump();
  ASSERT_NO_FATAL_FAILURE(game.expect_message(too_many));
  // S confirms that no game was left behind by either refusal.
  game.term.type("s");
  ASSERT_NO_FATAL_FAILURE(game.expect_message("No game to save !!"));
  ASSERT_NO_FATAL_FAILURE(game.expect_game(false));

  // One word fewer is a game the counters hold.
  words.pop_back();
  write_words(game, "fewer.words", words);
  game.term.type("d");
  ASSERT_NO_FATAL_FAILURE(game.answer(file_prompt, "fewer.words\n"));
  ASSERT_NO_FATAL_FAILURE(game.expect_message("Dictionary [fewer.words] loaded, with 32767 words."));
  game.term.type("p");
  ASSERT_TRUE(finder_ends_with("Done.")) << game.term.dump();
  ASSERT_NO_FATAL_FAILURE(game.expect_play("Done."));
  // The panel is read directly at words_row: "Words: 32767" is exactly 12 characters.
  EXPECT_EQ(game.term.text(place::words_row, place::panel_column, 12), "Words: 32767") << game.term.dump();
}

TEST(Commands, GiveUpShowsEveryWordPageByPageAndEndsTheGame) {
  // Every word of this dictionary can be traced on A to P, 113 three-letter words: 16
  // columns of 7 fill the first page and the last word stands alone on the second.
  std::vector<std::string> words;
  std::ifstream in(test_data("give_up_pages.words"));
  for (std::string word; std::getline(in, word);) words.push_back(word);
  // The page arithmetic below depends on this count: 16 columns of 7 rows hold 112 words, so word
  // 113 opens a second page.
  ASSERT_EQ(words.size(), 113u);

  GameSession game(Env{{"TESSARYDICT", "give_up_pages.words"}, {"TESSARYMATRIX", "ABCDEFGHIJKLMNOP"}});
  ASSERT_NO_FATAL_FAILURE(game.open("Dictionary [give_up_pages.words] loaded, with 113 words."));
  game.term.type("p");
  ASSERT_NO_FATAL_FAILURE(game.expect_play("Done."));
  EXPECT_EQ(game.counters(), "Words:  113|Found:    0|Left:  113") << game.term.dump();
  ASSERT_NO_FATAL_FAILURE(game.leave_play());
  game.term.type("g");
  // An upper-case Y is accepted as well as the lower-case y used elsewhere.
  ASSERT_NO_FATAL_FAILURE(game.answer(give_up_prompt, "Y"));

  const std::string more = "Press a key to see more...";
  // The last two arguments give where the cursor must stand, just after the prompt's text.
  ASSERT_TRUE(game.term.wait_for_text(place::message_row, place::line_column, message_line(more),
                                      place::message_row, place::line_column + static_cast<int>(more.size())))
      << game.term.dump();
  // Words fill each column downward over seven rows and columns are 5 characters apart: words[7]
  // tops the second column at 6, and words[111] = 15 * 7 + 6 ends the sixteenth column at row 6,
  // column 1 + 15 * 5 = 76.
  EXPECT_EQ(game.term.text(place::first_word_row, 1, 3), words[0]) << game.term.dump();
  EXPECT_EQ(game.term.text(place::first_word_row + 6, 1, 3), words[6]) << game.term.dump();
  EXPECT_EQ(game.term.text(place::first_word_row, 6, 3), words[7]) << game.term.dump();
  EXPECT_EQ(game.term.text(place::first_word_row + 6, 76, 3), words[111]) << game.term.dump();

  game.term.type(" ");
  const std::string done = "Press any key to continue...";
  // The two blanks after the last word show that nothing from the first page is left beside it on
  // the second.
  ASSERT_TRUE(game.term.wait_for_text(place::first_word_row, 1, words[112] + "  ") &&
              game.term.wait_for_text(place::message_row, place::line_column, message_line(done),
                                      place::message_row, place::line_column + static_cast<int>(done.size())))
      << game.term.dump();
  EXPECT_EQ(game.term.text(place::first_word_row + 1, 1, 3), "   ") << "the last page holds one word\n"
                                                                    << game.term.dump();

  // One more key ends the listing and clears the message line.
  game.term.type(" ");
  ASSERT_NO_FATAL_FAILURE(game.expect_message(""));
  game.term.type("s");
  ASSERT_NO_FATAL_FAILURE(game.expect_message("No game to save !!"));
  // Only the letters are checked here; expect_game then confirms that no game remains.
  EXPECT_EQ(game.letters(), "ABCDEFGHIJKLMNOP") << "giving up keeps the letters\n" << game.term.dump();
  ASSERT_NO_FATAL_FAILURE(game.expect_game(false));
}

// The game is ended by giving up first, so C meets no game while the ended game is still on
// screen.
TEST(Commands, CancelWithoutGameResetsTheScreenSilently) {
  GameSession game;
  ASSERT_NO_FATAL_FAILURE(game.open());
  ASSERT_NO_FATAL_FAILURE(game.start_and_leave());
  game.term.type("g");
  ASSERT_NO_FATAL_FAILURE(game.answer(give_up_prompt, "y"));
  ASSERT_NO_FATAL_FAILURE(game.answer("Press any key to continue...", " "));
  game.term.type("s");
  // S proves that the game has ended before C is tested.
  ASSERT_NO_FATAL_FAILURE(game.expect_message("No game to save !!"));
  // The ended game is still on screen: its letters, counters and word columns.
  ASSERT_EQ(game.letters(), matrix) << game.term.dump();
  ASSERT_EQ(game.counters(), "Words:    7|Found:    0|Left:    7") << game.term.dump();
  // AT sorts first among the seven words, so it heads the first word column left by the give-up
  // listing.
  ASSERT_EQ(game.term.text(place::first_word_row, 1, 2), "AT") << game.term.dump();

  // A single wait checks every part of the reset together: a blank message line, the cursor on the
  // command key, 16 blank letters, zeroed counters and a blank first word row 78 columns wide.
  game.term.type("c");
  bool reset = game.term.wait_until([&] {
    return game.term.text(place::message_row, place::line_column, place::line_width) ==
               std::string(place::line_width, ' ') &&
           game.term.cursor_row() == place::command_row &&
           game.term.cursor_column() == place::command_key_column && game.letters() == std::string(16, ' ') &&
           game.counters() == "Words:    0|Found:    0|Left:    0" &&
           game.term.text(place::first_word_row, 1, 78) == std::string(78, ' ');
  });
  EXPECT_TRUE(reset) << game.term.dump();
}

TEST(Commands, LoadShowsTheLettersAtOnceAndTheCountersOnResume) {
  GameSession game;
  ASSERT_NO_FATAL_FAILURE(game.open());
  game.term.type("l");
  ASSERT_NO_FATAL_FAILURE(game.answer(file_prompt, "commands_game.sav\n"));
  // A successful load shows the file prompt followed by the name, the same form a successful save
  // uses.
  ASSERT_NO_FATAL_FAILURE(game.expect_message(file_prompt + "commands_game.sav"));
  EXPECT_EQ(game.letters(), matrix) << game.term.dump();
  // Counters stay at zero until the loaded game is resumed.
  EXPECT_EQ(game.counters(), "Words:    0|Found:    0|Left:    0") << game.term.dump();

  game.term.type("r");
  // Resuming the saved game shows its counts, three words with one found, the remaining words
  // listed from DOG, and the cursor waiting at the entry field.
  ASSERT_TRUE(game.term.wait_until([&] {
    return game.counters() == "Words:    3|Found:    1|Left:    2" &&
           game.term.text(place::first_word_row, 1, 4) == "DOG " &&
           game.term.cursor_row() == place::entry_row && game.term.cursor_column() == place::entry_column;
  })) << game.term.dump();
  // The word is typed in lower case and confirmed in upper case.
  game.term.type("god\n");
  ASSERT_NO_FATAL_FAILURE(game.expect_play("[GOD] added to player's list !"));
}

TEST(Commands, SaveWritesTheGameWithTheWordsFound) {
  GameSession game;
  ASSERT_NO_FATAL_FAILURE(game.open());
  ASSERT_NO_FATAL_FAILURE(save_cat_game(game, "saved.sav"));
  // The comparison is byte for byte, so the CRLF line ends, the tabs and the order of words must
  // all match.
  EXPECT_EQ(read_file(game.file("saved.sav")), saved_cat_game);
}

// The W command's answers and the limits they leave.
struct LengthCase {
  const char* name;
  std::vector<std::string> answers;  // the minimum, then the maximum when it is asked for
  std::string message;
  // The Min and Max panel text expected once the command has run.
  std::string limits;
};

class WordLengths : public ::testing::TestWithParam<LengthCase> {};

TEST_P(WordLengths, ChecksBothLimitsAndReloadsTheDictionary) {
  const LengthCase& c = GetParam();
  GameSession game;
  ASSERT_NO_FATAL_FAILURE(game.open());
  game.term.type("w");
  // The minimum is always answered; the maximum only when a second answer is given, since cases
  // that fail at the minimum never see the maximum prompt.
  ASSERT_NO_FATAL_FAILURE(game.answer(minimum_prompt, c.answers[0] + "\n"));
  if (c.answers.size() > 1) {
    ASSERT_NO_FATAL_FAILURE(game.answer(maximum_prompt, c.answers[1] + "\n"));
  }
  ASSERT_NO_FATAL_FAILURE(game.expect_message(c.message));
  EXPECT_EQ(game.limits(), c.limits) << game.term.dump();
}

// The default limits 2 and 9, which every refused answer leaves as they were.
const std::string unchanged = "Min:      2|Max:     9";

// Accepted limits reload commands.words, e.g. 3 and 3 keep 3 words, 2 and 9 keep 8, and "5abc" is
// read as 5, keeping 1; each refusal leaves the limits unchanged.
INSTANTIATE_TEST_SUITE_P(
    Commands, WordLengths,
    ::testing::Values(
        LengthCase{"ThreeAndThree",
                   {"3", "3"},
                   "Dictionary [commands.words] loaded, with 3 words.",
                   "Min:      3|Max:     3"},
        LengthCase{"SameLimitsReloadAllTheSame",
                   {"2", "9"},
                   "Dictionary [commands.words] loaded, with 8 words.",
                   unchanged},
        LengthCase{"MinimumWithTrailingLettersCountsItsNumber",
                   {"5abc", "9"},
                   "Dictionary [commands.words] loaded, with 1 words.",
                   "Min:      5|Max:     9"},
        LengthCase{"MinimumOne", {"1"}, "ERROR: Minimum length out of range [2-9] !!", unchanged},
        LengthCase{"MinimumTen", {"10"}, "ERROR: Minimum length out of range [2-9] !!", unchanged},
        LengthCase{"NoMinimum", {""}, "ERROR: Illegal minimum length given!!", unchanged},
        LengthCase{"MaximumTen", {"3", "10"}, "ERROR: Maximum length out of range [2-9] !!", unchanged},
        LengthCase{"NoMaximum", {"3", "x"}, "ERROR: Illegal maximum length given!!", unchanged},
        LengthCase{"MinimumAboveMaximum",
                   {"5", "4"},
                   "ERROR: Minimum word length is greater than maximum word length !!",
                   unchanged}),
    case_name<LengthCase>);

// With both limits at 3, only CAT, DOG and GOD of the fixture's seven answers remain.
TEST(Commands, WordLengthsThreeAndThreeLeaveOnlyThreeLetterWords) {
  GameSession game;
  ASSERT_NO_FATAL_FAILURE(game.open());
  game.term.type("w");
  ASSERT_NO_FATAL_FAILURE(game.answer(minimum_prompt, "3\n"));
  ASSERT_NO_FATAL_FAILURE(game.answer(maximum_prompt, "3\n"));
  ASSERT_NO_FATAL_FAILURE(game.expect_message("Dictionary [commands.words] loaded, with 3 words."));
  game.term.type("p");
  ASSERT_NO_FATAL_FAILURE(game.expect_play("Done."));
  EXPECT_EQ(game.counters(), "Words:    3|Found:    0|Left:    3") << game.term.dump();
  // Words of two and four letters are now refused as not in the list, even though they lie on the
  // matrix.
  for (const char* word : {"AT", "CATS", "COAT"}) {
    game.term.type(std::string(word) + "\n");
    ASSERT_NO_FATAL_FAILURE(game.expect_play("[" + std::string(word) + "] not in word list !"));
  }
  game.term.type("god\n");
  ASSERT_NO_FATAL_FAILURE(game.expect_play("[GOD] added to player's list !"));
}

TEST(Commands, WordLengthsWithoutADictionaryChangeTheLimits) {
  // An empty dictionary path is refused at start-up, so no dictionary is loaded.
  GameSession game(Env{{"TESSARYDICT", ""}});
  ASSERT_NO_FATAL_FAILURE(game.open("Invalid dictionary path !!"));
  game.term.type("w");
  ASSERT_NO_FATAL_FAILURE(game.answer(minimum_prompt, "3\n"));
  ASSERT_NO_FATAL_FAILURE(game.answer(maximum_prompt, "4\n"));
  // W tries to reload and fails the same way, yet the limits below still change.
  ASSERT_NO_FATAL_FAILURE(game.expect_message("Invalid dictionary path !!"));
  EXPECT_EQ(game.limits(), "Min:      3|Max:     4") << game.term.dump();
}

TEST(Commands, DictionaryDuringAGameServesTheNextGame) {
  GameSession game;
  ASSERT_NO_FATAL_FAILURE(game.open());
  ASSERT_NO_FATAL_FAILURE(game.start_and_leave());
  game.term.type("d");
  ASSERT_NO_FATAL_FAILURE(game.answer(file_prompt, "commands_other.words\n"));
  // D during a game loads the new words at once, but the game in progress keeps the words it was
  // found with.
  ASSERT_NO_FATAL_FAILURE(game.expect_message("Dictionary [commands_other.words] loaded, with 2 words."));

  // The game in progress keeps its seven words.
  game.term.type("r");
  ASSERT_NO_FATAL_FAILURE(game.expect_play(""));
  game.term.type("cat\n");
  ASSERT_NO_FATAL_FAILURE(game.expect_play("[CAT] added to player's list !"));
  // The counters still show the game's seven words, now with CAT found.
  EXPECT_EQ(game.counters(), "Words:    7|Found:    1|Left:    6") << game.term.dump();
  ASSERT_NO_FATAL_FAILURE(game.leave_play());

  // The next game is searched with the new dictionary: DOGS and TOGS.
  game.term.type("c");
  // Cancelling ends the game so that P can start a new one.
  ASSERT_NO_FATAL_FAILURE(game.expect_message(""));
  game.term.type("p");
  ASSERT_NO_FATAL_FAILURE(game.expect_play("Done."));
  // The new dictionary's two words, DOGS and TOGS, are the only answers on the same matrix.
  EXPECT_EQ(game.counters(), "Words:    2|Found:    0|Left:    2") << game.term.dump();
  game.term.type("cat\n");
  // CAT was an answer of the old game but is not in the new list.
  ASSERT_NO_FATAL_FAILURE(game.expect_play("[CAT] not in word list !"));
  game.term.type("dogs\n");
  ASSERT_NO_FATAL_FAILURE(game.expect_play("[DOGS] added to player's list !"));
}

// A name beginning with ~/ at S, L and D is in the home directory; the messages show it as
// typed, and W reads the dictionary again from the home directory.
TEST(Commands, TildeInAFileNameIsTheHomeDirectory) {
  // A fresh directory serves as HOME, so files written through ~/ can be found and checked there.
  TempDirectory home;
  GameSession game(Env{{"HOME", home.path()}});
  ASSERT_NO_FATAL_FAILURE(game.open());
  ASSERT_NO_FATAL_FAILURE(save_cat_game(game, "~/x.sav"));
  EXPECT_EQ(read_file(home.file("x.sav")), saved_cat_game);
  // The game must expand ~/, not create a directory named "~" below its working directory.
  EXPECT_FALSE(fs::exists(game.file("~"))) << "saved below the working directory";

  game.term.type("c");
  ASSERT_NO_FATAL_FAILURE(game.expect_message(""));
  game.term.type("l");
  ASSERT_NO_FATAL_FAILURE(game.answer(file_prompt, "~/missing.sav\n"));
  // A failed load names the file as typed, with ~/ unexpanded.
  ASSERT_NO_FATAL_FAILURE(game.expect_message("Couldn't load file [~/missing.sav]"));
  game.term.type("l");
  ASSERT_NO_FATAL_FAILURE(game.answer(file_prompt, "~/x.sav\n"));
  ASSERT_NO_FATAL_FAILURE(game.expect_message(file_prompt + "~/x.sav"));
  game.term.type("r");
  // The reloaded game is the saved one: seven words, CAT found, six left.
  ASSERT_TRUE(game.term.wait_until([&] { return game.counters() == "Words:    7|Found:    1|Left:    6"; }))
      << game.term.dump();
  ASSERT_NO_FATAL_FAILURE(game.leave_play());

  game.term.type("c");
  ASSERT_NO_FATAL_FAILURE(game.expect_message(""));
  // The second word list is copied into the home directory so D can reach it through ~/.
  std::filesystem::copy_file(std::string(TESSARY_TEST_DATA) + "/commands_other.words",
                             home.file("other.words"));
  game.term.type("d");
  ASSERT_NO_FATAL_FAILURE(game.answer(file_prompt, "~/other.words\n"));
  ASSERT_NO_FATAL_FAILURE(game.expect_message("Dictionary [~/other.words] loaded, with 2 words."));
  game.term.type("w");
  ASSERT_NO_FATAL_FAILURE(game.answer(minimum_prompt, "2\n"));
  ASSERT_NO_FATAL_FAILURE(game.answer(maximum_prompt, "9\n"));
  // After W the reload names the expanded path rather than ~/other.words; message_quoting builds
  // the expected line around that full path.
  ASSERT_NO_FATAL_FAILURE(game.expect_message(
      message_quoting("Dictionary [", home.file("other.words"), "] loaded, with 2 words.")));
}

}  // namespace

namespace {

// Texts too long for their line, a message ending in a line end, and the trace of a control
// key all stay inside the line; every frame stands.
TEST(Commands, MessagesStayInsideTheirLine) {
  GameSession game(Env{{"TESSARYDEBUG", "256"}});
  ASSERT_NO_FATAL_FAILURE(game.open());
  // The expected screen starts as the start screen and each put updates only the message line, so
  // every wait also checks that the rest of the frame is intact.
  ScreenMap screen = start_screen();

  // A path of 130 characters to a real file: its middle gives way, the count stays.
  std::string path;
  while (path.size() < 110) path += "./";
  // 55 pairs of "./" make 110 characters, plus the 20 of the name: a 130-character path to the
  // real file.
  path += "commands_other.words";
  game.term.type("d");
  ASSERT_NO_FATAL_FAILURE(game.answer(file_prompt, path + "\n"));
  // message_quoting gives the line the game is expected to show for a path too long to fit, with
  // the word count kept.
  screen.put(place::message_row, place::line_column,
             message_quoting("Dictionary [", path, "] loaded, with 2 words."));
  // The whole screen must match, with the cursor back on the command key.
  ASSERT_TRUE(wait_for_screen(game.term, screen, place::command_row, place::command_key_column));

  // The load failure message ends in a line end, which neither erases the frame nor reaches
  // the debug line.
  game.term.type("l");
  ASSERT_NO_FATAL_FAILURE(game.answer(file_prompt, "missing.sav\n"));
  // The failure message is expected inside its own line, with the frame around it unchanged.
  screen.put(place::message_row, place::line_column, message_line("Couldn't load file [missing.sav]"));
  ASSERT_TRUE(wait_for_screen(game.term, screen, place::command_row, place::command_key_column));

  // Enter at the command prompt is traced in caret form.
  game.term.type("\n");
  // Enter arrives as byte 10 and is traced both as ^J and as its number.
  screen.put(place::message_row, place::line_column, message_line("KEY=[^J][10]"));
  ASSERT_TRUE(wait_for_screen(game.term, screen, place::command_row, place::command_key_column));
}

}  // namespace
