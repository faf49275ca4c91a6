// Runs a program to its end with its output streams caught apart, for the tests of what the
// game does before it takes over a terminal, and of installing it.
#ifndef TESSARY_TESTS_PROGRAM_RUN_PROGRAM_H
#define TESSARY_TESTS_PROGRAM_RUN_PROGRAM_H

#include <map>
#include <string>
#include <vector>

// What the program's standard input and output are.
enum class Input { terminal, null };
enum class Output { pipe, full_device };

struct ProgramCall {
  std::vector<std::string> argv;           // the program's absolute path first
  std::map<std::string, std::string> env;  // set on top of ours, TESSARY* cleared
  Input input = Input::null;
  Output output = Output::pipe;
  std::string directory;  // working directory; empty: ours
};

struct ProgramRun {
  int status = -1;                  // the exit status; -1 when killed, by a signal or for running too long
  std::string out;                  // what came on standard output
  std::string err;                  // what came on standard error
  std::string terminal;             // what was written to the terminal on standard input
  bool terminal_modes_kept = true;  // whether the terminal's modes were as before at the end
};

// Runs the program, with a new terminal of 80x25 as its controlling terminal when its input is
// one, for at most ten seconds; returns how it ended and what it wrote.
ProgramRun run_program(const ProgramCall& call);

// The text of a run for failure messages.
std::string describe(const ProgramRun& run);

#endif
