// The Board's Cells and their links; the word finder follows links, never indices.
#include "board/board.h"

#include "tessary.h"

namespace {

// Links one direction: every Cell within the given rows and columns gets, in slot, the
// Cell at the offset.
void link_direction(Cell::Slot slot, int first_row, int last_row, int first_col, int last_col, int row_step,
                    int col_step) {
  for (int r = first_row; r <= last_row; r++) {
    for (int c = first_col; c <= last_col; c++) {
      board[r][c].neighbours[slot] = &board[r + row_step][c + col_step];
    }
  }
}

}  // namespace

int16_t clear_board() {
  for (auto& row : board) {
    for (Cell& cell : row) {
      cell.letter = ' ';
      cell.visited = 0;
      for (Cell*& neighbour : cell.neighbours) neighbour = nullptr;
    }
  }
  return 0;
}

int16_t link_neighbours() {
  link_direction(Cell::right, 0, 3, 0, 2, 0, 1);
  link_direction(Cell::left, 0, 3, 1, 3, 0, -1);
  link_direction(Cell::up, 1, 3, 0, 3, -1, 0);
  link_direction(Cell::down, 0, 2, 0, 3, 1, 0);
  link_direction(Cell::up_left, 1, 3, 1, 3, -1, -1);
  link_direction(Cell::down_left, 0, 2, 1, 3, 1, -1);
  link_direction(Cell::up_right, 1, 3, 0, 2, -1, 1);
  link_direction(Cell::down_right, 0, 2, 0, 2, 1, 1);
  return 0;
}

int16_t clear_board_letters() {
  for (auto& row : board) {
    for (Cell& cell : row) {
      cell.letter = ' ';
      cell.visited = 0;
    }
  }
  return 0;
}

int16_t set_board_letters(const char* letters, int rows, int cols) {
  int count = rows * cols;
  for (int k = 0; k < count && k < board_cells; k++) {
    board[k / board_cols][k % board_cols].letter = letters[k];
  }
  return 0;
}
