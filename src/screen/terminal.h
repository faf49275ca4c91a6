// Taking over the terminal, reading keys and lines from it, and leaving it in good order.
#ifndef TESSARY_SCREEN_TERMINAL_H
#define TESSARY_SCREEN_TERMINAL_H

#include <curses.h>

#include <cstddef>

// The smallest terminal the layout fits: 80 columns, and one word row in listwin.
constexpr int min_screen_columns = 80;
constexpr int min_screen_lines = 19;

// What read_key returns for a key sequence that the terminal type does not describe, and
// for the Escape key alone; like every code above 255 it is no character.
constexpr int key_unknown = KEY_MAX + 1;

// Starts curses on the program's terminal, with the signals that end the game handing the
// terminal back first. When standard input or output is not a terminal, the terminal type
// cannot be used or cannot move the cursor, or the terminal is smaller than the layout
// needs, writes one line on standard error and exits with status 1 before drawing anything.
void open_terminal();

// Makes the signals that end the game wait until release_ending_signals(), so that a
// save is finished or undone first; a second signal of the same kind still ends it at once.
void hold_ending_signals();

// Lets the signals that end the game act again; one that came while they were held ends
// the program now, as it would have then.
void release_ending_signals();

// Leaves curses, writes one line on standard error and exits with status 1.
[[noreturn]] void exit_fatal(const char* text);

// Returns whether a key from read_key is a character (0 to 255) rather than a special key.
inline bool is_plain_key(int key) { return key >= 0 && key <= 255; }

// Reads one key from a window: a character, a special key's code, or key_unknown for a key
// sequence that was read whole and dropped. A change of the terminal's size and Ctrl-L are
// no keys: the screen is drawn again and the read goes on. When the keyboard input is gone
// the program ends.
int read_key(WINDOW* window);

// Reads a line typed into a field of a window, one row from a column on, width columns
// wide, into buffer (at most size - 1 bytes). The field shows the end of the text when it
// is longer; Backspace, Ctrl-H and the terminal's erase character erase the character
// before the cursor, Ctrl-U and the terminal's kill character the whole line; special keys
// are ignored. Enter ends the line.
void read_field(WINDOW* window, int row, int column, int width, char* buffer, size_t size);

#endif
