// The message and debug lines: each write blanks its line, then shows the new text.
#include "screen/messages.h"

#include <curses.h>

#include <cstdio>
#include <cstring>

#include "tessary.h"

namespace {

constexpr int message_row = 2;
constexpr int debug_row = 3;
constexpr int line_column = 2;
constexpr int line_width = 76;

// Blanks one of the two lines.
void blank_line(int row) {
  wmove(cmdwin, row, line_column);
  for (int i = 0; i < line_width; i++) waddch(cmdwin, ' ');
  wrefresh(cmdwin);
}

// Blanks one of the two lines and writes the text unchanged, newline and all.
void write_line(int row, const char* text) {
  blank_line(row);
  wmove(cmdwin, row, line_column);
  waddstr(cmdwin, text);
  wrefresh(cmdwin);
}

}  // namespace

int16_t clear_message() {
  blank_line(message_row);
  return 0;
}

int16_t show_message(const char* text) {
  write_line(message_row, text);
  return 0;
}

int16_t show_prompt(const char* text) {
  clear_message();
  show_message(text);
  return 0;
}

int16_t clear_debug() {
  blank_line(debug_row);
  return 0;
}

int16_t show_debug(const char* text) {
  write_line(debug_row, text);
  return 0;
}

std::string path_message(const char* format, const char* path, unsigned long count) {
  char text[message_size];
  int fixed = snprintf(text, sizeof text, format, "", count);
  size_t room = fixed < static_cast<int>(message_size) - 1 ? message_size - 1 - fixed : 0;
  std::string shown = path;
  if (shown.size() > room) {
    constexpr const char* ellipsis = "...";
    size_t tail = room > strlen(ellipsis) ? room - strlen(ellipsis) : 0;
    shown = ellipsis + shown.substr(shown.size() - tail);
  }
  snprintf(text, sizeof text, format, shown.c_str(), count);
  return text;
}
