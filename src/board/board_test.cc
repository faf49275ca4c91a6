// The Board's neighbour links and its letters: clearing, linking, setting and blanking them.
#include "board/board.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "tessary.h"

namespace {

// Where each slot leads, as row and column steps.
struct SlotStep {
  Cell::Slot slot;
  const char* name;
  int row_step;
  int col_step;
};

// Listed in Slot's own order, 0 to 7, and kept apart from link_neighbours' table, so a slot linked
// to the wrong offset fails the first test rather than being checked against itself.
constexpr SlotStep slot_steps[] = {
    {Cell::left, "left", 0, -1},
    {Cell::right, "right", 0, 1},
    {Cell::up, "up", -1, 0},
    {Cell::down, "down", 1, 0},
    {Cell::down_left, "down_left", 1, -1},
    {Cell::up_left, "up_left", -1, -1},
    {Cell::down_right, "down_right", 1, 1},
    {Cell::up_right, "up_right", -1, 1},
};

// Slot pairs that lead back to where they start.
constexpr std::pair<Cell::Slot, Cell::Slot> opposite_slots[] = {
    {Cell::left, Cell::right},
    {Cell::up, Cell::down},
    {Cell::down_left, Cell::up_right},
    {Cell::up_left, Cell::down_right},
};

// Counts a Cell's non-null links: 3, 5 or 8 on a linked Board, 0 after clear_board.
int link_count(const Cell& cell) {
  int links = 0;
  for (const Cell* neighbour : cell.neighbours) links += neighbour != nullptr;
  return links;
}

class BoardTest : public ::testing::Test {
 protected:
  // Runs before each test, so every test starts from a freshly linked Board with blank letters.
  void SetUp() override {
    // Poison the Board so that a field an operation forgets to write shows.
    memset(&board, 0x5A, sizeof board);
    // Must come before link_neighbours: link_direction writes only the slots that lead onto the
    // Board, so the off-Board slots are null only because clear_board nulled them over the 0x5A
    // poison.
    clear_board();
    link_neighbours();
  }
};

// Works each neighbour out from row and column arithmetic and compares it with the stored pointer,
// so both a wrong link and a missing null show up.
TEST_F(BoardTest, EverySlotLeadsToItsNeighbourOrIsNullOffTheBoard) {
  for (int r = 0; r < board_rows; r++) {
    for (int c = 0; c < board_cols; c++) {
      for (const SlotStep& step : slot_steps) {
        int nr = r + step.row_step;
        int nc = c + step.col_step;
        Cell* expected = nr >= 0 && nr < board_rows && nc >= 0 && nc < board_cols ? &board[nr][nc] : nullptr;
        EXPECT_EQ(board[r][c].neighbours[step.slot], expected)
            << "cell (" << r << "," << c << ") slot " << step.name;
      }
    }
  }
}

// A cell's count is the cells of its 3 by 3 block that lie on the Board, less itself.
TEST_F(BoardTest, CornersHaveThreeLinksEdgesFiveInnerCellsEight) {
  const int expected[board_rows][board_cols] = {
      {3, 5, 5, 3},
      {5, 8, 8, 5},
      {5, 8, 8, 5},
      {3, 5, 5, 3},
  };
  int total = 0;
  for (int r = 0; r < board_rows; r++) {
    for (int c = 0; c < board_cols; c++) {
      EXPECT_EQ(link_count(board[r][c]), expected[r][c]) << "cell (" << r << "," << c << ")";
      total += link_count(board[r][c]);
    }
  }
  // 4 corners × 3 + 8 edges × 5 + 4 inner cells × 8 = 12 + 40 + 32 = 84.
  EXPECT_EQ(total, 84);
}

// Trying both orders of each pair covers all 8 slots once per cell.
TEST_F(BoardTest, OppositeSlotsLeadBackToTheStartingCell) {
  int links_followed = 0;
  for (auto& row : board) {
    for (Cell& cell : row) {
      for (auto [there, back] : opposite_slots) {
        for (auto [out, in] : {std::pair{there, back}, std::pair{back, there}}) {
          if (Cell* neighbour = cell.neighbours[out]) {
            EXPECT_EQ(neighbour->neighbours[in], &cell);
            links_followed++;
          }
        }
      }
    }
  }
  // Each link belongs to one slot of one cell and is followed once from there, so the count equals
  // the 84 links.
  EXPECT_EQ(links_followed, 84);
}

// Letters are set first so that the memcmp also shows that linking leaves them alone.
TEST_F(BoardTest, LinkingASecondTimeChangesNothing) {
  set_board_letters("ABCDEFGHIJKLMNOP", 4, 4);
  Board before;
  memcpy(&before, &board, sizeof board);
  EXPECT_EQ(link_neighbours(), 0);
  EXPECT_EQ(memcmp(&before, &board, sizeof board), 0);
}

TEST_F(BoardTest, ClearBoardBlanksLettersMarksAndLinks) {
  set_board_letters("ABCDEFGHIJKLMNOP", 4, 4);
  board[2][2].visited = 1;
  EXPECT_EQ(clear_board(), 0);
  for (auto& row : board) {
    for (Cell& cell : row) {
      EXPECT_EQ(cell.letter, ' ');
      EXPECT_EQ(cell.visited, 0);
      EXPECT_EQ(link_count(cell), 0);
    }
  }
}

// set_board_letters reads rows × cols characters and needs no terminator.
TEST_F(BoardTest, SetLettersFillsTheCellsInRowMajorOrder) {
  // No terminator: exactly the 16 characters that are read.
  const std::array<char, 16> letters = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H',
                                        'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P'};
  EXPECT_EQ(set_board_letters(letters.data(), 4, 4), 0);
  EXPECT_EQ(board[0][0].letter, 'A');
  EXPECT_EQ(board[0][3].letter, 'D');
  EXPECT_EQ(board[1][0].letter, 'E');
  EXPECT_EQ(board[3][3].letter, 'P');
  // Cell k is board[k / 4][k % 4]; for k = 5 that is row 1, column 1, letter F.
  for (int k = 0; k < board_cells; k++) EXPECT_EQ(board[k / 4][k % 4].letter, letters[k]) << "cell " << k;
}

