// Expected screens for terminal tests: a grid of cells to draw the layout into and compare, row by
// row, with what a Terminal shows.
#ifndef TESSARY_TESTS_TERMINAL_SCREEN_MAP_H
#define TESSARY_TESTS_TERMINAL_SCREEN_MAP_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "support/files.h"
#include "terminal/harness.h"
#include "terminal/places.h"
#include "terminal/session.h"

// A screen of blank cells that texts and frames are drawn into.
class ScreenMap {
 public:
  ScreenMap(int rows, int columns)
      : rows_(rows), columns_(columns), cells_(rows, std::vector<std::string>(columns, " ")) {}

  // The screen a terminal shows now, to compare a later screen with.
  static ScreenMap shown_by_terminal(Terminal& term) {
    ScreenMap map(term.rows(), term.columns());
    for (int r = 0; r < map.rows_; r++) {
      for (int c = 0; c < map.columns_; c++) map.cells_[r][c] = term.cell(r, c);
    }
    return map;
  }

  // The same screen on a terminal of another size: what fits, blanks around it.
  ScreenMap resized(int rows, int columns) const {
    ScreenMap map(rows, columns);
    for (int r = 0; r < std::min(rows, rows_); r++) {
      for (int c = 0; c < std::min(columns, columns_); c++) map.cells_[r][c] = cells_[r][c];
    }
    return map;
  }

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

// Waits until the terminal shows exactly the map with the cursor at the given cell (anywhere
// when cursor_row is -1); on failure
// the message holds the rows that differ and the whole screen.
inline ::testing::AssertionResult wait_for_screen(Terminal& term, const ScreenMap& map, int cursor_row,
                                                  int cursor_column) {
  bool shown = term.wait_until([&] {
    return map.shown_by(term) &&
           (cursor_row < 0 || (term.cursor_row() == cursor_row && term.cursor_column() == cursor_column));
  });
  if (shown) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "expected the cursor at row " << cursor_row << ", column " << cursor_column << "\n"
         << map.differences(term) << term.dump();
}

// The three windows as start-up draws them on a screen of at least 80 columns and 19 lines,
// with the given word-length limits, zero counters, an empty Board and a blank message line.
inline ScreenMap start_screen(int rows = 25, int columns = 80, int min = 2, int max = 9) {
  using namespace place;
  ScreenMap map(rows, columns);
  map.frame(0, 0, board_top, 80);
  map.put(title_row, title_column, "  Tessary  ");
  map.put(command_row, command_prompt_column, "Command (CDGLMPQRSVW?): ");
  map.frame(board_top, 0, list_top - board_top, 80);
  char value[8];
  snprintf(value, sizeof value, "%4d", min);
  map.put(limits_row, panel_column, std::string("Min:   ") + value);
  snprintf(value, sizeof value, "%4d", max);
  map.put(limits_row, panel_right_column, std::string("Max:  ") + value);
  map.put(words_row, panel_column, "Words:    0");
  map.put(found_row, panel_column, "Found:    0");
  map.put(found_row, panel_right_column, "Left:    0");
  map.put(entry_row, entry_label_column, "Enter word: ");
  map.frame(list_top, 0, rows - list_top, columns);
  return map;
}

// The command menu drawn over a screen.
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
  map.frame(place::menu_top, place::menu_left, place::menu_height, place::menu_width);
  int row = place::menu_top + 2;
  for (const char* line : lines) map.put(row++, place::menu_left + 10, line);
}

// A game drawn over a screen: the Board's 16 letters, the counters, the message line and
// the words found, in the word window's first column.
inline void draw_game(ScreenMap& map, const std::string& letters, int words, int found,
                      const std::string& text, const std::vector<std::string>& found_words) {
  for (int i = 0; i < 4; i++) {
    for (int j = 0; j < 4; j++)
      map.put(place::letter_row + 2 * i, place::letter_column + 4 * j, letters.substr(4 * i + j, 1));
  }
  for (const At& at : counters(words, found)) map.put(at.row, at.column, at.text);
  map.put(place::message_row, place::line_column, text);
  int row = place::first_word_row;
  for (const std::string& word : found_words) map.put(row++, 1, word);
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
