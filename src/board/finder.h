// The word finder: every Dictionary word that can be traced on the Board.
#ifndef TESSARY_BOARD_FINDER_H
#define TESSARY_BOARD_FINDER_H

#include <cstdint>

#include "tessary.h"

// Rebuilds word_list from the Board and the Dictionary, showing its progress on the
// message line; returns the number of words found.
int16_t find_all_words();

// Returns the number of different words the last run of find_all_words found, which its
// 16-bit result cannot always hold.
uint32_t found_word_count();

// Extends the path by the cell's letter and walks on through its unvisited neighbours
// while the path begins a Dictionary word, noting each whole word for word_list, which
// find_all_words builds once the walk is over. The words that begin with the path so far
// are those find_all_words and the steps before this one left for its length.
void search_from_cell(Cell* cell, char* path);

#endif
