// The Board's links and letters.
#include "board/board.h"

#include <gtest/gtest.h>

#include "tessary.h"

namespace {

TEST(Board, CornerHasThreeLinks) {
  clear_board();
  link_neighbours();
  int links = 0;
  for (Cell* n : board[0][0].neighbours) links += n != nullptr;
  EXPECT_EQ(links, 3);
}

}  // namespace
