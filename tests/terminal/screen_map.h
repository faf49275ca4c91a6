// Expected screens for terminal tests: a grid of cells to draw the layout into and compare, row by
// row, with what a Terminal shows.
#ifndef TESSARY_TESTS_TERMINAL_SCREEN_MAP_H
#define TESSARY_TESTS_TERMINAL_SCREEN_MAP_H

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "terminal/harness.h"
#include "terminal/temp_directory.h"

// A screen of blank cells that texts and frames are drawn into.
class ScreenMap {
 public:
  ScreenMap(int rows, int columns)
      : rows_(rows), columns_(columns), cells_(rows, std::vector<std::string>(columns, " ")) {}

  // Writes an ASCII text from a cell on.
  void put(int row, int column, const std::string& text) {
    for (size_t i = 0; i < text.size(); i++)
      cells_[row][column + static_cast<int>(i)] = std::string(1, text[i]);
  }

  // Blanks a rectangle and draws a single-line frame on its edge.
  void frame(int top, int left, int height, int width) {
    int bottom = top + height - 1;
    int right = left + width - 1;
    for (int r = top; r <= bottom; r++) {
      for (int c = left; c <= right; c++) cells_[r][c] = " ";
      cells_[r][left] = cells_[r][right] = "│";
    }
    for (int c = left + 1; c < right; c++) cells_[top][c] = cells_[bottom][c] = "─";
    cells_[top][left] = "┌";
    cells_[top][right] = "┐";
    cells_[bottom][left] = "└";
    cells_[bottom][right] = "┘";
  }

  // A whole row, as Terminal::text gives it.
  std::string row(int r) const {
    std::string out;
    for (const std::string& cell : cells_[r]) out += cell;
    return out;
  }

  int rows() const { return rows_; }

  // Whether the terminal shows exactly this screen.
  bool shown_by(Terminal& term) const {
    for (int r = 0; r < rows_; r++) {
      if (term.text(r, 0, columns_) != row(r)) return false;
    }
    return true;
  }

  // The rows that differ from the terminal's, for failure messages.
  std::string differences(Terminal& term) const {
    std::string out;
    for (int r = 0; r < rows_; r++) {
      std::string shown = term.text(r, 0, columns_);
      if (shown == row(r)) continue;
      char number[16];
      snprintf(number, sizeof number, "%2d", r);
      out += std::string("row ") + number + " expected |" + row(r) + "|\n       shown    |" + shown + "|\n";
    }
    return out;
  }

 private:
  int rows_;
  int columns_;
  std::vector<std::vector<std::string>> cells_;
};

// Waits until the terminal shows exactly the map with the cursor at the given cell; on failure
// the message holds the rows that differ and the whole screen.
inline ::testing::AssertionResult wait_for_screen(Terminal& term, const ScreenMap& map, int cursor_row,
                                                  int cursor_column) {
  bool shown = term.wait_until([&] {
    return map.shown_by(term) && term.cursor_row() == cursor_row && term.cursor_column() == cursor_column;
  });
  if (shown) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "expected the cursor at row " << cursor_row << ", column " << cursor_column << "\n"
         << map.differences(term) << term.dump();
}

// The three windows as start-up draws them on a screen of at least 80 columns and 19 lines,
// with the given word-length limits, zero counters, an empty Board and a blank message line.
inline ScreenMap start_screen(int rows = 25, int columns = 80, int min = 2, int max = 9) {
  ScreenMap map(rows, columns);
  map.frame(0, 0, 5, 80);
  map.put(0, 34, "  Tessary  ");
  map.put(1, 2, "Command (CDGLMPQRSVW?): ");
  map.frame(5, 0, 11, 80);
  char value[8];
  snprintf(value, sizeof value, "%4d", min);
  map.put(6, 34, std::string("Min:   ") + value);
  snprintf(value, sizeof value, "%4d", max);
  map.put(6, 48, std::string("Max:  ") + value);
  map.put(7, 34, "Words:    0");
  map.put(8, 34, "Found:    0");
  map.put(8, 48, "Left:    0");
  map.put(13, 34, "Enter word: ");
  map.frame(16, 0, rows - 16, columns);
  return map;
}

// The command menu drawn over a screen: an 18 by 70 window at row 3, column 5.
inline void draw_menu(ScreenMap& map) {
  static const char* const lines[] = {
      "Q       Quit Tessary",
      "P       Play a new game",
      "R       Resume current game in progress",
      "V       Enable/Disable this menu",
      "C       Cancel current game in progress",
      "L       Load previously saved game from disk",
      "S       Save current game to disk",
      "M       Specify a matrix and start a game",
      "G       Give up on game - see word list",
      "D       Load a new dictionary file",
      "W       Set Minimum and Maximum word lengths",
      "?       Enable this menu",
      "",
      "",
      "          Select a letter: ",
  };
  map.frame(3, 5, 18, 70);
  int row = 3 + 2;
  for (const char* line : lines) map.put(row++, 5 + 10, line);
}

// Where the cursor waits with the menu off: right after the command prompt.
constexpr int prompt_cursor_row = 1;
constexpr int prompt_cursor_column = 26;

// Where the cursor waits while the menu is shown: right after "Select a letter: ".
constexpr int menu_cursor_row = 19;
constexpr int menu_cursor_column = 42;

// Waits until the menu's last line is shown and the cursor waits after it for a key.
inline bool wait_for_menu_key(Terminal& term) {
  return term.wait_for_text(menu_cursor_row, 15, "          Select a letter: ", menu_cursor_row,
                            menu_cursor_column);
}

// Options for a game whose working directory holds CAT, CATS, DOG, DOGS and ZEBRA as "words"
// (a short name keeps the load message short) and whose matrix reads CATS / DOGS / XXXX / XXXX.
inline TerminalOptions cat_dog_game(const TempDirectory& directory) {
  directory.copy_in(test_data("cat_dog_words.txt"), "words");
  TerminalOptions options;
  options.directory = directory.path();
  options.env = {{"TESSARYMATRIX", "CATSDOGSXXXXXXXX"}};
  return options;
}

#endif
