// Choosing the 16 letters of a matrix: typed, preset or random with a vowel bias.
#ifndef TESSARY_BOARD_LETTERS_H
#define TESSARY_BOARD_LETTERS_H

#include <cstdint>

// The letters' own pseudo-random generator: a linear congruential generator with 15-bit
// results, kept apart from the C library's, whose range differs.
namespace lcg {

constexpr int rand_max = 32767;

// Sets the generator's state to a 16-bit seed.
void srand(uint16_t seed);

// Advances the state and returns its bits 16 to 30, 0 to 32767.
int rand();

}  // namespace lcg

// Puts rows * cols letters on the Board: the typed letters when given, else the preset
// matrix, else random letters. Returns 0, or -1 when typed letters are shorter than
// rows * cols or hold a character that is not a letter (the Board is then unchanged).
int16_t fill_board(const char* letters, int rows, int cols);

// Seeds the random letters, so that the sequence of letters is the same on every run; the
// first random letter seeds from the clock when nothing seeded before it.
void seed_random_letters(uint16_t seed);

// Returns one random upper-case letter; a quarter of the letters are drawn only from the
// vowels and a quarter only from the consonants.
char random_letter();

// Returns 1 for the upper-case vowels A, E, I, O and U, otherwise 0.
int16_t is_vowel(char c);

#endif