TEST_F(BoardTest, SetLettersStoresCharactersUnchangedAndKeepsMarksAndLinks) {
  // Lower case, digits, punctuation, a blank and byte 0x7F: none is changed on the way into a
  // Cell.
  const std::string letters = "abC?1 zZ.-QRstu\x7f";
  board[1][2].visited = 1;
  Board before;
  memcpy(&before, &board, sizeof board);
  set_board_letters(letters.c_str(), 4, 4);
  for (int k = 0; k < board_cells; k++) {
    const Cell& cell = board[k / 4][k % 4];
    const Cell& old = before[k / 4][k % 4];
    EXPECT_EQ(cell.letter, letters[k]) << "cell " << k;
    EXPECT_EQ(cell.visited, old.visited) << "cell " << k;
    EXPECT_EQ(memcmp(cell.neighbours, old.neighbours, sizeof cell.neighbours), 0) << "cell " << k;
  }
}

// A 1 by 4 call has a count of 4, so only cells 0 to 3 are rewritten.
TEST_F(BoardTest, SetLettersWritesOnlyRowsTimesColumnsCells) {
  set_board_letters("ABCDEFGHIJKLMNOP", 4, 4);
  set_board_letters("WXYZ", 1, 4);
  std::string letters;
  for (auto& row : board) {
    for (Cell& cell : row) letters += cell.letter;
  }
  EXPECT_EQ(letters, "WXYZEFGHIJKLMNOP");
}

// Unlike clear_board, this must keep every neighbour pointer, which the copy taken before the call
// checks.
TEST_F(BoardTest, ClearLettersBlanksLettersAndMarksButKeepsEveryLink) {
  set_board_letters("ABCDEFGHIJKLMNOP", 4, 4);
  for (auto& row : board) {
    for (Cell& cell : row) cell.visited = 1;
  }
  Board linked;
  memcpy(&linked, &board, sizeof board);
  EXPECT_EQ(clear_board_letters(), 0);
  int total = 0;
  for (int r = 0; r < board_rows; r++) {
    for (int c = 0; c < board_cols; c++) {
      const Cell& cell = board[r][c];
      EXPECT_EQ(cell.letter, ' ');
      EXPECT_EQ(cell.visited, 0);
      EXPECT_EQ(memcmp(cell.neighbours, linked[r][c].neighbours, sizeof cell.neighbours), 0)
          << "cell (" << r << "," << c << ")";
      total += link_count(cell);
    }
  }
  // Still 84, since clear_board_letters writes only letter and visited.
  EXPECT_EQ(total, 84);
}

}  // namespace
