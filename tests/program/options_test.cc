// The command line: help and version on standard output, anything else refused on standard
// error, all of it answered before the terminal is touched.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "program/run_program.h"
#include "support/case_name.h"
#include "terminal/harness.h"
#include "terminal/session.h"

namespace {

using case_naming::PrintTo;

// Where this build's game looks for an installed dictionary: beside the directory it runs
// from, as an installed game finds its own.
std::string dictionary_beside_binary() {
  std::filesystem::path directory = std::filesystem::canonical(TESSARY_BINARY).parent_path();
  return (directory / "../share/games/tessary/words").lexically_normal().string();
}

// The usage as the game writes it, with the dictionary path of this build.
std::string usage() {
  return std::string(
             "Usage: tessary [-h | --help | -V | --version]\n"
             "Find every word hidden in a 4x4 matrix of letters: a word starts on any letter\n"
             "and steps to one of its eight neighbours, using no letter twice.\n"
             "\n"
             "Keys, from the menu or at the prompt:\n"
             "  P play           R resume          M own matrix      G give up\n"
             "  C cancel         S save            L load            D dictionary\n"
             "  W word lengths   V menu off or on  ? menu on         Q quit\n"
             "In play, type a word and press Enter; q alone leaves play until R.\n"
             "\n"
             "Environment:\n"
             "  TESSARYDICT    the dictionary to load at start\n"
             "  TESSARYMIN     the shortest word kept, 2 to 9 (default 2)\n"
             "  TESSARYMAX     the longest word kept, 2 to 9 (default 9)\n"
             "  TESSARYMATRIX  one matrix for every game: 0 to 11, or 16 letters\n"
             "  TESSARYDEBUG   0 to 256; non-zero shows each key and turns on the dump keys\n"
             "\n"
             "Files:\n"
             "  the dictionary when TESSARYDICT is not set: words in the current directory,\n"
             "  else ") +
         dictionary_beside_binary() + "\n" +
         "  dict.wds, valid.wds, user.wds: the dumps of the keys 1, 2 and 3\n"
         "\n"
         "Options:\n"
         "  -h, --help     show this help and exit\n"
         "  -V, --version  show the version and exit\n";
}

enum class Expect { help, version, refused };

struct OptionCase {
  const char* name;
  std::vector<std::string> args;
  Expect expect;
  const char* refusal = "";  // the line naming a refused argument
  Input input = Input::terminal;
  Output output = Output::pipe;
};

class Options : public ::testing::TestWithParam<OptionCase> {};
class OptionsOnATerminal : public ::testing::TestWithParam<OptionCase> {};

// The status, standard output and standard error that a case expects.
struct Expected {
  int status;
  std::string out;
  std::string err;
};

Expected expected_for(const OptionCase& c) {
  switch (c.expect) {
    case Expect::help:
      return {0, usage(), ""};
    case Expect::version:
      return {0, std::string("tessary ") + TESSARY_VERSION "\n", ""};
    case Expect::refused:
      break;
  }
  return {2, "", std::string(c.refusal) + "\nTry 'tessary --help' for more information.\n"};
}

TEST_P(Options, AnswerOnTheirStreamAndTouchNoTerminal) {
  const OptionCase& c = GetParam();
  Expected expected = expected_for(c);
  ProgramCall call;
  call.argv = {TESSARY_BINARY};
  call.argv.insert(call.argv.end(), c.args.begin(), c.args.end());
  call.env = {{"TERM", "xterm-norep"}, {"TERMINFO", TESSARY_TERMINFO}};
  call.input = c.input;
  call.output = c.output;

  ProgramRun run = run_program(call);

  EXPECT_EQ(run.status, expected.status) << describe(run);
  EXPECT_EQ(run.out, expected.out) << describe(run);
  EXPECT_EQ(run.err, expected.err) << describe(run);
  // Nothing drawn: no byte reached the terminal and its modes are as they were.
  EXPECT_EQ(run.terminal, "");
  EXPECT_TRUE(run.terminal_modes_kept);
}

// On a terminal the player reads the answer as plain lines from the top, the screen otherwise
// blank: the game's screen was never opened.
TEST_P(OptionsOnATerminal, ShowAsPlainLines) {
  const OptionCase& c = GetParam();
  Expected expected = expected_for(c);
  TerminalOptions options;
  options.rows = 60;
  options.args = c.args;
  Terminal term(options);
  ASSERT_EQ(term.wait_exit(), expected.status) << term.dump();

  // A line longer than the terminal continues on the next row.
  std::vector<std::string> rows;
  std::string text = expected.out + expected.err;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string line = text.substr(start, end - start);
    do {
      rows.push_back(line.substr(0, 80));
      line = line.size() > 80 ? line.substr(80) : "";
    } while (!line.empty());
  }
  ASSERT_LT(rows.size(), 60u);
  for (int r = 0; r < 60; r++) {
    std::string want = r < static_cast<int>(rows.size()) ? rows[r] : "";
    while (!want.empty() && want.back() == ' ') want.pop_back();
    EXPECT_EQ(term.row(r), want) << "row " << r << "\n" << term.dump();
  }
  EXPECT_EQ(term.cursor_row(), static_cast<int>(rows.size())) << term.dump();
  EXPECT_EQ(term.cursor_column(), 0) << term.dump();
}

