// The game ends promptly, without spinning, when its terminal goes away at any kind of
// prompt, and hands the terminal back in good order when a signal ends it.
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "terminal/harness.h"
#include "terminal/places.h"

namespace {

using case_naming::PrintTo;

using std::chrono::milliseconds;
using std::chrono::steady_clock;

const std::string bundled_words = bundled_words_path();

// A board rich in words, so that giving up fills more than one page of word columns.
constexpr const char* rich_matrix = "SERSPATGLINESERS";

// Runs the game with SIGHUP ignored, as under a parent that ignores it: only the game's own
// handling of the lost input can end it then.
const std::vector<std::string> ignoring_hangup = {"/bin/sh", "-c", "trap '' HUP; exec \"$0\""};

// Keys to type, then the text that must stand at a place and the cursor where the game waits.
struct Step {
  std::string keys;
  int row;
  int column;
  std::string text;
  int cursor_row;
  int cursor_column;
};

using namespace place;

const Step at_menu = {
    "", menu_key_row, menu_left + 10, "          Select a letter: ", menu_key_row, menu_key_column};
const Step at_word_entry = {"p", entry_row, entry_label_column, "Enter word: ", entry_row, entry_column};
const Step back_at_menu = {
    "q\n", menu_key_row, menu_left + 10, "          Select a letter: ", menu_key_row, menu_key_column};
const Step at_give_up_question = {
    "g", message_row, line_column, "Are you sure you want to give up (YN) ? ", message_row, line_column + 40};

// A kind of prompt and how to reach it.
struct Prompt {
  const char* name;  // names the test case
  std::map<std::string, std::string> env;
  std::vector<Step> steps;
};

const std::vector<Prompt> prompts = {
    {"CommandKeyInTheMenu", {{"TESSARYDICT", bundled_words}}, {at_menu}},
    {"CommandKeyWithTheMenuOff",
     {{"TESSARYDICT", bundled_words}},
     {at_menu,
      {"v", command_row, command_prompt_column, "Command (CDGLMPQRSVW?): ", command_row,
       command_key_column}}},
    {"FileNameAfterD",
     {{"TESSARYDICT", bundled_words}},
     {at_menu, {"d", message_row, line_column, "Enter filename: ", message_row, line_column + 16}}},
    {"WordEntryDuringPlay",
     {{"TESSARYDICT", bundled_words}, {"TESSARYMATRIX", rich_matrix}},
     {at_menu, at_word_entry}},
    {"GiveUpQuestion",
     {{"TESSARYDICT", bundled_words}, {"TESSARYMATRIX", rich_matrix}},
     {at_menu, at_word_entry, back_at_menu, at_give_up_question}},
    {"NoWordsQuestion",
     {{"TESSARYDICT", "no-such-dictionary"}},
     {at_menu,
      {"p", message_row, line_column, "No words found, try another ? ", message_row, line_column + 30}}},
    {"MoreWordsPause",
     {{"TESSARYDICT", bundled_words}, {"TESSARYMATRIX", rich_matrix}},
     {at_menu,
      at_word_entry,
      back_at_menu,
      at_give_up_question,
      {"y", message_row, line_column, "Press a key to see more...", message_row, line_column + 26}}},
};

// Names the prompt in test listings.
// Types each step's keys and waits for its screen; returns false with the step's text when
// the screen never came.
bool reach(Terminal& term, const Prompt& prompt, std::string* missed) {
  for (const Step& step : prompt.steps) {
    term.type(step.keys);
    if (!term.wait_for_text(step.row, step.column, step.text, step.cursor_row, step.cursor_column)) {
      *missed = step.text;
      return false;
    }
  }
  return true;
}

// Whether the game's process has ended within the time, looked at every few milliseconds.
bool ends_within(Terminal& term, milliseconds limit) {
  auto deadline = steady_clock::now() + limit;
  for (;;) {
    if (term.exited()) return true;
    if (steady_clock::now() >= deadline) return false;
    struct timespec pause = {0, 5'000'000};
    nanosleep(&pause, nullptr);
  }
}

class HangUpAtPrompt : public testing::TestWithParam<Prompt> {};

TEST_P(HangUpAtPrompt, EndsTheGameAtOnce) {
  TerminalOptions options;
  options.env = GetParam().env;
  Terminal term(options);
  std::string missed;
  ASSERT_TRUE(reach(term, GetParam(), &missed)) << "never showed [" << missed << "]\n" << term.dump();
  std::string screen = term.dump();
  term.hang_up();
  EXPECT_TRUE(ends_within(term, milliseconds(1000))) << "still running a second after the hang-up at\n"
                                                     << screen;
}

TEST_P(HangUpAtPrompt, WithHangUpSignalIgnoredEndsTheGameWithStatusOne) {
  // The hang-up no longer kills the game: its read fails, and the game must leave rather
  // than read again.
  TerminalOptions options;
  options.env = GetParam().env;
  options.command_prefix = ignoring_hangup;
  Terminal term(options);
  std::string missed;
  ASSERT_TRUE(reach(term, GetParam(), &missed)) << "never showed [" << missed << "]\n" << term.dump();
  std::string screen = term.dump();
  term.hang_up();
  ASSERT_TRUE(ends_within(term, milliseconds(1000))) << "still running a second after the hang-up at\n"
                                                     << screen;
  EXPECT_EQ(term.exit_signal(), 0) << screen;
  EXPECT_EQ(term.wait_exit(milliseconds(0)), 1) << screen;
}

INSTANTIATE_TEST_SUITE_P(Prompts, HangUpAtPrompt, testing::ValuesIn(prompts), case_name<Prompt>);

// The modes a new terminal starts with, before any program changes them.
struct termios fresh_terminal_modes() {
  int master = -1;
  int slave = -1;
  struct termios modes = {};
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) == 0) {
    tcgetattr(slave, &modes);
    close(master);
    close(slave);
  }
  return modes;
}

