// Taking over the terminal, reading keys and lines from it, and leaving it in good order.
#ifndef TESSARY_SCREEN_TERMINAL_H
#define TESSARY_SCREEN_TERMINAL_H

#include <curses.h>

#include <cstddef>

// The smallest terminal the layout fits: 80 columns, and one word row in listwin.
constexpr int min_screen_columns = 80;
constexpr int min_screen_lines = 19;

// What read_key returns for every key that is not a one-byte character: a cursor, editing
// or function key, an Alt key, a lone Escape, a character of more than one byte, a byte that
// is no UTF-8 character; like every code above 255 it is no command.
constexpr int key_other = KEY_MAX + 1;

// Starts curses on the program's terminal, with bracketed paste on, the signals that end the
// game handing the terminal back first and Ctrl-Z stopping it cleanly. When standard input
// or output is not a terminal, the terminal type cannot be used or cannot move the cursor,
// or the terminal is smaller than the layout needs, writes one line on standard error and
// exits with status 1 before drawing anything.
void open_terminal();

// Makes the signals that end the game wait until release_ending_signals(), so that a
// save is finished or undone first; a second signal of the same kind still ends it at once.
void hold_ending_signals();

// Lets the signals that end the game act again; one that came while they were held ends
// the program now, as it would have then.
void release_ending_signals();

// Ends curses and turns bracketed paste off; the terminal is as the game found it.
void close_terminal();

// Leaves curses, writes one line on standard error and exits with status 1.
[[noreturn]] void exit_fatal(const char* text);

// Returns whether a key from read_key is a character (0 to 255) rather than key_other.
inline bool is_plain_key(int key) { return key >= 0 && key <= 255; }

// Reads one key from a window: a one-byte character, or key_other. A paste is no key and is
// dropped whole, and so are mouse and focus reports; a change of the terminal's size and
// Ctrl-L are no keys either: the screen is drawn again and the read goes on. When the
// keyboard input is gone the program ends.
int read_key(WINDOW* window);

// Reads a line typed into a field of a window, one row from a column on, width columns
// wide, into buffer (at most size - 1 bytes). The field shows the end of the text when it
// is longer; Backspace, Ctrl-H and the terminal's erase character erase the character
// before the cursor, Ctrl-U and the terminal's kill character the whole line; special keys
// are ignored. Enter ends the line. A paste is typed into the line up to its first line end
// and never ends it; the rest of it is dropped with a beep.
void read_field(WINDOW* window, int row, int column, int width, char* buffer, size_t size);

#endif
