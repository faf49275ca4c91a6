// The saved-game file: "4 4", the 16 letters, then each word of the game with a tab and
// 1 when the player has found it, else 0; every line ends in carriage return, line feed.
#ifndef TESSARY_SAVEGAME_SAVEGAME_H
#define TESSARY_SAVEGAME_SAVEGAME_H

#include <cstdint>

// Writes the Board and word_list, marked from player_list, to the file at path. A regular
// file is replaced only once the new one is complete. Returns 0, or -1 after showing why.
int16_t save_game_file(const char* path);

// Reads a saved game into the Board, word_list and player_list and sets game_in_progress.
// Both lists are emptied first, so a failed load leaves no words. Returns 0, or -1 after
// showing why.
int16_t load_game_file(const char* path);

#endif
