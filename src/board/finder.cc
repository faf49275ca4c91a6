// Depth-first walk over the neighbour links, cut short where no word begins.
#include "board/finder.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "screen/messages.h"
#include "words/dictionary.h"
#include "words/word_list.h"

namespace {

// The order in which a Cell's neighbours are tried: clockwise, starting upwards.
constexpr Cell::Slot walk_order[] = {Cell::up,   Cell::up_right,  Cell::right, Cell::down_right,
                                     Cell::down, Cell::down_left, Cell::left,  Cell::up_left};

// Room for 16 letters and the terminator.
constexpr size_t path_size = board_cells + 1;

// The current time as ctime gives it, without the newline.
std::string time_text() {
  time_t now = time(nullptr);
  std::string text = ctime(&now);
  if (!text.empty()) text.pop_back();
  return text;
}

}  // namespace

int16_t find_all_words() {
  if (word_list != nullptr) list_free(word_list);
  word_list = nullptr;
  std::string timing;
  if (debug_flags & 1) {
    timing = "Started: " + time_text();
    show_message(timing.c_str());
  }
  std::string progress = "Building words from letters... Working.";
  show_message(progress.c_str());
  char path[path_size];
  for (int r = 0; r < board_rows; r++) {
    for (int c = 0; c < board_cols; c++) {
      memset(path, 0, sizeof path);
      if (debug_flags & 2) {
        char trace[64];
        snprintf(trace, sizeof trace, "Building word starting at [%c] (R=%d C=%d)", board[r][c].letter, r, c);
        show_debug(trace);
      }
      progress += '.';
      show_message(progress.c_str());
      search_from_cell(&board[r][c], path);
    }
  }
  show_message("Done.");
  if (debug_flags != 0) clear_debug();
  if (debug_flags & 1) {
    timing += "  Ended: " + time_text();
    show_message(timing.c_str());
  }
  return list_count(word_list);
}

void search_from_cell(Cell* cell, char* path) {
  if (cell->visited == 1) return;
  size_t end = strlen(path);
  path[end] = cell->letter;
  int16_t found = dict_lookup(path);
  if (found & lookup_word) {
    if (debug_flags & 8) {
      char trace[64];
      snprintf(trace, sizeof trace, "Adding [%s] to word list.", path);
      show_debug(trace);
    }
    word_list = list_insert(path, word_list);
  }
  if (found != 0) {
    cell->visited = 1;
    for (Cell::Slot slot : walk_order) {
      if (cell->neighbours[slot] != nullptr) search_from_cell(cell->neighbours[slot], path);
    }
  }
  path[end] = '\0';
  cell->visited = 0;
}
