// Tessary: a word game on a 4x4 matrix of letters, played in a text terminal.
#include <cstdlib>

#include "shell/command_loop.h"
#include "shell/startup.h"

int main() {
  start_up();
  command_loop();
  close_screen();
  exit(0);
}
