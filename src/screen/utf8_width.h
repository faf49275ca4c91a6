// How much of the screen UTF-8 text takes, and where its characters begin.
#ifndef TESSARY_SCREEN_UTF8_WIDTH_H
#define TESSARY_SCREEN_UTF8_WIDTH_H

#include <cstddef>

// Returns how many columns the first length bytes of a text take on the screen.
int text_columns(const char* text, size_t length);

// Returns how many bytes from the start of a text, in whole characters, fit the columns.
size_t text_fitting(const char* text, size_t length, int columns);

// Returns how many bytes at the end of a text, in whole characters, fit the columns.
size_t text_tail_fitting(const char* text, size_t length, int columns);

// Returns how many bytes the UTF-8 character that a byte begins takes (1 for a byte that
// begins none).
size_t utf8_character_length(unsigned char first);

// Returns where the last character of the first length bytes of a text begins (0 when
// there is none).
size_t last_character_start(const char* text, size_t length);

#endif
