// The command line: the game is played through the terminal, so the only arguments are the
// ones that answer a question about it and end at once, read as GNU programs read theirs.
#include "shell/options.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "shell/build_info.h"
#include "shell/startup.h"

namespace {

// The usage, up to the dictionary's installed path, which is the build's own.
constexpr const char* usage_head =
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
    "  else ";

constexpr const char* usage_tail =
    "\n"
    "  dict.wds, valid.wds, user.wds: the dumps of the keys 1, 2 and 3\n"
    "\n"
    "Options:\n"
    "  -h, --help     show this help and exit\n"
    "  -V, --version  show the version and exit\n";

// Writes the usage to a stream.
void write_usage(FILE* out) {
  fputs(usage_head, out);
  fputs(installed_dictionary_path(), out);
  fputs(usage_tail, out);
}

// Flushes standard output; returns 0, or the failure status after saying why on standard
// error, so that a full disk or a closed reader is not taken for success.
int finish_output() {
  if (fflush(stdout) == 0 && !ferror(stdout)) return 0;
  fprintf(stderr, "tessary: cannot write to standard output: %s\n", strerror(errno));
  return 1;
}

// Writes the line that follows every refusal; returns the status of a refused command line.
int refuse() {
  fputs("Try 'tessary --help' for more information.\n", stderr);
  return 2;
}

// Answers -h with the help and -V with the version; returns the exit status.
int answer(char option) {
  if (option == 'h') {
    write_usage(stdout);
  } else {
    printf("tessary %s\n", tessary_version);
  }
  return finish_output();
}

// Reads an argument of the form --name, where any unambiguous beginning of a name stands for
// it; returns the exit status.
int read_long_option(const char* argument) {
  const char* name = argument + 2;
  const char* equals = strchr(name, '=');
  size_t length = equals != nullptr ? static_cast<size_t>(equals - name) : strlen(name);
  const char* option = nullptr;
  if (length > 0 && strncmp(name, "help", length) == 0) option = "help";
  if (length > 0 && strncmp(name, "version", length) == 0) option = "version";
  if (option == nullptr) {
    fprintf(stderr, "tessary: unrecognized option '%s'\n", argument);
    return refuse();
  }
  if (equals != nullptr) {
    fprintf(stderr, "tessary: option '--%s' doesn't allow an argument\n", option);
    return refuse();
  }
  return answer(option[0] == 'h' ? 'h' : 'V');
}

// Reads an argument of one or more letters after a single dash; the first letter decides,
// since the help and the version end the run before the next letter would be read. Returns
// the exit status.
int read_short_options(const char* argument) {
  char letter = argument[1];
  if (letter == 'h' || letter == 'V') return answer(letter);
  fprintf(stderr, "tessary: invalid option -- '%c'\n", letter);
  return refuse();
}

}  // namespace

int read_command_line(int argc, char* const argv[]) {
  // Options are answered in order, the first that decides ending the run; operands are
  // refused only once every option has been read, so `tessary x --help` still helps.
  const char* operand = nullptr;
  bool options_ended = false;
  for (int i = 1; i < argc; i++) {
    const char* argument = argv[i];
    if (options_ended || argument[0] != '-' || argument[1] == '\0') {
      if (operand == nullptr) operand = argument;
      continue;
    }
    if (strcmp(argument, "--") == 0) {
      options_ended = true;
      continue;
    }
    int status = argument[1] == '-' ? read_long_option(argument) : read_short_options(argument);
    if (status >= 0) return status;
  }
  if (operand == nullptr) return -1;
  fprintf(stderr, "tessary: extra operand '%s'\n", operand);
  return refuse();
}
