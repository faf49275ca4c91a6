// Shared records and the game's global state, declared once for every subsystem.
#ifndef TESSARY_H
#define TESSARY_H

#include <cstdint>

typedef struct _win_st WINDOW;  // curses' window record, so this header needs no curses include

// --- Board ------------------------------------------------------------------

constexpr int board_rows = 4;
constexpr int board_cols = 4;
constexpr int board_cells = board_rows * board_cols;

// One square of the matrix.
struct Cell {
  // Neighbour slots, in the order the links are stored.
  enum Slot : int {
    left = 0,
    right = 1,
    up = 2,
    down = 3,
    down_left = 4,
    up_left = 5,
    down_right = 6,
    up_right = 7,
  };

  char letter;          // shown letter; a blank when the square is empty
  uint8_t visited;      // 1 while the square lies on the word finder's path
  Cell* neighbours[8];  // adjacent squares by Slot; null off the Board
};

typedef Cell Board[board_rows][board_cols];

// --- Dictionary --------------------------------------------------------------

// One fixed-size block of stored words, each followed by a zero byte.
struct DictBlock {
  char* text;          // dict_block_size bytes, zero-filled when begun
  char* last_word;     // first character of the block's last word
  int16_t word_count;  // words stored in the block
};

// Every accepted word of the dictionary file, in ascending order.
struct Dictionary {
  DictBlock* blocks;    // block_count records; null before the first block and after a free
  int16_t block_count;  // records in use
};

// --- Word lists --------------------------------------------------------------

// One word of a sorted, duplicate-free list.
struct WordNode {
  char* word;      // the node's own copy
  WordNode* next;  // null at the end of the list
};

typedef WordNode* WordList;  // the head; null is the empty list

// --- Global state, one instance each for the whole run -----------------------

extern int16_t debug_flags;        // from TESSARYDEBUG; 0 is off
extern const char* preset_matrix;  // 16 letters for every game, or null for random ones
extern int16_t min_word_len;       // shortest word the dictionary keeps
extern int16_t max_word_len;       // longest word the dictionary keeps
extern int16_t length_filter;      // 1: the dictionary loader applies the two limits
extern int16_t menu_enabled;       // 1: the pop-up menu reads every command key
extern int16_t game_in_progress;   // 1: the Board and word_list belong to a live game
extern WordList word_list;         // every answer of the current game
extern WordList player_list;       // the answers the player has found
extern Dictionary dictionary;      // the loaded words
extern char* dict_path;            // the dictionary's own copy of the last loaded path
extern const uint16_t dict_block_size;
extern Board board;

extern WINDOW* cmdwin;              // title, prompt, message and debug lines
extern WINDOW* boardwin;            // letters and status panel
extern WINDOW* listwin;             // word columns
extern WINDOW* menuwin;             // the pop-up menu while it is shown, else null
extern int16_t command_key_column;  // where the command key is read in cmdwin

#endif
