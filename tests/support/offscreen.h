// Unit-test support: curses on a screen that is written to /dev/null, read back through
// curses itself, and the game's global state put back to its start.
#ifndef TESSARY_TESTS_OFFSCREEN_H
#define TESSARY_TESTS_OFFSCREEN_H

#include <curses.h>

#include <string>

// Starts curses on an invisible screen of the given size and creates the game's windows.
void open_offscreen(int lines = 25, int columns = 80);

// Ends the invisible screen.
void close_offscreen();

// Up to length characters of a window from a row and column on (-1: to the window's
// edge), trailing blanks removed.
std::string window_text(WINDOW* window, int row, int column = 0, int length = -1);

// The message line and the debug line as the player would read them.
std::string message_line();
std::string debug_line();

// Frees the Dictionary and both lists and puts every setting back to its default.
void reset_game_state();

// Writes a file with the given bytes; returns its path.
std::string write_file(const std::string& path, const std::string& bytes);

// Reads a whole file; an absent file gives the empty string.
std::string read_file(const std::string& path);

// A new empty directory for a test's files.
std::string make_temp_dir();

#endif
