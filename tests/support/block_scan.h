// Test support: the Dictionary lookup done the plain way, each block tried in order and the
// chosen block read from its first word, to judge the game's own lookup against.
#ifndef TESSARY_TESTS_BLOCK_SCAN_H
#define TESSARY_TESTS_BLOCK_SCAN_H

#include <cstdint>

// Returns 1 for a whole stored word, plus 2 when a longer word of the chosen block begins
// with the letters: the first block whose first word does not sort after the letters and
// whose last word does not sort before them, scanned from its first word.
int16_t block_scan_lookup(const char* letters);

#endif
