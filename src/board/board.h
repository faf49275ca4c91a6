// The Board: 16 Cells linked to their neighbours.
#ifndef TESSARY_BOARD_BOARD_H
#define TESSARY_BOARD_BOARD_H

#include <cstdint>

// Blanks every letter, clears every visited mark and every link; returns 0.
int16_t clear_board();

// Links every Cell to each neighbour that lies on the Board; returns 0.
int16_t link_neighbours();

// Blanks every letter and clears every visited mark, keeping the links; returns 0.
int16_t clear_board_letters();

// Copies the first rows * cols characters of letters, unchanged, into the Cells in
// row-major order; rows * cols must not exceed 16. Returns 0.
int16_t set_board_letters(const char* letters, int rows, int cols);

#endif
