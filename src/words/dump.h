// Diagnostic dumps of the word stores, one upper-case word per line.
#ifndef TESSARY_WORDS_DUMP_H
#define TESSARY_WORDS_DUMP_H

#include <cstdint>

#include "tessary.h"

// Writes every Dictionary word, in stored order, to the file at path, replacing it.
// Returns 0, or -1 when path is null, the file cannot be opened or writing failed.
int16_t dump_dictionary(const char* path);

// Writes every word of a list, in list order, to the file at path, replacing it.
// Returns 0, or -1 when path is null, the file cannot be opened or writing failed.
int16_t dump_word_list(const char* path, WordList list);

#endif
