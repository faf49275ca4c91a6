// The game ends promptly, without spinning, when its terminal goes away at any kind of
// prompt, and when its keyboard input is at end of file from the start.
#include <gtest/gtest.h>
#include <signal.h>
#include <time.h>

#include <chrono>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "terminal/harness.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

const std::string bundled_words = std::string(TESSARY_SOURCE_DIR) + "/words";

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

const Step at_menu = {"", 19, 15, "          Select a letter: ", 19, 42};
const Step at_word_entry = {"p", 13, 34, "Enter word: ", 13, 46};
const Step back_at_menu = {"q\n", 19, 15, "          Select a letter: ", 19, 42};
const Step at_give_up_question = {"g", 2, 2, "Are you sure you want to give up (YN) ? ", 2, 42};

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
     {at_menu, {"v", 1, 2, "Command (CDGLMPQRSVW?): ", 1, 26}}},
    {"FileNameAfterD", {{"TESSARYDICT", bundled_words}}, {at_menu, {"d", 2, 2, "Enter filename: ", 2, 18}}},
    {"WordEntryDuringPlay",
     {{"TESSARYDICT", bundled_words}, {"TESSARYMATRIX", rich_matrix}},
     {at_menu, at_word_entry}},
    {"GiveUpQuestion",
     {{"TESSARYDICT", bundled_words}, {"TESSARYMATRIX", rich_matrix}},
     {at_menu, at_word_entry, back_at_menu, at_give_up_question}},
    {"NoWordsQuestion",
     {{"TESSARYDICT", "no-such-dictionary"}},
     {at_menu, {"p", 2, 2, "No words found, try another ? ", 2, 32}}},
    {"MoreWordsPause",
     {{"TESSARYDICT", bundled_words}, {"TESSARYMATRIX", rich_matrix}},
     {at_menu,
      at_word_entry,
      back_at_menu,
      at_give_up_question,
      {"y", 2, 2, "Press a key to see more...", 2, 28}}},
};

// Names the prompt in test listings.
void PrintTo(const Prompt& prompt, std::ostream* out) { *out << prompt.name; }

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

INSTANTIATE_TEST_SUITE_P(Prompts, HangUpAtPrompt, testing::ValuesIn(prompts),
                         [](const testing::TestParamInfo<Prompt>& prompt) {
                           return std::string(prompt.param.name);
                         });

TEST(Faults, KeyboardAtEndOfFileEndsTheGameWithStatusOne) {
  TerminalOptions options;
  options.env = {{"TESSARYDICT", bundled_words}};
  options.command_prefix = {"/bin/sh", "-c", "exec \"$0\" < /dev/null"};
  Terminal term(options);
  const std::string reason = "tessary: the keyboard input has closed";
  // The line goes to the terminal after the screen has been given back.
  EXPECT_TRUE(term.wait_until([&] { return term.dump().find(reason) != std::string::npos; })) << term.dump();
  EXPECT_EQ(term.wait_exit(milliseconds(1000)), 1) << term.dump();
}

}  // namespace
