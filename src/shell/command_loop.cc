// One command key per pass, through the menu or at the command prompt.
#include "shell/command_loop.h"

#include <curses.h>

#include <cstdio>
#include <cstring>

#include "screen/keyboard.h"
#include "screen/messages.h"
#include "screen/windows.h"
#include "shell/commands.h"
#include "tessary.h"
#include "words/dump.h"

namespace {

constexpr const char* menu_lines[] = {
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
    nullptr,
};

constexpr int menu_first_row = 2;
constexpr int menu_text_column = 10;

// Shows the key just read, as a character and as its code; a control character shows in
// caret form (^J), so that it cannot move the text off its line.
void show_key_trace(int key) {
  char text[32];
  if (key >= ' ' && key < 0x7F) {
    snprintf(text, sizeof text, "KEY=[%c][%d]", key, key);
  } else {
    snprintf(text, sizeof text, "KEY=[%s][%d]", keyname(key), key);
  }
  show_message(text);
}

// Whether the screen the game started on has room for the menu below the message line.
bool menu_fits() { return list_window_top + getmaxy(listwin) >= menu_top + menu_height; }

}  // namespace

int show_menu() {
  menuwin = new_window(menu_height, menu_width);
  frame_window(menuwin);
  noecho();
  cbreak();
  int row = menu_first_row;
  for (const char* const* line = menu_lines; *line != nullptr; line++, row++) {
    wmove(menuwin, row, menu_text_column);
    waddstr(menuwin, *line);
  }
  show_window(menuwin);
  int key;
  do {
    key = read_key(cmdwin);
  } while (!is_plain_key(key) || key == 0 || strchr(menu_keys, key) == nullptr);
  // Blanks the menu's own rectangle: a clear would send the whole screen again.
  werase(menuwin);
  show_window(menuwin);
  delwin(menuwin);
  menuwin = nullptr;
  return key;
}

int command_loop() {
  for (;;) {
    noecho();
    cbreak();
    int key;
    // A screen too short for the menu when the game started reads the key at the prompt
    // instead of drawing the menu off its bottom edge.
    if (menu_enabled && menu_fits()) {
      key = show_menu();
      touchwin(cmdwin);
      show_window(cmdwin);
      touchwin(boardwin);
      show_window(boardwin);
      touchwin(listwin);
      show_window(listwin);
    } else {
      wmove(cmdwin, 1, command_key_column);
      show_window(cmdwin);
      key = read_key(cmdwin);
      // A special key means nothing here: no command, and nothing on the screen changes.
      if (!is_plain_key(key)) continue;
    }
    clear_message();
    if (debug_flags != 0) show_key_trace(key);
    switch (key) {
      case 'Q':
      case 'q':
        return 0;
      case 'P':
      case 'p':
        play_command();
        break;
      case 'R':
      case 'r':
        resume_command();
        break;
      case 'V':
      case 'v':
        menu_enabled = menu_enabled ? 0 : 1;
        break;
      case 'C':
      case 'c':
        cancel_command();
        break;
      case 'L':
      case 'l':
        load_command();
        break;
      case 'S':
      case 's':
        save_command();
        break;
      case 'M':
      case 'm':
        matrix_command();
        break;
      case 'G':
      case 'g':
        give_up_command();
        break;
      case 'D':
      case 'd':
        dictionary_command();
        break;
      case 'W':
      case 'w':
        word_lengths_command();
        break;
      case '?':
        menu_enabled = 1;
        break;
      case '1':
        if (debug_flags != 0) dump_dictionary("dict.wds");
        break;
      case '2':
        if (debug_flags != 0) dump_word_list("valid.wds", word_list);
        break;
      case '3':
        if (debug_flags != 0) dump_word_list("user.wds", player_list);
        break;
      default:
        break;  // keys without a command are ignored
    }
  }
}
