// The command line: the game is played through the terminal, so the only arguments are the
// ones that answer a question about it and end at once.
#include "shell/options.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "shell/build_info.h"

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
  fputs(installed_dictionary, out);
  fputs(usage_tail, out);
}

// Flushes standard output; returns 0, or the failure status after saying why on standard
// error, so that a full disk or a closed reader is not taken for success.
int finish_output() {
  if (fflush(stdout) == 0 && !ferror(stdout)) return 0;
  fprintf(stderr, "tessary: cannot write to standard output: %s\n", strerror(errno));
  return 1;
}

}  // namespace

int read_command_line(int argc, char* const argv[]) {
  if (argc < 2) return -1;
  // The first argument decides: a request for help is answered whatever follows it.
  const char* argument = argv[1];
  if (strcmp(argument, "-h") == 0 || strcmp(argument, "--help") == 0) {
    write_usage(stdout);
    return finish_output();
  }
  if (strcmp(argument, "-V") == 0 || strcmp(argument, "--version") == 0) {
    printf("tessary %s\n", tessary_version);
    return finish_output();
  }
  if (argument[0] == '-' && argument[1] != '\0') {
    fprintf(stderr, "tessary: unknown option '%s'\n", argument);
  } else {
    fprintf(stderr, "tessary: unexpected argument '%s'\n", argument);
  }
  write_usage(stderr);
  return 2;
}
