// Game start and the play loop.
#include "board/game.h"

#include <curses.h>

#include <cstdio>
#include <cstring>

#include "board/finder.h"
#include "board/letters.h"
#include "screen/keyboard.h"
#include "screen/line_editor.h"
#include "screen/messages.h"
#include "screen/windows.h"
#include "screen/word_columns.h"
#include "tessary.h"
#include "words/word_list.h"

namespace {

constexpr size_t word_size = 128;  // a typed word holds at most 127 characters

// Formats a message about one word and shows it, the word shortened to fit the line.
void show_word_message(const char* format, const char* word) {
  show_message(quoted_message(format, word).c_str());
}

}  // namespace

int16_t start_game(const char* letters) {
  free_game_lists();
  for (bool first_try = true;; first_try = false) {
    if (!first_try) {
      cbreak();
      noecho();
      show_prompt("No words found, try another ? ");
      int key = read_key(cmdwin);
      if (key != 'Y' && key != 'y') {
        show_message("Try different word lengths or new matrix");
        return -1;
      }
    }
    fill_board(letters, board_rows, board_cols);
    draw_board();
    find_all_words();
    // The finder's 16-bit result wraps past the most words the counters can show.
    if (found_word_count() > static_cast<uint32_t>(max_game_words)) {
      free_game_lists();
      show_message("This matrix has more than 32767 words, more than the game can count !!");
      return -1;
    }
    if (word_list != nullptr) break;
    if (letters != nullptr) {
      show_message("Try different word lengths or new matrix");
      return -1;
    }
  }
  game_in_progress = 1;
  return 0;
}

int16_t play_game() {
  game_in_progress = 1;
  int16_t total = list_count(word_list);
  int16_t found = list_count(player_list);
  show_counts(total, found);
  list_window_add("", 1);
  for (WordNode* node = player_list; node != nullptr; node = node->next) list_window_add(node->word, 0);
  for (;;) {
    char word[word_size];
    draw_word_entry();
    read_field(boardwin, word_entry_row, word_entry_column, word_entry_width, word, sizeof word);
    clear_message();
    upper_case_word(word);
    if (word[0] == '\0') continue;
    if (strcmp(word, "Q") == 0) break;
    if (list_contains(word, player_list)) {
      show_word_message("[%s] already in player's list !", word);
    } else if (list_contains(word, word_list)) {
      found++;
      player_list = list_insert(word, player_list);
      show_word_message("[%s] added to player's list !", word);
      show_counts(total, found);
      list_window_add(word, 0);
    } else {
      show_word_message("[%s] not in word list !", word);
    }
    if (found == total) {
      // The counters of the last word would otherwise wait for a redraw that play no
      // longer brings.
      show_window(boardwin);
      beep();
      beep();
      beep();
      char text[80];
      snprintf(text, sizeof text, "** Congratulations!  You found all [%d] words! **", total);
      show_message(text);
      game_in_progress = 0;
      break;
    }
  }
  return 0;
}
