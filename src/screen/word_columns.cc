// Word columns: down a column first, then on to the next column to the right.
#include "screen/word_columns.h"

#include <curses.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "screen/keyboard.h"
#include "screen/messages.h"
#include "screen/windows.h"

namespace {

// Where list_window_add writes its next word, and the widest word of the column it fills.
int16_t next_column = 1;
int16_t next_row = 1;
int16_t column_widest = 0;

// listwin's size, fixed when it was made.
int window_height() { return getmaxy(listwin); }
int window_width() { return getmaxx(listwin); }

// Empties listwin down to its frame, sending only its own rectangle to the terminal.
void clear_list_window() {
  werase(listwin);
  frame_window(listwin);
}

// The most characters of a word that a column can show: from column 1 to the frame.
int longest_shown() { return window_width() - 2; }

// Whether a word is too long for any column; such a word is shown cut, at the top left of
// a page of its own.
bool is_overlong(int len) { return len > longest_shown(); }

// Writes a word at row and column, no more of it than a column can show.
void write_word(int row, int column, const char* word) {
  wmove(listwin, row, column);
  waddnstr(listwin, word, longest_shown());
}

}  // namespace

int16_t list_window_add(const char* word, int16_t reset) {
  if (reset != 0) {
    clear_list_window();
    next_column = 1;
    next_row = 1;
    column_widest = 0;
    show_window(listwin);
  }
  size_t full_length = strlen(word);
  if (full_length == 0) return 0;
  if (is_overlong(static_cast<int>(std::min<size_t>(full_length, INT16_MAX)))) {
    // Only an empty page has room for it.
    if (next_row != 1 || next_column != 1) clear_list_window();
    next_row = 1;
    next_column = 1;
    full_length = static_cast<size_t>(longest_shown());
  }
  auto len = static_cast<int16_t>(full_length);
  if (len > column_widest) column_widest = len;
  write_word(next_row, next_column, word);
  show_window(listwin);
  next_row++;
  if (next_row >= window_height() - 1) {
    // The next column starts past the widest word so far; the next one is measured from
    // the word that finished this column.
    next_row = 1;
    next_column = static_cast<int16_t>(next_column + column_widest + 2);
    column_widest = len;
  }
  if (next_column + len >= window_width()) {
    clear_list_window();
    next_column = 1;
    next_row = 1;
    column_widest = len;
  }
  show_window(listwin);
  return 0;
}

int16_t show_word_list(WordList list) {
  int column = 1;
  int row = 1;
  int widest = 0;
  clear_list_window();
  for (WordNode* node = list; node != nullptr; node = node->next) {
    int len = static_cast<int>(std::min<size_t>(strlen(node->word), INT16_MAX));
    bool overlong = is_overlong(len);
    if (overlong) len = longest_shown();
    if (row >= window_height() - 1) {
      row = 1;
      column = column + widest + 2;
      widest = len;
    }
    // A word too long for any column has only an empty page's top left corner.
    if (column + len >= window_width() || (overlong && (row != 1 || column != 1))) {
      show_window(listwin);
      show_message("Press a key to see more...");
      read_key(cmdwin);
      clear_list_window();
      column = 1;
      row = 1;
      widest = len;
    }
    if (len > widest) widest = len;
    write_word(row, column, node->word);
    row++;
  }
  show_window(listwin);
  show_message("Press any key to continue...");
  read_key(cmdwin);
  return 0;
}