// A signal that ends the game, and where and how it comes.
struct Ending {
  const char* name;
  Prompt prompt;
  int signal;       // sent with kill...
  const char* key;  // ...or typed as its key
  const char* line;
  bool fault = false;  // a fault's signal, which ends the game itself once the terminal is back
};

class EndingSignal : public testing::TestWithParam<Ending> {};

TEST_P(EndingSignal, HandsTheTerminalBackAsItWasAndEndsWithStatusOne) {
  const Ending& e = GetParam();
  TerminalOptions options;
  options.env = e.prompt.env;
  Terminal term(options);
  std::string missed;
  ASSERT_TRUE(reach(term, e.prompt, &missed)) << "never showed [" << missed << "]\n" << term.dump();
  size_t before = term.output().size();
  if (e.key != nullptr) {
    term.type(e.key);
  } else {
    ASSERT_EQ(kill(term.pid(), e.signal), 0);
  }
  if (e.fault) {
    ASSERT_EQ(term.wait_exit(), -1) << term.dump();
    EXPECT_EQ(term.exit_signal(), e.signal) << term.dump();
  } else {
    ASSERT_EQ(term.wait_exit(), 1) << term.dump();
    EXPECT_EQ(term.exit_signal(), 0);
  }
  // Cooked mode with echo, as a new terminal has it.
  struct termios expected = fresh_terminal_modes();
  struct termios modes = term.modes();
  EXPECT_EQ(modes.c_lflag, expected.c_lflag);
  EXPECT_EQ(modes.c_iflag, expected.c_iflag);
  EXPECT_EQ(modes.c_oflag, expected.c_oflag);
  EXPECT_TRUE(modes.c_lflag & ECHO);
  EXPECT_TRUE(modes.c_lflag & ICANON);
  // Bracketed paste off, the screen cleared with the cursor on its last line (as Q leaves a
  // terminal without an alternate screen), a visible cursor and the normal screen, then the
  // line naming the signal.
  std::string last = term.output().substr(before);
  size_t line = last.find(e.line);
  ASSERT_NE(line, std::string::npos) << last;
  for (const char* mode : {"\x1b[?2004l", "\x1b[H\x1b[2J", "\x1b[25;1H", "\x1b[?25h", "\x1b[?1049l"}) {
    size_t at = last.find(mode);
    EXPECT_NE(at, std::string::npos) << testing::PrintToString(std::string(mode)) << " in " << last;
    EXPECT_LT(at, line);
  }
  EXPECT_EQ(last.substr(line), std::string(e.line) + "\r\n");
}

const Prompt& prompt_named(const std::string& name) {
  for (const Prompt& prompt : prompts) {
    if (prompt.name == name) return prompt;
  }
  throw std::invalid_argument(name);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, EndingSignal,
    testing::Values(Ending{"HangUpAtTheMenu", prompt_named("CommandKeyInTheMenu"), SIGHUP, nullptr,
                           "tessary: ended by signal SIGHUP"},
                    Ending{"TerminateDuringPlay", prompt_named("WordEntryDuringPlay"), SIGTERM, nullptr,
                           "tessary: ended by signal SIGTERM"},
                    Ending{"ControlCAtTheMenu", prompt_named("CommandKeyInTheMenu"), 0, "\x03",
                           "tessary: ended by signal SIGINT"},
                    Ending{"ControlCAtTheCommandPrompt", prompt_named("CommandKeyWithTheMenuOff"), 0, "\x03",
                           "tessary: ended by signal SIGINT"},
                    Ending{"ControlCAtAFileName", prompt_named("FileNameAfterD"), 0, "\x03",
                           "tessary: ended by signal SIGINT"},
                    Ending{"ControlCDuringPlay", prompt_named("WordEntryDuringPlay"), 0, "\x03",
                           "tessary: ended by signal SIGINT"},
                    Ending{"ControlBackslashAtAFileName", prompt_named("FileNameAfterD"), 0, "\x1c",
                           "tessary: ended by signal SIGQUIT"},
                    Ending{"ControlBackslashAtTheGiveUpQuestion", prompt_named("GiveUpQuestion"), 0, "\x1c",
                           "tessary: ended by signal SIGQUIT"},
                    Ending{"UserSignalOneAtTheMenu", prompt_named("CommandKeyInTheMenu"), SIGUSR1, nullptr,
                           "tessary: ended by signal SIGUSR1"},
                    Ending{"UserSignalTwoDuringPlay", prompt_named("WordEntryDuringPlay"), SIGUSR2, nullptr,
                           "tessary: ended by signal SIGUSR2"},
                    Ending{"AlarmAtAFileName", prompt_named("FileNameAfterD"), SIGALRM, nullptr,
                           "tessary: ended by signal SIGALRM"},
                    Ending{"VirtualAlarmAtTheMenu", prompt_named("CommandKeyInTheMenu"), SIGVTALRM, nullptr,
                           "tessary: ended by signal SIGVTALRM"},
                    Ending{"ProfilingAlarmAtTheMenu", prompt_named("CommandKeyInTheMenu"), SIGPROF, nullptr,
                           "tessary: ended by signal SIGPROF"},
                    Ending{"CpuLimitAtTheMoreWordsPause", prompt_named("MoreWordsPause"), SIGXCPU, nullptr,
                           "tessary: ended by signal SIGXCPU"},
                    // A sanitizer build keeps SEGV, BUS and FPE for its own reports.
                    Ending{"AbortAtTheMenu", prompt_named("CommandKeyInTheMenu"), SIGABRT, nullptr,
                           "tessary: ended by signal SIGABRT", true},
                    Ending{"IllegalInstructionDuringPlay", prompt_named("WordEntryDuringPlay"), SIGILL,
                           nullptr, "tessary: ended by signal SIGILL", true}),
    case_name<Ending>);

