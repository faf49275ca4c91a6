// The three permanent windows and what they always show. Each is an off-screen window (a
// curses pad) shown at its fixed place, so that a smaller terminal cuts off what it cannot
// show but never the windows themselves or what they hold.
#include "screen/windows.h"

#include <curses.h>

#include <algorithm>
#include <cstring>

#include "screen/terminal.h"
#include "tessary.h"

namespace {

// Window geometry: cmdwin and boardwin keep 80 columns whatever the terminal's width.
constexpr int screen_width = 80;
constexpr int cmdwin_lines = 5;
constexpr int boardwin_lines = 11;
constexpr int boardwin_top = cmdwin_lines;

// The window whose cursor shows where the next key is read: the last one shown.
WINDOW* cursor_window = nullptr;

// Letters: the first at boardwin row 2, column 8; rows step by 2, columns by 4.
constexpr int letter_row = 2;
constexpr int letter_column = 8;
constexpr int letter_row_step = 2;
constexpr int letter_column_step = 4;

// A fixed text and where it stands in its window.
struct Label {
  const char* text;
  int16_t column;
  int16_t row;
};

constexpr Label title_label = {"  Tessary  ", 0, 0};  // column worked out by draw_title
constexpr Label prompt_label = {"Command (CDGLMPQRSVW?): ", 2, 1};
constexpr Label min_label = {"Min:   ", 34, 1};
constexpr Label max_label = {"Max:  ", 48, 1};
constexpr Label words_label = {"Words: ", 34, 2};
constexpr Label found_label = {"Found: ", 34, 3};
constexpr Label left_label = {"Left: ", 48, 3};
constexpr Label entry_label = {"Enter word: ", 34, word_entry_row};
static_assert(word_entry_column == 34 + 12, "the word is typed right after its label");

// Writes a label into a window.
void draw_label(WINDOW* window, const Label& label) {
  wmove(window, label.row, label.column);
  waddstr(window, label.text);
}

// Writes a label followed by a number right-aligned in four columns and a blank, which
// clears the last digit of a five-digit count (a large saved game) drawn there before.
void draw_value(WINDOW* window, const Label& label, int value) {
  draw_label(window, label);
  wprintw(window, "%4d ", value);
}

// Copies a window's changed lines to the screen image, cut to the terminal's size.
void stage_window(WINDOW* window) {
  ScreenPlace place = screen_place(window);
  int bottom = std::min(place.top + getmaxy(window), LINES) - 1;
  int right = std::min(place.left + getmaxx(window), COLS) - 1;
  if (bottom < place.top || right < place.left) return;
  pnoutrefresh(window, 0, 0, place.top, place.left, bottom, right);
}

}  // namespace

void blank_field(WINDOW* window, int row, int column, int width) {
  wmove(window, row, column);
  for (int i = 0; i < width; i++) waddch(window, ' ');
  wmove(window, row, column);
}

void frame_window(WINDOW* window) { box(window, ACS_VLINE, ACS_HLINE); }

ScreenPlace screen_place(WINDOW* window) {
  if (window == boardwin) return {boardwin_top, 0};
  if (window == listwin) return {list_window_top, 0};
  if (window != nullptr && window == menuwin) return {menu_top, menu_left};
  return {0, 0};
}

WINDOW* new_window(int lines, int columns) {
  WINDOW* window = newpad(lines, columns);
  if (window == nullptr) exit_fatal("tessary: out of memory while drawing the screen");
  return window;
}

void show_window(WINDOW* window) {
  stage_window(window);
  doupdate();
  cursor_window = window;
}

void redraw_screen() {
  // The terminal may have kept nothing of the old screen: clear it, then lay every window
  // on it again, the menu over the others, and put the cursor back where a key is read.
  werase(stdscr);
  wnoutrefresh(stdscr);
  clearok(curscr, TRUE);
  for (WINDOW* window : {cmdwin, boardwin, listwin, menuwin}) {
    if (window == nullptr) continue;
    touchwin(window);
    stage_window(window);
  }
  for (WINDOW* window : {cmdwin, boardwin, listwin, menuwin}) {
    if (window != nullptr && window == cursor_window) stage_window(window);
  }
  doupdate();
}

int16_t init_windows() {
  cmdwin = new_window(cmdwin_lines, screen_width);
  frame_window(cmdwin);
  boardwin = new_window(boardwin_lines, screen_width);
  frame_window(boardwin);
  listwin = new_window(LINES - (boardwin_lines + cmdwin_lines), COLS);
  frame_window(listwin);
  draw_title();
  draw_status_panel();
  show_window(boardwin);
  show_window(cmdwin);
  show_window(listwin);
  return 0;
}

int16_t draw_title() {
  int title_column = (screen_width - static_cast<int>(strlen(title_label.text))) / 2;
  wmove(cmdwin, title_label.row, title_column);
  waddstr(cmdwin, title_label.text);
  draw_label(cmdwin, prompt_label);
  command_key_column = static_cast<int16_t>(prompt_label.column + strlen(prompt_label.text));
  show_window(cmdwin);
  return 0;
}

int16_t draw_status_panel() {
  show_limits();
  show_counts(0, 0);
  draw_label(boardwin, entry_label);
  draw_board();
  show_window(boardwin);
  return 0;
}

int16_t show_limits() {
  draw_value(boardwin, min_label, min_word_len);
  draw_value(boardwin, max_label, max_word_len);
  show_window(boardwin);
  return 0;
}

int16_t show_counts(int16_t total, int16_t found) {
  draw_value(boardwin, words_label, total);
  draw_value(boardwin, found_label, found);
  draw_value(boardwin, left_label, total - found);
  return 0;
}

int16_t draw_word_entry() {
  blank_field(boardwin, word_entry_row, word_entry_column, word_entry_width);
  draw_label(boardwin, entry_label);
  show_window(boardwin);
  return 0;
}

int16_t draw_board() {
  for (int i = 0; i < board_rows; i++) {
    for (int j = 0; j < board_cols; j++) {
      wmove(boardwin, letter_row + letter_row_step * i, letter_column + letter_column_step * j);
      // A loaded matrix may hold any byte; one cell shows one printable character.
      char letter = board[i][j].letter;
      waddch(boardwin, letter >= ' ' && letter <= '~' ? static_cast<chtype>(letter) : '?');
    }
  }
  show_window(boardwin);
  return 0;
}
