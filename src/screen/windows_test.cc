// The three permanent windows: their size and place, the status panel's values and the letters.
#include "screen/windows.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "board/board.h"
#include "support/offscreen.h"
#include "tessary.h"

namespace {

// What the terminal shows, as curses last sent it, from a screen row and column on.
std::string screen_text(int row, int column, int length) { return window_text(curscr, row, column, length); }

class WindowsTest : public ::testing::Test {
 protected:
  // Start-up blanks the Board before the windows first draw it.
  void SetUp() override { reset_game_state(); }
  void TearDown() override {
    close_offscreen();
    reset_game_state();
  }
};

struct ScreenSize {
  int lines;
  int columns;
  int list_height;
};

// Names the case in test listings.
void PrintTo(const ScreenSize& c, std::ostream* out) { *out << c.lines << "x" << c.columns; }

class WindowGeometry : public WindowsTest, public ::testing::WithParamInterface<ScreenSize> {};

TEST_P(WindowGeometry, ListWindowTakesTheRestWhileTheOthersStayEightyWide) {
  const ScreenSize& size = GetParam();
  open_offscreen(size.lines, size.columns);

  EXPECT_EQ(getbegy(cmdwin), 0);
  EXPECT_EQ(getmaxy(cmdwin), 5);
  EXPECT_EQ(getmaxx(cmdwin), 80);
  EXPECT_EQ(getbegy(boardwin), 5);
  EXPECT_EQ(getmaxy(boardwin), 11);
  EXPECT_EQ(getmaxx(boardwin), 80);
  EXPECT_EQ(getbegy(listwin), 16);
  EXPECT_EQ(getbegx(listwin), 0);
  EXPECT_EQ(getmaxy(listwin), size.list_height);
  EXPECT_EQ(getmaxx(listwin), size.columns);

  // The title is centred in cmdwin's 80 columns, not in the terminal's width.
  // The frame's horizontal line reads back as curses' line-drawing letter q.
  EXPECT_EQ(window_text(cmdwin, 0, 33, 13), "q  Tessary  q");
  EXPECT_EQ(command_key_column, 26);
  // listwin's frame closes at the terminal's last column and last line.
  EXPECT_EQ(mvwinch(listwin, 0, size.columns - 1) & A_CHARTEXT, ACS_URCORNER & A_CHARTEXT);
  EXPECT_EQ(mvwinch(listwin, size.list_height - 1, size.columns - 1) & A_CHARTEXT, ACS_LRCORNER & A_CHARTEXT);
  EXPECT_EQ(mvwinch(cmdwin, 0, 79) & A_CHARTEXT, ACS_URCORNER & A_CHARTEXT);
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowGeometry,
                         ::testing::Values(ScreenSize{25, 80, 9}, ScreenSize{24, 80, 8},
                                           ScreenSize{19, 80, 3}, ScreenSize{25, 100, 9}),
                         [](const ::testing::TestParamInfo<ScreenSize>& size_info) {
                           return std::to_string(size_info.param.lines) + "x" +
                                  std::to_string(size_info.param.columns);
                         });

TEST_F(WindowsTest, StatusPanelStartsWithLimitsZeroCountersAndEntryLabel) {
  min_word_len = 3;
  max_word_len = 8;
  open_offscreen();
  EXPECT_EQ(window_text(boardwin, 1, 34, 24), "Min:      3   Max:     8");
  EXPECT_EQ(window_text(boardwin, 2, 34, 11), "Words:    0");
  EXPECT_EQ(window_text(boardwin, 3, 34, 24), "Found:    0   Left:    0");
  EXPECT_EQ(window_text(boardwin, 8, 34, 12), "Enter word:");
}

TEST_F(WindowsTest, CountsReachTheScreenOnlyWithTheNextRefresh) {
  open_offscreen();
  show_counts(12, 5);
  // Written into boardwin at once...
  EXPECT_EQ(window_text(boardwin, 2, 34, 11), "Words:   12");
  // ...but the terminal still shows the zeros.
  EXPECT_EQ(screen_text(7, 34, 11), "Words:    0");
  EXPECT_EQ(screen_text(8, 34, 24), "Found:    0   Left:    0");

  wrefresh(boardwin);
  EXPECT_EQ(screen_text(7, 43, 2), "12");
  EXPECT_EQ(screen_text(7, 41, 4), "  12");
  EXPECT_EQ(screen_text(8, 41, 4), "   5");
  EXPECT_EQ(screen_text(8, 54, 4), "   7");
  EXPECT_EQ(screen_text(8, 34, 24), "Found:    5   Left:    7");
}

TEST_F(WindowsTest, FiveDigitCountRunsPastItsField) {
  open_offscreen();
  show_counts(12345, 45);
  EXPECT_EQ(window_text(boardwin, 2, 34, 13), "Words: 12345");
  EXPECT_EQ(window_text(boardwin, 3, 34, 11), "Found:   45");
  EXPECT_EQ(window_text(boardwin, 3, 48, 12), "Left: 12300");
}

TEST_F(WindowsTest, ShorterCountOverwritesALongerOne) {
  open_offscreen();
  show_counts(1234, 999);
  show_counts(7, 0);
  EXPECT_EQ(window_text(boardwin, 2, 34, 11), "Words:    7");
  EXPECT_EQ(window_text(boardwin, 3, 34, 24), "Found:    0   Left:    7");
}

TEST_F(WindowsTest, LimitsAreRewrittenAndRefreshed) {
  open_offscreen();
  min_word_len = 4;
  max_word_len = 6;
  show_limits();
  EXPECT_EQ(screen_text(6, 34, 24), "Min:      4   Max:     6");
}

TEST_F(WindowsTest, BoardLettersStandEveryFourColumnsOnEveryOtherRow) {
  open_offscreen();
  set_board_letters("ABCDEFGHIJKLMNOP", 4, 4);
  draw_board();
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(screen_text(7 + 2 * i, 8, 13),
              std::string() + static_cast<char>('A' + 4 * i) + "   " + static_cast<char>('B' + 4 * i) +
                  "   " + static_cast<char>('C' + 4 * i) + "   " + static_cast<char>('D' + 4 * i))
        << "board row " << i;
  }
  clear_board_letters();
  draw_board();
  for (int i = 0; i < 4; i++) EXPECT_EQ(screen_text(7 + 2 * i, 1, 30), "") << "board row " << i;
}

}  // namespace
