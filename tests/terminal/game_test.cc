// Whole games through the real binary: starting a game, the play loop's messages and
// counters, leaving and resuming, the last word, typed matrices and matrices without words.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "terminal/harness.h"

namespace {

// play.words holds CAT, CATS, COD, DOG, SET and ZOO; on this matrix the first four rows read
// CATS / ODER / XXXX / XXXX, which holds CAT, CATS, COD and SET.
constexpr const char* play_matrix = "CATSODERXXXXXXXX";

// Screen places.
constexpr int message_row = 2;
constexpr int message_column = 2;
constexpr int message_width = 76;
constexpr int entry_row = 13;     // the word-entry field...
constexpr int entry_column = 46;  // ...right after "Enter word: "
constexpr int prompt_row = 1;     // the command key is read here while the menu is off
constexpr int prompt_column = 26;
constexpr int first_word_row = 17;  // listwin's first word row

// A text expected at a screen place.
struct At {
  int row;
  int column;
  std::string text;
};

// The message line padded to its whole width, so a longer old text cannot pass for it.
At message(const std::string& text) {
  std::string line = text;
  line.resize(message_width, ' ');
  return {message_row, message_column, line};
}

// Words, Found and Left as the status panel shows them.
std::vector<At> counters(int words, int found) {
  char total[16];
  char got[16];
  char left[16];
  snprintf(total, sizeof total, "Words: %4d", words);
  snprintf(got, sizeof got, "Found: %4d", found);
  snprintf(left, sizeof left, "Left: %4d", words - found);
  return {{7, 34, total}, {8, 34, got}, {8, 48, left}};
}

// The Board's top row as the screen shows it (letters in columns 8, 12, 16 and 20).
At board_top_row(const std::string& letters) {
  std::string row;
  for (char c : letters.substr(0, 4)) row += std::string(1, c) + "   ";
  row.resize(13);
  return {7, 8, row};
}

std::vector<At> operator+(std::vector<At> a, const std::vector<At>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Waits until every text stands at its place and the cursor at the given cell. Waiting at the
// word-entry field includes the field being blank, which is drawn in the same refresh.
bool wait_for(Terminal& term, std::vector<At> expected, int cursor_row, int cursor_column) {
  if (cursor_row == entry_row && cursor_column == entry_column) {
    expected.push_back({entry_row, entry_column, std::string(25, ' ')});
  }
  return term.wait_until([&] {
    for (const At& at : expected) {
      if (term.text(at.row, at.column, static_cast<int>(at.text.size())) != at.text) return false;
    }
    return term.cursor_row() == cursor_row && term.cursor_column() == cursor_column;
  });
}

// Starts the game with the test's settings and turns the menu off, so that every command key
// is read at the command prompt and the whole screen stays in view.
void start_without_menu(Terminal& term) {
  ASSERT_TRUE(term.wait_for_text(19, 15, "          Select a letter: ", 19, 42)) << term.dump();
  term.type("v");
  ASSERT_TRUE(wait_for(term, {{13, 34, "Enter word: "}, {19, 15, "    "}}, prompt_row, prompt_column))
      << term.dump();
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
  ASSERT_TRUE(wait_for(term, std::vector<At>{message("Done."), board_top_row("CATS")} + counters(4, 0),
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
  ASSERT_TRUE(wait_for(term, {message("")}, prompt_row, prompt_column)) << term.dump();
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
                       prompt_row, prompt_column))
      << term.dump();
  EXPECT_EQ(term.bells(), 3) << term.dump();

  // The game is over: there is nothing to resume.
  term.type("r");
  ASSERT_TRUE(wait_for(term, {message("No game in progress to resume !!")}, prompt_row, prompt_column))
      << term.dump();
  term.type("q");
  EXPECT_EQ(term.wait_exit(), 0) << term.dump();
}

TEST(Game, TypedWordIsCutAtItsLimit) {
  Terminal term(options_with("play.words", play_matrix));
  start_without_menu(term);
  term.type("p");
  ASSERT_TRUE(wait_for(term, {message("Done.")}, entry_row, entry_column)) << term.dump();

  // 127 letters are taken; the CAT typed after them is dropped, not read as the next word.
  term.type(std::string(127, 'a') + "cat\n");
  // The message is written whole: it runs on past the message line into the row below.
  std::string shown = "[" + std::string(127, 'A') + "] not in word list !";
  ASSERT_TRUE(wait_for(term,
                       std::vector<At>{{message_row, message_column, shown.substr(0, 78)},
                                       {message_row + 1, 0, shown.substr(78)}} +
                           counters(4, 0),
                       entry_row, entry_column))
      << term.dump();

  term.type("cat\n");
  ASSERT_TRUE(wait_for(term, std::vector<At>{message("[CAT] added to player's list !")} + counters(4, 1),
                       entry_row, entry_column))
      << term.dump();
}

TEST(Game, MatrixCommandTakesExactlySixteenLetters) {
  Terminal term(options_with("play.words"));
  start_without_menu(term);
  const std::string prompt = "Matrix (ie: abcdefghijklmnop): ";
  const int prompt_end = message_column + static_cast<int>(prompt.size());

  const char* refused[] = {"catsoderxxxxxxx", "catsoderxxxxxxxxx", "catsoder1xxxxxxx", "catsoder xxxxxxx"};
  for (const char* typed : refused) {
    term.type("m");
    ASSERT_TRUE(wait_for(term, {message(prompt)}, message_row, prompt_end)) << term.dump();
    term.type(std::string(typed) + "\n");
    ASSERT_TRUE(wait_for(term, {message("Must enter 16 matrix letters !!"), board_top_row("    ")},
                         prompt_row, prompt_column))
        << "typed [" << typed << "]\n"
        << term.dump();
  }

  term.type("m");
  ASSERT_TRUE(wait_for(term, {message(prompt)}, message_row, prompt_end)) << term.dump();
  term.type(std::string("CatsOderxxxxxxxx") + "\n");
  ASSERT_TRUE(wait_for(
      term,
      std::vector<At>{message("Done."), board_top_row("CATS"), {9, 8, "O   D   E   R"}} + counters(4, 0),
      entry_row, entry_column))
      << term.dump();
}

TEST(Game, TypedMatrixWithoutWordsAsksNoQuestion) {
  Terminal term(options_with("play.words"));
  start_without_menu(term);
  term.type("m");
  ASSERT_TRUE(term.wait_for_text(message_row, message_column, "Matrix")) << term.dump();
  term.type("ojjytrucegbrdgto\n");
  ASSERT_TRUE(wait_for(term, {message("Try different word lengths or new matrix"), board_top_row("OJJY")},
                       prompt_row, prompt_column))
      << term.dump();
  term.type("r");
  ASSERT_TRUE(wait_for(term, {message("No game in progress to resume !!")}, prompt_row, prompt_column))
      << term.dump();
}

const char* const no_words_question = "No words found, try another ? ";
const int question_end = message_column + static_cast<int>(strlen(no_words_question));

TEST(Game, PresetWithoutWordsAsksAndEndsOnAnyOtherKey) {
  // The first preset, OJJY / TRUC / EGBR / DGTO, holds none of the dictionary's words.
  Terminal term(options_with("play.words", "0"));
  start_without_menu(term);
  term.type("p");
  ASSERT_TRUE(wait_for(term, {message(no_words_question), board_top_row("OJJY")}, message_row, question_end))
      << term.dump();
  term.type("n");
  ASSERT_TRUE(
      wait_for(term, {message("Try different word lengths or new matrix")}, prompt_row, prompt_column))
      << term.dump();
  term.type("r");
  ASSERT_TRUE(wait_for(term, {message("No game in progress to resume !!")}, prompt_row, prompt_column))
      << term.dump();
}

TEST(Game, AnsweringYesDrawsAnotherRandomMatrix) {
  // With no words at all every matrix fails, so the question comes after every try.
  Terminal term(options_with("empty.words"));
  start_without_menu(term);
  term.type("p");
  ASSERT_TRUE(wait_for(term, {message(no_words_question)}, message_row, question_end)) << term.dump();
  auto matrix = [&term] {
    return term.text(7, 8, 13) + term.text(9, 8, 13) + term.text(11, 8, 13) + term.text(13, 8, 13);
  };
  for (const char* yes : {"y", "Y"}) {
    std::string before = matrix();
    term.type(yes);
    ASSERT_TRUE(term.wait_until([&] {
      return matrix() != before &&
             term.text(message_row, message_column, message_width) == message(no_words_question).text &&
             term.cursor_row() == message_row && term.cursor_column() == question_end;
    })) << "answer "
        << yes << ", matrix before: " << before << "\n"
        << term.dump();
  }
  term.type("n");
  ASSERT_TRUE(
      wait_for(term, {message("Try different word lengths or new matrix")}, prompt_row, prompt_column))
      << term.dump();
}

}  // namespace
