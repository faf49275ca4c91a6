// Curses on /dev/null for unit tests, and the reset of the game's state between tests.
#include "support/offscreen.h"

#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "board/board.h"
#include "screen/windows.h"
#include "tessary.h"
#include "words/dictionary.h"
#include "words/word_list.h"

namespace {

SCREEN* test_screen = nullptr;
FILE* screen_out = nullptr;
FILE* screen_in = nullptr;

}  // namespace

void open_offscreen(int lines, int columns) {
  close_offscreen();
  setenv("LINES", std::to_string(lines).c_str(), 1);
  setenv("COLUMNS", std::to_string(columns).c_str(), 1);
  use_env(TRUE);
  screen_out = fopen("/dev/null", "w");
  screen_in = fopen("/dev/null", "r");
  test_screen = newterm("xterm", screen_out, screen_in);
  set_term(test_screen);
  init_windows();
}

void close_offscreen() {
  if (test_screen == nullptr) return;
  delwin(cmdwin);
  delwin(boardwin);
  delwin(listwin);
  cmdwin = boardwin = listwin = nullptr;
  endwin();
  delscreen(test_screen);
  test_screen = nullptr;
  fclose(screen_out);
  fclose(screen_in);
  unsetenv("LINES");
  unsetenv("COLUMNS");
}

std::string window_text(WINDOW* window, int row, int column, int length) {
  char text[512] = {};
  if (length < 0 || length > 511) length = 511;
  mvwinnstr(window, row, column, text, length);
  std::string line = text;
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

std::string message_line() { return window_text(cmdwin, 2, 2, 76); }

std::string debug_line() { return window_text(cmdwin, 3, 2, 76); }

void reset_game_state() {
  free_dictionary();
  free(dict_path);
  dict_path = nullptr;
  list_free(word_list);
  word_list = nullptr;
  list_free(player_list);
  player_list = nullptr;
  debug_flags = 0;
  preset_matrix = nullptr;
  min_word_len = 2;
  max_word_len = 9;
  length_filter = 1;
  menu_enabled = 1;
  game_in_progress = 0;
  clear_board();
  link_neighbours();
}

std::string write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  return path;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string make_temp_dir() {
  char name[] = "/tmp/tessary-test-XXXXXX";
  return mkdtemp(name);
}
