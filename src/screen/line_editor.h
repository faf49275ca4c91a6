// A line typed into a field of a window, with editing keys of its own.
#ifndef TESSARY_SCREEN_LINE_EDITOR_H
#define TESSARY_SCREEN_LINE_EDITOR_H

#include <curses.h>

#include <cstddef>

// Reads a line typed into a field of a window, one row from a column on, width columns
// wide, into buffer (at most size - 1 bytes). The field shows the end of the text when it
// is longer; Backspace, Ctrl-H and the terminal's erase character erase the character
// before the cursor, Ctrl-U and the terminal's kill character the whole line; special keys
// are ignored. Enter ends the line. A paste is typed into the line up to its first line end
// and never ends it; the rest of it is dropped with a beep.
void read_field(WINDOW* window, int row, int column, int width, char* buffer, size_t size);

#endif
