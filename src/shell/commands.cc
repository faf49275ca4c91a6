// The game commands and the game-state machine: game_in_progress decides what each may do.
#include "shell/commands.h"

#include <curses.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "board/board.h"
#include "board/game.h"
#include "board/letters.h"
#include "savegame/savegame.h"
#include "screen/keyboard.h"
#include "screen/line_editor.h"
#include "screen/messages.h"
#include "screen/utf8_width.h"
#include "screen/windows.h"
#include "screen/word_columns.h"
#include "tessary.h"
#include "words/dictionary.h"
#include "words/word_list.h"

namespace {

constexpr size_t input_size = 256;  // a typed line holds at most 255 characters
constexpr const char* game_running = "Game already in progress !!  Cancel first.";

// Reads one line typed after a prompt on the message line, shown as it is typed in the
// rest of the line, into a buffer of size bytes.
void read_input(const char* prompt, char* buffer, size_t size) {
  show_prompt(prompt);
  int prompt_columns = text_columns(prompt, strlen(prompt));
  read_field(cmdwin, message_row, line_column + prompt_columns, line_width - prompt_columns, buffer, size);
}

// Reads a word-length limit typed after a prompt; returns 0 with the number, or -1 after
// showing the message for no number or for a number outside 2 to 9.
int read_length_limit(const char* prompt, char* buffer, size_t size, const char* no_number,
                      const char* out_of_range, int* length) {
  read_input(prompt, buffer, size);
  if (sscanf(buffer, "%d", length) != 1) {
    show_message(no_number);
    return -1;
  }
  if (*length < 2 || *length > 9) {
    show_message(out_of_range);
    return -1;
  }
  return 0;
}

}  // namespace

std::string expand_home(const char* name) {
  if (name[0] != '~' || (name[1] != '\0' && name[1] != '/')) return name;
  const char* home = getenv("HOME");
  // Without a home to go to, the name means what it says, as it does to a shell.
  if (home == nullptr || home[0] == '\0') return name;
  return std::string(home) + (name + 1);
}

int16_t cancel_command() {
  game_in_progress = 0;
  free_game_lists();
  clear_board_letters();
  draw_board();
  show_counts(0, 0);
  show_window(boardwin);
  list_window_add("", 1);
  show_debug("");
  return 0;
}

int16_t save_command() {
  if (!game_in_progress) {
    show_message("No game to save !!");
    return 0;
  }
  char name[input_size];
  read_input("Enter filename: ", name, sizeof name);
  // Any failure but a damaged file left the file as it was. Messages name the file as typed.
  int16_t saved = save_game_file(expand_home(name).c_str());
  if (saved == save_damaged_file) {
    show_message(quoted_message(save_damaged_message, name).c_str());
  } else if (saved < 0) {
    show_message(quoted_message("Couldn't save game to file [%s]\n", name).c_str());
  }
  return 0;
}

int16_t load_command() {
  if (game_in_progress) {
    show_message(game_running);
    return 0;
  }
  char name[input_size];
  read_input("Enter filename: ", name, sizeof name);
  if (load_game_file(expand_home(name).c_str()) < 0) {
    show_message(quoted_message("Couldn't load file [%s]\n", name).c_str());
    return 0;
  }
  game_in_progress = 1;
  draw_board();
  return 0;
}

int16_t resume_command() {
  if (game_in_progress) {
    play_game();
  } else {
    show_message("No game in progress to resume !!");
  }
  return 0;
}

int16_t play_command() {
  if (game_in_progress) {
    show_message(game_running);
    return 0;
  }
  if (start_game(nullptr) < 0) return -1;
  play_game();
  return 0;
}

int16_t matrix_command() {
  if (game_in_progress) {
    show_message(game_running);
    return 0;
  }
  char text[input_size] = {};
  read_input("Matrix (ie: abcdefghijklmnop): ", text, sizeof text);
  if (strlen(text) != board_cells || fill_board(text, board_rows, board_cols) < 0) {
    show_message("Must enter 16 matrix letters !!");
    return -1;
  }
  draw_board();
  if (start_game(text) == 0) play_game();
  return 0;
}

int16_t give_up_command() {
  if (!game_in_progress) {
    show_message("You must be playing a game to give up !");
    return -1;
  }
  show_prompt("Are you sure you want to give up (YN) ? ");
  int key = read_key(cmdwin);
  if (key != 'Y' && key != 'y') {
    show_message("Answer Y, y, N, or n !");
    return -1;
  }
  show_message("OK, The words from the matrix are:");
  show_word_list(word_list);
  clear_message();
  game_in_progress = 0;
  return 0;
}

int16_t dictionary_command() {
  char name[input_size];
  read_input("Enter filename: ", name, sizeof name);
  // The Dictionary keeps the path it opened, for W to read again; messages name it as typed.
  load_dictionary_named(expand_home(name).c_str(), name);
  return 0;
}

int16_t word_lengths_command() {
  if (game_in_progress) {
    show_message("Cannot change word length with game in progress.");
    return -1;
  }
  char buffer[input_size];
  int minimum = 0;
  int maximum = 0;
  if (read_length_limit("Enter MINIMUM word length (range=2-9): ", buffer, sizeof buffer,
                        "ERROR: Illegal minimum length given!!",
                        "ERROR: Minimum length out of range [2-9] !!", &minimum) < 0) {
    return -1;
  }
  if (read_length_limit("Enter MAXIMUM word length (range=2-9): ", buffer, sizeof buffer,
                        "ERROR: Illegal maximum length given!!",
                        "ERROR: Maximum length out of range [2-9] !!", &maximum) < 0) {
    return -1;
  }
  if (minimum > maximum) {
    show_message("ERROR: Minimum word length is greater than maximum word length !!");
    return -1;
  }
  min_word_len = static_cast<int16_t>(minimum);
  max_word_len = static_cast<int16_t>(maximum);
  show_limits();
  load_dictionary(dict_path);
  return 0;
}
