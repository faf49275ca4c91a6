// Word columns: down a column first, then on to the next column to the right.
#include "screen/word_columns.h"

#include <curses.h>

#include <cstring>

#include "screen/messages.h"
#include "screen/terminal.h"
#include "screen/windows.h"

namespace {

// Empties listwin down to its frame, sending only its own rectangle to the terminal.
void clear_list_window() {
  werase(listwin);
  frame_window(listwin);
}

}  // namespace

int16_t list_window_add(const char* word, int16_t reset) {
  if (reset != 0) {
    clear_list_window();
    list_window_column = 1;
    list_window_row = 1;
    list_window_widest = 0;
    show_window(listwin);
  }
  int16_t len = static_cast<int16_t>(strlen(word));
  if (len == 0) return 0;
  if (len > list_window_widest) list_window_widest = len;
  wmove(listwin, list_window_row, list_window_column);
  waddstr(listwin, word);
  show_window(listwin);
  list_window_row++;
  if (list_window_row >= list_window_height - 1) {
    // The next column starts past the widest word so far; the next one is measured from
    // the word that finished this column.
    list_window_row = 1;
    list_window_column = static_cast<int16_t>(list_window_column + list_window_widest + 2);
    list_window_widest = len;
  }
  if (list_window_column + len >= list_window_width) {
    clear_list_window();
    list_window_column = 1;
    list_window_row = 1;
    list_window_widest = len;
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
    int len = static_cast<int>(strlen(node->word));
    if (row >= list_window_height - 1) {
      row = 1;
      column = column + widest + 2;
      widest = len;
    }
    if (column + len >= list_window_width) {
      show_window(listwin);
      show_message("Press a key to see more...");
      read_key(cmdwin);
      clear_list_window();
      column = 1;
      row = 1;
      widest = len;
    }
    if (len > widest) widest = len;
    wmove(listwin, row, column);
    waddstr(listwin, node->word);
    row++;
  }
  show_window(listwin);
  show_message("Press any key to continue...");
  read_key(cmdwin);
  return 0;
}
