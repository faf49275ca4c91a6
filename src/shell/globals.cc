// The game's global state, defined once.
#include "tessary.h"

int16_t debug_flags = 0;
const char* preset_matrix = nullptr;
// Both limits stay within 2 to 9, with the minimum never above the maximum, whether set by
// TESSARYMIN and TESSARYMAX or by W.
int16_t min_word_len = 2;
int16_t max_word_len = 9;
int16_t length_filter = 1;
int16_t menu_enabled = 1;
// L sets it and C and G clear it; P, L, M and W refuse while it is set, and S, R and G need it.
int16_t game_in_progress = 0;
WordList word_list = nullptr;
WordList player_list = nullptr;
Dictionary dictionary = {nullptr, 0};
char* dict_path = nullptr;
const uint16_t dict_block_size = 16384;
Board board;

WINDOW* cmdwin = nullptr;
WINDOW* boardwin = nullptr;
WINDOW* listwin = nullptr;
WINDOW* menuwin = nullptr;
int16_t command_key_column = 0;
