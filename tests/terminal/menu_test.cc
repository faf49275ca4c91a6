// The command loop's menu: which keys close it, turning it off and on, the repaint of the windows
// under it, messages above it, the debug key trace, and the hidden dump keys with the files they
// write.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "support/case_name.h"
#include "support/files.h"
#include "terminal/harness.h"
#include "terminal/screen_map.h"
#include "terminal/session.h"

namespace {

using case_naming::PrintTo;

constexpr const char* no_dictionary = "Cannot open dictionary file [words] !!";

// The start-up screen with a text on the message line, and the menu over it when shown.
ScreenMap screen_with(const std::string& message, bool menu) {
  ScreenMap map = start_screen();
  map.put(place::message_row, place::line_column, message);
  if (menu) draw_menu(map);
  return map;
}

::testing::AssertionResult wait_for_menu(Terminal& term, const std::string& message) {
  return wait_for_screen(term, screen_with(message, true), place::menu_key_row, place::menu_key_column);
}

::testing::AssertionResult wait_for_prompt(Terminal& term, const std::string& message) {
  return wait_for_screen(term, screen_with(message, false), place::command_row, place::command_key_column);
}

TEST(Menu, KeysOutsideTheMenuAreDroppedUntilAMenuKeyComes) {
  Terminal term;
  ASSERT_TRUE(wait_for_menu(term, no_dictionary));

  // None of these is a command of the menu: nothing is drawn and the message stays.
  Terminal::KeysMark mark = term.mark_keys();
  term.type("xXzA05 9!\r\x1b");
  EXPECT_TRUE(term.wait_keys_taken(mark)) << term.dump();
  EXPECT_TRUE(wait_for_menu(term, no_dictionary));

  // 4 runs no command but closes the menu, whose next pass clears the message line and opens
  // it again.
  term.type("4");
  EXPECT_TRUE(wait_for_menu(term, ""));
  term.type("q");
  EXPECT_EQ(term.wait_exit(), 0) << term.dump();
}

TEST(Menu, CommandMessageStaysAboveTheMenuUntilTheNextKey) {
  Terminal term;
  ASSERT_TRUE(wait_for_menu(term, no_dictionary));
  term.type("S");
  ASSERT_TRUE(wait_for_menu(term, "No game to save !!"));
  term.type("4");
  EXPECT_TRUE(wait_for_menu(term, ""));
}

TEST(Menu, AtThePromptAKeyWithoutCommandClearsTheMessage) {
  Terminal term;
  ASSERT_TRUE(wait_for_menu(term, no_dictionary));
  term.type("V");
  ASSERT_TRUE(wait_for_prompt(term, ""));
  term.type("s");
  ASSERT_TRUE(wait_for_prompt(term, "No game to save !!"));
  term.type("x");
  EXPECT_TRUE(wait_for_prompt(term, ""));
}

struct DumpKeyCase {
  const char* name;
  const char* debug;
  const char* key;
  const char* file;
  bool written;
};

class DumpKeys : public ::testing::TestWithParam<DumpKeyCase> {};

TEST_P(DumpKeys, WriteTheirFileOnlyInDebugMode) {
  const DumpKeyCase& c = GetParam();
  TerminalOptions options;
  options.env = {{"TESSARYDEBUG", c.debug}};
  Terminal term(options);
  ASSERT_TRUE(wait_for_menu(term, no_dictionary));
  term.type(c.key);
  // The menu accepts the key either way, and opens again once the key has been handled.
  std::string trace = c.written ? "KEY=[" + std::string(c.key) + "][" + std::to_string(c.key[0]) + "]" : "";
  ASSERT_TRUE(wait_for_menu(term, trace));
  std::string path = term.directory() + "/" + c.file;
  EXPECT_EQ(access(path.c_str(), F_OK) == 0, c.written) << path;
}

INSTANTIATE_TEST_SUITE_P(Keys, DumpKeys,
                         ::testing::Values(DumpKeyCase{"OneWithDebugOff", "0", "1", "dict.wds", false},
                                           DumpKeyCase{"TwoWithDebugOff", "0", "2", "valid.wds", false},
                                           DumpKeyCase{"ThreeWithDebugOff", "0", "3", "user.wds", false},
                                           DumpKeyCase{"OneWithDebugOn", "1", "1", "dict.wds", true},
                                           DumpKeyCase{"TwoWithDebugOn", "1", "2", "valid.wds", true},
                                           DumpKeyCase{"ThreeWithDebugOn", "1", "3", "user.wds", true}),
                         case_name<DumpKeyCase>);

// Presses a debug key in the menu and waits until its pass of the command loop is over:
// the key trace is on the message line and the menu waits again.
bool press_debug_key(Terminal& term, char key) {
  term.type(std::string(1, key));
  std::string trace = "KEY=[" + std::string(1, key) + "][" + std::to_string(key) + "]";
  return term.wait_for_text(place::message_row, place::line_column, message_line(trace), place::menu_key_row,
                            place::menu_key_column);
}

TEST(Menu, DebugKeysDumpTheWordStoresAsCrLfLines) {
  TerminalOptions options;
  options.env["TESSARYDEBUG"] = "1";
  // C A T S / D O G E: CAT, CATS, COD, DOG and GOD can be traced; ACT and ZOO cannot.
  options.env["TESSARYMATRIX"] = "CATSDOGEXXXXXXXX";
  options.env["TESSARYDICT"] = test_data("dump_words.txt");
  Terminal term(options);
  ASSERT_TRUE(wait_for_menu_key(term)) << term.dump();
  const std::string dir = term.directory();

  // Before any game both lists are empty.
  ASSERT_TRUE(press_debug_key(term, '2')) << term.dump();
  EXPECT_TRUE(std::filesystem::exists(dir + "/valid.wds"));
  EXPECT_EQ(read_file(dir + "/valid.wds"), "");
  ASSERT_TRUE(press_debug_key(term, '3')) << term.dump();
  EXPECT_TRUE(std::filesystem::exists(dir + "/user.wds"));
  EXPECT_EQ(read_file(dir + "/user.wds"), "");
  ASSERT_TRUE(press_debug_key(term, '1')) << term.dump();
  EXPECT_EQ(read_file(dir + "/dict.wds"), "ACT\r\nCAT\r\nCATS\r\nCOD\r\nDOG\r\nGOD\r\nZOO\r\n");

  // A game in which the player finds DOG and CAT, then leaves it with Q.
  term.type("p");
  ASSERT_TRUE(term.wait_for_text(place::words_row, place::panel_column, "Words:    5", place::entry_row,
                                 place::entry_column))
      << term.dump();
  term.type("dog\n");
  ASSERT_TRUE(term.wait_for_text(place::message_row, place::line_column, "[DOG] added to player's list !",
                                 place::entry_row, place::entry_column))
      << term.dump();
  term.type("cat\n");
  ASSERT_TRUE(term.wait_for_text(place::message_row, place::line_column, "[CAT] added to player's list !",
                                 place::entry_row, place::entry_column))
      << term.dump();
  term.type("q\n");
  ASSERT_TRUE(wait_for_menu_key(term)) << term.dump();

  ASSERT_TRUE(press_debug_key(term, '2')) << term.dump();
  EXPECT_EQ(read_file(dir + "/valid.wds"), "CAT\r\nCATS\r\nCOD\r\nDOG\r\nGOD\r\n");
  ASSERT_TRUE(press_debug_key(term, '3')) << term.dump();
  EXPECT_EQ(read_file(dir + "/user.wds"), "CAT\r\nDOG\r\n");

  term.type("q");
  EXPECT_EQ(term.wait_exit(), 0) << term.dump();
}

TEST(Menu, DebugKeysWriteNothingOutsideDebugMode) {
  TerminalOptions options;
  options.env["TESSARYDICT"] = test_data("dump_words.txt");
  Terminal term(options);
  ASSERT_TRUE(wait_for_menu_key(term)) << term.dump();
  // V after the three keys turns the menu off; once the command prompt waits, the keys
  // before it have been handled.
  term.type("123v");
  ASSERT_TRUE(term.wait_for_text(place::command_row, place::command_prompt_column,
                                 "Command (CDGLMPQRSVW?): ", place::command_row, place::command_key_column))
      << term.dump();
  for (const char* dump : {"dict.wds", "valid.wds", "user.wds"}) {
    EXPECT_FALSE(std::filesystem::exists(term.directory() + "/" + dump)) << dump;
  }
  term.type("q");
  EXPECT_EQ(term.wait_exit(), 0) << term.dump();
}

// In debug mode every key read shows its trace, which tells each step's screen from the last.
TEST(Menu, VTogglesTheMenuAndQuestionMarkTurnsItOn) {
  TerminalOptions options;
  options.env = {{"TESSARYDEBUG", "1"}};
  Terminal term(options);
  ASSERT_TRUE(wait_for_menu(term, no_dictionary));

  struct Step {
    const char* key;
    const char* message;
    bool menu;  // shown before the next key is read
  };
  const Step steps[] = {
      {"V", "KEY=[V][86]", false},
      {"x", "KEY=[x][120]", false},
      {"V", "KEY=[V][86]", true},
      {"?", "KEY=[?][63]", true},
      {"4", "KEY=[4][52]", true},
      {"v", "KEY=[v][118]", false},
      {"?", "KEY=[?][63]", true},
      {"v", "KEY=[v][118]", false},
      // A command's own message replaces the trace.
      {"S", "No game to save !!", false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string("after ") + step.key);
    term.type(step.key);
    if (step.menu) {
      ASSERT_TRUE(wait_for_menu(term, step.message));
    } else {
      ASSERT_TRUE(wait_for_prompt(term, step.message));
    }
  }
}

TEST(Menu, RepaintBringsBackTheGameUnderTheMenu) {
  TempDirectory directory;
  Terminal term(cat_dog_game(directory));
  ASSERT_TRUE(wait_for_menu_key(term)) << term.dump();
  term.type("P");
  ASSERT_TRUE(term.wait_for_text(place::entry_row, place::entry_label_column,
                                 "Enter word: ", place::entry_row, place::entry_column))
      << term.dump();
  term.type("cat\r");
  ASSERT_TRUE(
      wait_for(term, {message("[CAT] added to player's list !")}, place::entry_row, place::entry_column));
  term.type("q\r");

  // The game's screen: letters, counters, the found word in listwin, and the q just typed.
  ScreenMap game = start_screen();
  draw_game(game, "CATSDOGSXXXXXXXX", 4, 1, "", {"CAT"});
  game.put(place::entry_row, place::entry_column, "q");
  ScreenMap with_menu = game;
  draw_menu(with_menu);
  ASSERT_TRUE(wait_for_screen(term, with_menu, place::menu_key_row, place::menu_key_column));

  term.type("V");
  EXPECT_TRUE(wait_for_screen(term, game, place::command_row, place::command_key_column));
}

// Exactly 21 lines leave room for the whole menu below the message line.
TEST(Menu, TwentyOneLinesAreEnoughForTheMenu) {
  TerminalOptions options;
  options.rows = 21;
  Terminal term(options);
  ScreenMap screen = start_screen(21);
  screen.put(place::message_row, place::line_column, no_dictionary);
  draw_menu(screen);
  ASSERT_TRUE(wait_for_screen(term, screen, place::menu_key_row, place::menu_key_column));
  term.type("q");
  EXPECT_EQ(term.wait_exit(), 0) << term.dump();
}

// The menu needs 21 lines; on a shorter screen the key is read at the prompt and nothing is
// drawn past the last line, while every command still works.
TEST(Menu, ScreenTooShortForTheMenuReadsKeysAtThePrompt) {
  for (int rows : {19, 20}) {
    TerminalOptions options;
    options.rows = rows;
    Terminal term(options);
    ASSERT_TRUE(term.wait_for_text(place::message_row, place::line_column, no_dictionary, place::command_row,
                                   place::command_key_column))
        << rows << " lines\n"
        << term.dump();
    EXPECT_TRUE(term.wait_keys_taken(term.mark_keys())) << term.dump();
    // The list window's frame is intact: no menu line was drawn over it.
    EXPECT_EQ(term.text(rows - 1, 0, 3), "└──") << term.dump();
    EXPECT_EQ(term.text(rows - 2, 4, 2), "  ") << term.dump();
    term.type("S");
    EXPECT_TRUE(term.wait_for_text(place::message_row, place::line_column, "No game to save !!",
                                   place::command_row, place::command_key_column))
        << rows << " lines\n"
        << term.dump();
    term.type("q");
    EXPECT_EQ(term.wait_exit(), 0) << term.dump();
  }
}

}  // namespace
