// Words in columns in listwin: the running display of found words, and whole lists by pages.
#ifndef TESSARY_SCREEN_WORD_COLUMNS_H
#define TESSARY_SCREEN_WORD_COLUMNS_H

#include <cstdint>

#include "tessary.h"

// Adds one word to the running display, after clearing it when reset is non-zero; a full
// window starts again at its top left. The empty word writes nothing. Returns 0.
int16_t list_window_add(const char* word, int16_t reset);

// Shows a whole list a page at a time, waiting for a key after each full page and at the
// end; returns 0.
int16_t show_word_list(WordList list);

#endif
