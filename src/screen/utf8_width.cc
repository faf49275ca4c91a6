// Widths as curses shows text in the game's locale: a control character as ^X, a byte it
// cannot show as a character in up to four columns.
#include "screen/utf8_width.h"

#include <cstdlib>
#include <cwchar>

namespace {

// Whether a byte continues a UTF-8 character rather than beginning one.
bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Returns how many bytes the character at text takes (at least 1, at most length) and
// stores how many columns curses shows it in.
size_t next_character(const char* text, size_t length, int* columns) {
  auto c = static_cast<unsigned char>(text[0]);
  if (c == '\t') {
    *columns = 8;
    return 1;
  }
  if (c < 0x80) {
    *columns = (c < ' ' || c == 0x7F) ? 2 : 1;
    return 1;
  }
  if (MB_CUR_MAX > 1) {
    mbstate_t state = {};
    wchar_t wide = 0;
    size_t used = mbrtowc(&wide, text, length, &state);
    if (used != static_cast<size_t>(-1) && used != static_cast<size_t>(-2) && used != 0) {
      int width = wcwidth(wide);
      *columns = width < 0 ? 2 : width;
      return used;
    }
  }
  *columns = 4;
  return 1;
}

}  // namespace

int text_columns(const char* text, size_t length) {
  int columns = 0;
  for (size_t used = 0; used < length;) {
    int width = 0;
    used += next_character(text + used, length - used, &width);
    columns += width;
  }
  return columns;
}

size_t text_fitting(const char* text, size_t length, int columns) {
  size_t used = 0;
  while (used < length) {
    int width = 0;
    size_t step = next_character(text + used, length - used, &width);
    if (width > columns) break;
    columns -= width;
    used += step;
  }
  return used;
}

size_t text_tail_fitting(const char* text, size_t length, int columns) {
  int total = text_columns(text, length);
  size_t start = 0;
  while (start < length && total > columns) {
    int width = 0;
    start += next_character(text + start, length - start, &width);
    total -= width;
  }
  return length - start;
}

size_t utf8_character_length(unsigned char first) {
  if (first >= 0xF0) return 4;
  if (first >= 0xE0) return 3;
  if (first >= 0xC0) return 2;
  return 1;
}

size_t last_character_start(const char* text, size_t length) {
  size_t start = length;
  while (start > 0 && is_continuation(static_cast<unsigned char>(text[start - 1]))) start--;
  return start > 0 ? start - 1 : 0;
}
