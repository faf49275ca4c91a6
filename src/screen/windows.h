// The windows: where each stands and how it reaches the terminal, and the three permanent
// ones with their frames, title, command prompt, status panel and letters.
#ifndef TESSARY_SCREEN_WINDOWS_H
#define TESSARY_SCREEN_WINDOWS_H

#include <curses.h>

#include <cstdint>

#include "tessary.h"

// The field a word is typed in during play, right after "Enter word: " in boardwin.
constexpr int word_entry_row = 8;
constexpr int word_entry_column = 46;
constexpr int word_entry_width = 25;

// Where listwin starts: below cmdwin's 5 lines and boardwin's 11.
constexpr int list_window_top = 16;

// The pop-up menu's window: 18 lines of 70 columns, its top-left corner at row 3, column 5.
constexpr int menu_top = 3;
constexpr int menu_left = 5;
constexpr int menu_height = 18;
constexpr int menu_width = 70;

// Where a window's top-left corner stands on the screen.
struct ScreenPlace {
  int top;
  int left;
};

// Returns the fixed place of cmdwin, boardwin, listwin or menuwin.
ScreenPlace screen_place(WINDOW* window);

// Returns a new off-screen window of the given size that reads special keys as one key;
// it is shown at its place with show_window. When memory runs out the program ends.
WINDOW* new_window(int lines, int columns);

// Brings what changed in a window to the terminal at the window's place, as much of it as
// the terminal's size shows, with the cursor at the window's cursor.
void show_window(WINDOW* window);

// Clears the terminal and shows every window again, the menu when it is up, with the cursor
// where the window shown last left it: after a change of size, or for Ctrl-L.
void redraw_screen();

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

// Blanks width columns of a window's row from a column on, leaving the cursor there.
void blank_field(WINDOW* window, int row, int column, int width);

// Draws the single-line frame of a window.
void frame_window(WINDOW* window);

#endif
