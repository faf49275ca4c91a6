// Tessary: a word game on a 4x4 matrix of letters, played in a text terminal.
#include <cstdlib>

#include "screen/terminal.h"
#include "shell/command_loop.h"
#include "shell/options.h"
#include "shell/startup.h"

int main(int argc, char* argv[]) {
  // Help and version are answered before the terminal is looked at, so they work in a pipe.
  int status = read_command_line(argc, argv);
  if (status >= 0) exit(status);
  start_up();
  command_loop();
  close_screen();
  exit(0);
}
