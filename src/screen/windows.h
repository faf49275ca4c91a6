// The three permanent windows: frames, title, command prompt, status panel and letters.
#ifndef TESSARY_SCREEN_WINDOWS_H
#define TESSARY_SCREEN_WINDOWS_H

#include <cstdint>

#include "tessary.h"

// Creates cmdwin, boardwin and listwin, frames them and draws every fixed text; returns 0.
int16_t init_windows();

// Writes the title and the command prompt and sets command_key_column; returns 0.
int16_t draw_title();

// Fills boardwin: limits, zero counters, word-entry label and the letters; returns 0.
int16_t draw_status_panel();

// Writes the Min and Max values and refreshes boardwin; returns 0.
int16_t show_limits();

// Writes the Words, Found and Left values without refreshing; returns 0.
int16_t show_counts(int16_t total, int16_t found);

// Writes the Board's 16 letters and refreshes boardwin; returns 0.
int16_t draw_board();

// Blanks the word-entry field, writes its label again and refreshes boardwin, leaving the
// cursor at the start of the field; returns 0.
int16_t draw_word_entry();

// Draws the single-line frame of a window.
void frame_window(WINDOW* window);

#endif
