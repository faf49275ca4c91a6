// The word finder: every Dictionary word that can be traced on the Board.
#ifndef TESSARY_BOARD_FINDER_H
#define TESSARY_BOARD_FINDER_H

#include <cstdint>

#include "tessary.h"

// Rebuilds word_list from the Board and the Dictionary, showing its progress on the
// message line; returns the number of words found.
int16_t find_all_words();

// Extends the path by the cell's letter and walks on through its unvisited neighbours
// while the path begins a Dictionary word, adding each whole word to word_list.
void search_from_cell(Cell* cell, char* path);

#endif
