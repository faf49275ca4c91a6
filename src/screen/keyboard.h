// Keys read from the terminal: bytes decoded into keys by their times, pastes, reports and
// Ctrl-L dropped, and the screen drawn again after a change of size or Ctrl-Z.
#ifndef TESSARY_SCREEN_KEYBOARD_H
#define TESSARY_SCREEN_KEYBOARD_H

#include <curses.h>

#include "screen/key_decoder.h"

// What read_key returns for every key that is not a one-byte character: a cursor, editing
// or function key, an Alt key, a lone Escape, a character of more than one byte, a byte that
// is no UTF-8 character; like every code above 255 it is no command.
constexpr int key_other = KEY_MAX + 1;

// Returns whether a key from read_key is a character (0 to 255) rather than key_other.
inline bool is_plain_key(int key) { return key >= 0 && key <= 255; }

// Reads one key from a window: a one-byte character, or key_other. A paste is no key and is
// dropped whole, and so are mouse and focus reports; a change of the terminal's size and
// Ctrl-L are no keys either: the screen is drawn again and the read goes on. When the
// keyboard input is gone the program ends.
int read_key(WINDOW* window);

// Reads the next key from a window: a character, a special key, or the start or end of a
// paste. Mouse and focus reports are dropped, and Ctrl-L typed draws the screen again. Bytes
// are read only as far as the key needs, so what follows stays with the terminal.
Key read_any_key(WINDOW* window);

#endif
