// The message and debug lines: each write blanks its line, then shows the new text inside
// the line, never on the frame around it.
#include "screen/messages.h"

#include <curses.h>

#include <cstdio>
#include <cstring>

#include "screen/utf8_width.h"
#include "screen/windows.h"
#include "tessary.h"

namespace {

constexpr const char* ellipsis = "...";

// Formats a message with one text and one count.
std::string format_message(const char* format, const char* text, unsigned long count) {
  int length = snprintf(nullptr, 0, format, text, count);
  std::string message(static_cast<size_t>(length) + 1, '\0');
  snprintf(message.data(), message.size(), format, text, count);
  message.resize(static_cast<size_t>(length));
  return message;
}

// Blanks one of the two lines.
void blank_line(int row) {
  blank_field(cmdwin, row, line_column, line_width);
  show_window(cmdwin);
}

// Blanks one of the two lines and writes as much of the text as fits it; a line end stops
// the text, so that it cannot erase the frame or reach the line below.
void write_line(int row, const char* text) {
  blank_line(row);
  size_t length = strcspn(text, "\n");
  waddnstr(cmdwin, text, static_cast<int>(text_fitting(text, length, line_width)));
  show_window(cmdwin);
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

std::string quoted_message(const char* format, const char* quoted, unsigned long count) {
  std::string fixed = format_message(format, "", count);
  int room = line_width - text_columns(fixed.c_str(), strcspn(fixed.c_str(), "\n"));
  std::string shown = quoted;
  if (text_columns(shown.c_str(), shown.size()) > room) {
    // Keep the start and the end of the text: the top of a path and its file name.
    int left = room > 3 ? room - static_cast<int>(strlen(ellipsis)) : 0;
    size_t head = text_fitting(shown.c_str(), shown.size(), left - left / 2);
    size_t tail = text_tail_fitting(shown.c_str() + head, shown.size() - head, left / 2);
    shown = shown.substr(0, head) + ellipsis + shown.substr(shown.size() - tail);
  }
  return format_message(format, shown.c_str(), count);
}
