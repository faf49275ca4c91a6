// Start and end of curses, and the blocking reads whose end-of-input ends the program.
#include "screen/terminal.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The terminal is gone (end of file, hang-up): reading again would only spin.
[[noreturn]] void exit_input_gone() { exit_fatal("tessary: the keyboard input has closed"); }

}  // namespace

void open_terminal() {
  const char* term = getenv("TERM");
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
    fprintf(stderr, "tessary: cannot start the screen on terminal type '%s'\n",
            term != nullptr ? term : "");
    exit(1);
  }
  set_term(screen);
  if (COLS < min_screen_columns || LINES < min_screen_lines) {
    int columns = COLS;
    int lines = LINES;
    endwin();
    // Short enough to stay on one row of a terminal that is just too narrow.
    fprintf(stderr, "tessary: the terminal is %dx%d; the game needs at least %dx%d\n", columns, lines,
            min_screen_columns, min_screen_lines);
    exit(1);
  }
}

void exit_fatal(const char* text) {
  if (!isendwin()) endwin();
  fprintf(stderr, "%s\n", text);
  exit(1);
}

int read_key(WINDOW* window) {
  int key = wgetch(window);
  if (key == ERR) exit_input_gone();
  return key;
}

void read_line(WINDOW* window, char* buffer, size_t size) {
  if (wgetnstr(window, buffer, static_cast<int>(size) - 1) == ERR) exit_input_gone();
}
