// Depth-first walk over the neighbour links, cut short where no word begins.
#include "board/finder.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>
#include <string>
#include <vector>

#include "screen/messages.h"
#include "screen/terminal.h"
#include "words/dictionary.h"
#include "words/word_list.h"

namespace {

// The order in which a Cell's neighbours are tried: clockwise, starting upwards.
constexpr Cell::Slot walk_order[] = {Cell::up,   Cell::up_right,  Cell::right, Cell::down_right,
                                     Cell::down, Cell::down_left, Cell::left,  Cell::up_left};

// Room for 16 letters and the terminator.
constexpr size_t path_size = board_cells + 1;

// For each length of the path, the stored words that begin with its letters: the walk
// narrows the range of the path's words by one letter a step rather than searching the
// whole Dictionary for every path.
DictRange path_words[path_size];

// A whole word met on the walk, in room for the longest path.
typedef std::array<char, path_size> FoundWord;

// The whole words met on the walk of the current run, in the order met, repeats included.
// Kept from run to run so that its room is reused.
std::vector<FoundWord> found_words;

// The number of different words the last run put in word_list.
uint32_t found_count = 0;

// Notes a whole word met on the walk.
void note_found_word(const char* path) {
  FoundWord word = {};
  strncpy(word.data(), path, word.size() - 1);
  // The walk cannot go on without its answers, so running out of memory ends the program.
  try {
    found_words.push_back(word);
  } catch (const std::bad_alloc&) {
    exit_fatal("tessary: out of memory while storing a word");
  }
}

// Puts the words met on the walk into word_list, sorted and each once, and forgets them;
// returns how many different words there were. Each word goes in after the one before, so
// the list is built without a walk from its head for every word.
uint32_t build_word_list() {
  auto sorts_below = [](const FoundWord& a, const FoundWord& b) { return strcmp(a.data(), b.data()) < 0; };
  auto same = [](const FoundWord& a, const FoundWord& b) { return strcmp(a.data(), b.data()) == 0; };
  std::sort(found_words.begin(), found_words.end(), sorts_below);
  auto end = std::unique(found_words.begin(), found_words.end(), same);
  WordNode* last = nullptr;
  uint32_t count = 0;
  for (auto word = found_words.begin(); word != end; ++word) {
    int16_t added = 0;
    last = list_insert_from(&word_list, last, word->data(), &added);
    count += static_cast<uint32_t>(added);
  }
  found_words.clear();
  return count;
}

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
  found_words.clear();
  dict_range_all(&path_words[0]);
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
  found_count = build_word_list();
  show_message("Done.");
  if (debug_flags != 0) clear_debug();
  if (debug_flags & 1) {
    timing += "  Ended: " + time_text();
    show_message(timing.c_str());
  }
  // What list_count would count, without walking the list again.
  return static_cast<int16_t>(found_count);
}

uint32_t found_word_count() { return found_count; }

void search_from_cell(Cell* cell, char* path) {
  if (cell->visited == 1) return;
  size_t end = strlen(path);
  path[end] = cell->letter;
  // The walk asks two things of a path: is it a whole word, and does any word begin with it.
  // Those answers are the Dictionary's as a whole, which no block boundary changes.
  DictRange* words = &path_words[end + 1];
  int16_t found = dict_range_narrow(&path_words[end], end, cell->letter, words);
  if (found & lookup_word) {
    if (debug_flags & 8) {
      char trace[64];
      snprintf(trace, sizeof trace, "Adding [%s] to word list.", path);
      show_debug(trace);
    }
    note_found_word(path);
  }
  if (!dict_range_empty(words)) {
    cell->visited = 1;
    for (Cell::Slot slot : walk_order) {
      if (cell->neighbours[slot] != nullptr) search_from_cell(cell->neighbours[slot], path);
    }
  }
  path[end] = '\0';
  cell->visited = 0;
}
