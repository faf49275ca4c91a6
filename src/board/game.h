// Starting a game and the play loop.
#ifndef TESSARY_BOARD_GAME_H
#define TESSARY_BOARD_GAME_H

#include <cstdint>

// Sets up a new game on the typed letters, or on the preset or random ones when letters is
// null, offering another random or preset matrix while one holds no word. Returns 0 with
// a game in progress, or -1 when the player declined, the typed letters hold no word, or
// the matrix holds more words than the counters can count (then both lists are empty).
int16_t start_game(const char* letters);

// Plays the current game: reads words until the player types Q or has found them all.
// Returns 0.
int16_t play_game();

#endif
