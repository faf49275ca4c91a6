// The first word finder: a depth-first walk with the block scan and a list insert per word.
#include "support/first_finder.h"

#include <cstdio>

#include "words/word_list.h"

FirstFinder::~FirstFinder() { list_free(words_); }

void FirstFinder::run() {
  // Freeing the last run's list makes each run start empty, while traces_ is not cleared and so
  // gathers the traces of every run.
  list_free(words_);
  words_ = nullptr;
  for (int r = 0; r < board_rows; r++) {
    for (int c = 0; c < board_cols; c++) {
      if (debug_flags & 2) {
        char trace[64];
        snprintf(trace, sizeof trace, "Building word starting at [%c] (R=%d C=%d)", board[r][c].letter, r, c);
        traces_.push_back(trace);
      }
      std::string path;
      walk(&board[r][c], path);
    }
  }
}

void FirstFinder::walk(Cell* cell, std::string& path) {
  if (cell->visited) return;
  path += cell->letter;
  // Bit 1 of the answer puts the path in the list; any nonzero answer carries the walk on to the
  // neighbours, and zero ends this branch.
  int16_t found = lookup_(path.c_str());
  if (found & 1) {
    if (debug_flags & 8) traces_.push_back("Adding [" + path + "] to word list.");
    words_ = list_insert(path.c_str(), words_);
  }
  if (found != 0) {
    // Marking the Cell keeps one path from using it twice; it is unmarked on the way back so other
    // paths may pass through it.
    cell->visited = 1;
    for (Cell::Slot slot : {Cell::up, Cell::up_right, Cell::right, Cell::down_right, Cell::down,
                            Cell::down_left, Cell::left, Cell::up_left}) {
      if (cell->neighbours[slot] != nullptr) walk(cell->neighbours[slot], path);
    }
  }
  // Removing the letter on every return leaves path as the caller passed it.
  path.pop_back();
  cell->visited = 0;
}
