// The line editor: the field shows the end of the text, and keys are taken one at a time
// so that a paste, a special key or a change of size never ends the line.
#include "screen/line_editor.h"

#include <cstring>
#include <string>

#include "screen/keyboard.h"
#include "screen/utf8_width.h"
#include "screen/windows.h"

namespace {

constexpr int control_h = 8;
constexpr int control_u = 21;
constexpr int delete_key = 127;

// Whether a key erases the character before the cursor.
bool is_erase_key(int byte) {
  return byte >= 0 && (byte == delete_key || byte == control_h || byte == erasechar());
}

// Whether a key erases the whole line.
bool is_kill_key(int byte) { return byte >= 0 && (byte == control_u || byte == killchar()); }

// Whether a key ends a line.
bool is_line_end(int byte) { return byte == '\n' || byte == '\r'; }

// Whether a character is a control character: C0, Delete, or C1 written in UTF-8.
bool is_control(const Key& key) {
  auto first = static_cast<unsigned char>(key.text[0]);
  if (key.length == 1) return first < ' ' || first == delete_key;
  return first == 0xC2 && static_cast<unsigned char>(key.text[1]) < 0xA0;
}

}  // namespace

void read_field(WINDOW* window, int row, int column, int width, char* buffer, size_t size) {
  std::string text;
  bool paste_ended_line = false;  // the paste reached a line end: the rest of it is dropped
  bool paste_dropped = false;     // some of the paste was dropped, which a beep tells at its end
  // Single keys, not echoed: the field shows the text itself, and Ctrl-C stays a signal.
  cbreak();
  noecho();
  for (;;) {
    // The field shows the end of the text, leaving a column for the cursor.
    size_t start = text.size() - text_tail_fitting(text.c_str(), text.size(), width - 1);
    blank_field(window, row, column, width);
    waddstr(window, text.c_str() + start);
    show_window(window);

    Key key = read_any_key(window);
    int byte = key_byte(key);
    if (key.kind == key_paste_start) {
      paste_ended_line = false;
      paste_dropped = false;
      continue;
    }
    if (key.kind == key_paste_end) {
      if (paste_dropped) beep();
      continue;
    }
    if (key.kind != key_character) continue;  // a special key means nothing here
    if (key.pasted) {
      // Pasted text is text: a line end ends what is taken, never the line itself, and a
      // control character is no editing key.
      if (is_line_end(byte)) {
        paste_ended_line = true;
      } else if (paste_ended_line || text.size() + key.length > size - 1) {
        paste_dropped = true;
      } else if (!is_control(key)) {
        text.append(key.text, key.length);
      }
      continue;
    }
    if (is_line_end(byte)) break;
    if (is_erase_key(byte)) {
      text.resize(last_character_start(text.data(), text.size()));
    } else if (is_kill_key(byte)) {
      text.clear();
    } else if (!is_control(key)) {
      // The line is full: a character that does not fit whole is not taken at all.
      if (text.size() + key.length > size - 1) {
        beep();
        continue;
      }
      text.append(key.text, key.length);
    }
    // Every other control character means nothing here.
  }
  memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = '\0';
}
