// The command line: help and version, read before the terminal is touched.
#ifndef TESSARY_SHELL_OPTIONS_H
#define TESSARY_SHELL_OPTIONS_H

// Handles the program's arguments: -h/--help writes the usage to standard output, -V/--version
// the version, and anything else a line naming it and the usage to standard error. Returns the
// exit status the program is to end with, or -1 when there are no arguments and the game starts.
int read_command_line(int argc, char* const argv[]);

#endif
