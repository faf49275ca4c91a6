// The command line: help and version, read before the terminal is touched.
#ifndef TESSARY_SHELL_OPTIONS_H
#define TESSARY_SHELL_OPTIONS_H

// Handles the program's arguments: -h/--help writes the usage to standard output, -V/--version
// the version; an unknown option or an operand (anything after "--" included) gets a line
// naming it and a pointer to --help on standard error. Returns the exit status the program is
// to end with, or -1 when the game is to start.
int read_command_line(int argc, char* const argv[]);

#endif