// On a terminal without an alternate screen a signal leaves the screen as Q does: blank, the
// cursor on the last line, where the signal's line is written; and the padding marks of the
// terminal type's capability strings are never printed.
TEST(NoAlternateScreen, ASignalLeavesTheScreenAsQuittingDoes) {
  for (const char* type : {"vt100", "linux"}) {
    for (bool by_signal : {false, true}) {
      SCOPED_TRACE(std::string(type) + (by_signal ? ", SIGTERM" : ", Q"));
      TerminalOptions options;
      options.env = {{"TESSARYDICT", bundled_words}, {"TERM", type}};
      Terminal term(options);
      ASSERT_TRUE(term.wait_for_text(at_menu.row, at_menu.column, at_menu.text, at_menu.cursor_row,
                                     at_menu.cursor_column))
          << term.dump();
      if (by_signal) {
        ASSERT_EQ(kill(term.pid(), SIGTERM), 0);
      } else {
        term.type("q");
      }
      ASSERT_EQ(term.wait_exit(), by_signal ? 1 : 0) << term.dump();
      const int last = term.rows() - 1;
      for (int row = 0; row < last - 1; row++) EXPECT_EQ(term.row(row), "") << term.dump();
      EXPECT_EQ(term.row(last - 1), by_signal ? "tessary: ended by signal SIGTERM" : "") << term.dump();
      EXPECT_EQ(term.row(last), "") << term.dump();
      EXPECT_EQ(term.cursor_row(), last);
      EXPECT_EQ(term.cursor_column(), 0);
      EXPECT_EQ(term.output().find("$<"), std::string::npos) << testing::PrintToString(term.output());
    }
  }
}

// Ctrl-Z hands the screen back with bracketed paste off, and fg brings both back. The game
// runs under a shell with job control, which says so once the game has stopped and then
// continues it in the foreground.
TEST(ControlZ, StopsTheGameWithBracketedPasteOffUntilItGoesOn) {
  TerminalOptions options;
  options.env = {{"TESSARYDICT", bundled_words}};
  options.command_prefix = {"/bin/sh", "-c", "set -m; \"$0\"; echo stopped; fg"};
  Terminal term(options);
  ASSERT_TRUE(term.wait_for_text(at_menu.row, at_menu.column, at_menu.text, at_menu.cursor_row,
                                 at_menu.cursor_column))
      << term.dump();
  size_t before = term.output().size();
  term.type("\x1a");
  const std::string paste_on = "\x1b[?2004h";
  ASSERT_TRUE(term.wait_until([&] { return term.output().find(paste_on, before) != std::string::npos; }))
      << term.output().substr(before);
  // The whole screen is drawn again, the menu waiting for its key.
  ASSERT_TRUE(term.wait_for_text(command_row, command_prompt_column, "Command (CDGLMPQRSVW?): ") &&
              term.wait_for_text(at_menu.row, at_menu.column, at_menu.text, at_menu.cursor_row,
                                 at_menu.cursor_column))
      << term.dump();
  std::string after = term.output().substr(before);
  size_t normal_screen = after.find("\x1b[?1049l");
  size_t off = after.find("\x1b[?2004l");
  size_t stopped = after.find("stopped");
  size_t on = after.find(paste_on);
  size_t game_screen = after.find("\x1b[?1049h");
  ASSERT_NE(stopped, std::string::npos) << after;
  EXPECT_LT(normal_screen, stopped) << after;
  EXPECT_LT(off, stopped) << after;
  EXPECT_LT(stopped, on) << after;
  EXPECT_LT(stopped, game_screen) << after;
  term.type("q");
  EXPECT_EQ(term.wait_exit(), 0) << term.dump();
}

}  // namespace