const OptionCase option_cases[] = {
    {"LongHelp", {"--help"}, Expect::help},
    {"ShortHelp", {"-h"}, Expect::help},
    {"LongHelpShortened", {"--he"}, Expect::help},
    {"HelpAnsweredWhateverFollows", {"--help", "-d", "other", "words.txt"}, Expect::help},
    {"HelpAfterAnOperand", {"words.txt", "--help"}, Expect::help},
    {"ShortOptionsTogetherFirstDecides", {"-hV"}, Expect::help},
    {"HelpWithoutATerminal", {"--help"}, Expect::help, "", Input::null},
    {"LongVersion", {"--version"}, Expect::version},
    {"ShortVersion", {"-V"}, Expect::version},
    {"LongVersionShortened", {"--v"}, Expect::version},
    {"VersionBeforeHelp", {"-Vh"}, Expect::version},
    {"VersionWithoutATerminal", {"-V"}, Expect::version, "", Input::null},
    {"UnknownLongOption", {"--nonsense"}, Expect::refused, "tessary: unrecognized option '--nonsense'"},
    {"UnknownShortOption", {"-x"}, Expect::refused, "tessary: invalid option -- 'x'"},
    {"UnknownLetterBeforeHelp", {"-xh"}, Expect::refused, "tessary: invalid option -- 'x'"},
    {"OptionsAreCaseSensitive", {"--HELP"}, Expect::refused, "tessary: unrecognized option '--HELP'"},
    {"LongOptionLongerThanItsName", {"--helpme"}, Expect::refused, "tessary: unrecognized option '--helpme'"},
    {"LongOptionWithAValue",
     {"--help=all"},
     Expect::refused,
     "tessary: option '--help' doesn't allow an argument"},
    {"UnknownOptionBeforeHelp",
     {"--nonsense", "--help"},
     Expect::refused,
     "tessary: unrecognized option '--nonsense'"},
    {"UnknownOptionAfterAnOperand",
     {"words.txt", "--nonsense"},
     Expect::refused,
     "tessary: unrecognized option '--nonsense'"},
    {"Operand", {"words.txt"}, Expect::refused, "tessary: extra operand 'words.txt'"},
    {"FirstOperandNamed", {"one", "two"}, Expect::refused, "tessary: extra operand 'one'"},
    {"LoneDash", {"-"}, Expect::refused, "tessary: extra operand '-'"},
    {"EmptyArgument", {""}, Expect::refused, "tessary: extra operand ''"},
    {"HelpAfterDoubleDashIsAnOperand", {"--", "--help"}, Expect::refused, "tessary: extra operand '--help'"},
    {"SecondDoubleDashIsAnOperand", {"--", "--"}, Expect::refused, "tessary: extra operand '--'"},
    {"RefusedWithoutATerminal",
     {"--nonsense"},
     Expect::refused,
     "tessary: unrecognized option '--nonsense'",
     Input::null},
};

INSTANTIATE_TEST_SUITE_P(Arguments, Options, ::testing::ValuesIn(option_cases),
                         [](const ::testing::TestParamInfo<OptionCase>& case_info) {
                           return case_info.param.name;
                         });

// The cases whose streams are all the terminal, as when typed at a shell.
std::vector<OptionCase> terminal_cases() {
  std::vector<OptionCase> cases;
  for (const OptionCase& c : option_cases) {
    if (c.input == Input::terminal && c.output == Output::pipe) cases.push_back(c);
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Arguments, OptionsOnATerminal, ::testing::ValuesIn(terminal_cases()),
                         [](const ::testing::TestParamInfo<OptionCase>& case_info) {
                           return case_info.param.name;
                         });

// A lone "--" ends the options and, with nothing after it, the game starts as without it.
TEST(OptionsEnd, DoubleDashAloneStartsTheGame) {
  TerminalOptions options;
  options.args = {"--"};
  Terminal term(options);
  ASSERT_TRUE(wait_for_menu_key(term)) << term.dump();
  term.type("q");
  EXPECT_EQ(term.wait_exit(), 0) << term.dump();
}

// Help written to a full disk is a failure, said on standard error.
TEST(OptionsOutput, HelpThatCannotBeWrittenFails) {
  ProgramCall call;
  call.argv = {TESSARY_BINARY, "--help"};
  call.output = Output::full_device;
  ProgramRun run = run_program(call);
  EXPECT_EQ(run.status, 1) << describe(run);
  EXPECT_EQ(run.err, "tessary: cannot write to standard output: No space left on device\n") << describe(run);
}

}  // namespace
