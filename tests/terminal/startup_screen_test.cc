// The screen after start-up cell by cell, the menu over it, the settings it shows, terminals too
// small for it, and leaving with Q.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/files.h"
#include "terminal/harness.h"
#include "terminal/screen_map.h"

namespace {

using case_naming::PrintTo;

struct StartCase {
  const char* name;
  int rows;
  int columns;
  std::map<std::string, std::string> env;
  bool words_file;      // a "words" dictionary in the working directory
  const char* message;  // what the dictionary load leaves on the message line
  int min;
  int max;
};

class StartupScreen : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartupScreen, MenuOverTheWindowsThenEveryCellOfTheWindowsAlone) {
  const StartCase& c = GetParam();
  TempDirectory directory;
  if (c.words_file) directory.copy_in(test_data("cat_dog_words.txt"), "words");
  TerminalOptions options;
  options.rows = c.rows;
  options.columns = c.columns;
  options.env = c.env;
  options.directory = directory.path();
  Terminal term(options);

  // The menu opens over all three windows; the message line above it stays visible.
  ScreenMap with_menu = start_screen(c.rows, c.columns, c.min, c.max);
  with_menu.put(place::message_row, place::line_column, c.message);
  draw_menu(with_menu);
  ASSERT_TRUE(wait_for_screen(term, with_menu, place::menu_key_row, place::menu_key_column));

  // With the menu off the windows come back whole, the message line is cleared by the key,
  // and the cursor waits right after the command prompt.
  term.type("V");
  ScreenMap windows = start_screen(c.rows, c.columns, c.min, c.max);
  ASSERT_TRUE(wait_for_screen(term, windows, place::command_row, place::command_key_column));

  term.type("Q");
  EXPECT_EQ(term.wait_exit(), 0) << term.dump();
}

const StartCase start_cases[] = {
    {"Default", 25, 80, {}, false, "Cannot open dictionary file [words] !!", 2, 9},
    {"DictionaryWordsFromTheWorkingDirectory",
     25,
     80,
     {},
     true,
     "Dictionary [words] loaded, with 5 words.",
     2,
     9},
    {"EmptyDictionaryPath", 25, 80, {{"TESSARYDICT", ""}}, true, "Invalid dictionary path !!", 2, 9},
    {"TwentyFourLines", 24, 80, {}, false, "Cannot open dictionary file [words] !!", 2, 9},
    {"HundredColumns", 25, 100, {}, false, "Cannot open dictionary file [words] !!", 2, 9},
    // The limits are shown, and the dictionary keeps only CATS, DOGS and ZEBRA.
    {"LengthLimits",
     25,
     80,
     {{"TESSARYMIN", "4"}, {"TESSARYMAX", "7"}},
     true,
     "Dictionary [words] loaded, with 3 words.",
     4,
     7},
};

INSTANTIATE_TEST_SUITE_P(Sizes, StartupScreen, ::testing::ValuesIn(start_cases), case_name<StartCase>);

struct SmallTerminal {
  const char* name;
  int rows;
  int columns;
};

class TooSmallTerminal : public ::testing::TestWithParam<SmallTerminal> {};

TEST_P(TooSmallTerminal, ExitsWithOneLineNamingTheSizeNeededAndFound) {
  const SmallTerminal& size = GetParam();
  TerminalOptions options;
  options.rows = size.rows;
  options.columns = size.columns;
  Terminal term(options);
  ASSERT_EQ(term.wait_exit(), 1) << term.dump();

  // Exactly one row holds text, and it names both sizes; nothing of the layout was drawn.
  std::string found = std::to_string(size.columns) + "x" + std::to_string(size.rows);
  int text_rows = 0;
  std::string line;
  for (int r = 0; r < size.rows; r++) {
    if (term.row(r).empty()) continue;
    text_rows++;
    line = term.row(r);
  }
  EXPECT_EQ(text_rows, 1) << term.dump();
  EXPECT_NE(line.find("80x19"), std::string::npos) << term.dump();
  EXPECT_NE(line.find(found), std::string::npos) << term.dump();
}

INSTANTIATE_TEST_SUITE_P(Sizes, TooSmallTerminal,
                         ::testing::Values(SmallTerminal{"SeventyNineColumns", 25, 79},
                                           SmallTerminal{"EighteenLines", 18, 80}),
                         case_name<SmallTerminal>);

// A terminal that cannot carry the game is refused before anything is drawn: one line on
// standard error and status 1.
TEST(StartupFailure, UnusableTerminalEndsWithStatusOneAndOneLineBeforeDrawing) {
  struct Case {
    const char* what;
    std::vector<std::string> prefix;
    const char* line;
  };
  const Case cases[] = {
      {"an unknown terminal type",
       {"/usr/bin/env", "TERM=no-such-terminal"},
       "tessary: cannot start the screen on terminal type 'no-such-terminal'"},
      {"a terminal that cannot move the cursor",
       {"/usr/bin/env", "TERM=dumb"},
       "tessary: terminal type 'dumb' cannot move the cursor"},
      {"keys from a file",
       {"/bin/sh", "-c", "exec \"$0\" < /dev/null"},
       "tessary: the standard input is not a terminal"},
      {"the screen into a file",
       {"/bin/sh", "-c", "exec \"$0\" > screen.out"},
       "tessary: the standard output is not a terminal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDirectory directory;
    TerminalOptions options;
    options.directory = directory.path();
    options.command_prefix = c.prefix;
    Terminal term(options);
    ASSERT_EQ(term.wait_exit(), 1) << term.dump();
    EXPECT_EQ(term.output(), std::string(c.line) + "\r\n") << term.dump();
    EXPECT_EQ(read_file(directory.file("screen.out")), "");
  }
}

TEST(StartupQuit, QuitDuringAGameEndsWithStatusZero) {
  TempDirectory directory;
  Terminal term(cat_dog_game(directory));
  ASSERT_TRUE(wait_for_menu_key(term)) << term.dump();

  // A game with the four words CAT, CATS, DOG and DOGS waits for the first word.
  term.type("P");
  ASSERT_TRUE(wait_for(term, std::vector<At>{letters_row(0, "CATS")} + counters(4, 0), place::entry_row,
                       place::entry_column));

  // q leaves the play loop with the game still in progress; Q then quits at once.
  term.type("q\r");
  ASSERT_TRUE(wait_for_menu_key(term)) << term.dump();
  term.type("Q");
  EXPECT_EQ(term.wait_exit(), 0) << term.dump();
}

}  // namespace
