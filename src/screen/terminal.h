// Taking over the terminal, reading keys and lines from it, and leaving it in good order.
#ifndef TESSARY_SCREEN_TERMINAL_H
#define TESSARY_SCREEN_TERMINAL_H

#include <curses.h>

#include <cstddef>

// The smallest terminal the layout fits: 80 columns, and one word row in listwin.
constexpr int min_screen_columns = 80;
constexpr int min_screen_lines = 19;

// Starts curses on the program's terminal. When the terminal cannot be used or is smaller
// than the layout needs, writes one line on standard error and exits with status 1.
void open_terminal();

// Leaves curses, writes one line on standard error and exits with status 1.
[[noreturn]] void exit_fatal(const char* text);

// Reads one key from a window; when the keyboard input is gone the program ends.
int read_key(WINDOW* window);

// Reads one line of at most size - 1 characters into buffer, as curses' line input does;
// when the keyboard input is gone the program ends.
void read_line(WINDOW* window, char* buffer, size_t size);

#endif
