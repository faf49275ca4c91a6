// The saved-game file: "4 4", the 16 letters, then each word of the game with a tab and
// 1 when the player has found it, else 0; every line ends in carriage return, line feed.
#ifndef TESSARY_SAVEGAME_SAVEGAME_H
#define TESSARY_SAVEGAME_SAVEGAME_H

#include <cstdint>

// What save_game_file returns when a save in place failed and the old bytes could not be
// put back either: the file holds neither game whole.
constexpr int16_t save_damaged_file = -2;

// What a save that damaged its file says, with the file's name.
constexpr char save_damaged_message[] = "Couldn't save game to file [%s]: the file is damaged";

// Writes the Board and word_list, marked from player_list, to the file at path, opened as
// a shell's redirection opens it (the system follows the links), so whatever a plain write
// would refuse is refused and left untouched, and a name that leads nowhere is made. A
// regular file the player owns under one name, or one the save has just made, is replaced
// by a complete synced file renamed into place that carries its owner, permissions and
// extended attributes; one the rename would change (another user's, one of several names,
// attributes that cannot be copied, an append-only directory or one that refuses the
// rename) is written over in place, its overwritten bytes kept and put back if the save
// fails; a device or a pipe with a reader is written as it is. The signals that end the
// game wait while a regular file is written. Returns 0; -1 after showing why, with the
// file as it was; or save_damaged_file.
int16_t save_game_file(const char* path);

// Reads a saved game into the Board, word_list and player_list and sets game_in_progress.
// Both lists are emptied first, so a failed load leaves no words; a file of more words than
// the 16-bit counters can count, or one that cannot be read to its end, is refused. Returns 0, or -1 after
// showing why.
int16_t load_game_file(const char* path);

#endif
