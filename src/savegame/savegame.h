// The saved-game file: "4 4", the 16 letters, then each word of the game with a tab and
// 1 when the player has found it, else 0; every line ends in carriage return, line feed.
#ifndef TESSARY_SAVEGAME_SAVEGAME_H
#define TESSARY_SAVEGAME_SAVEGAME_H

#include <cstdint>

// Writes the Board and word_list, marked from player_list, to the file at path, following
// symbolic links. Whatever a plain write would refuse (a file the player may not write, a
// pipe without a reader, a socket, a directory) is refused and left untouched. A new file,
// or one the player owns under one name, is replaced by a complete synced file renamed into
// place; a file the rename would change (another user's, one of several names, or one in a
// directory that refuses the rename) is written over in place; a device or a pipe with a
// reader is written as it is. Returns 0, or -1 after showing why.
int16_t save_game_file(const char* path);

// Reads a saved game into the Board, word_list and player_list and sets game_in_progress.
// Both lists are emptied first, so a failed load leaves no words; a file of more words than
// the 16-bit counters can count is refused. Returns 0, or -1 after showing why.
int16_t load_game_file(const char* path);

#endif
