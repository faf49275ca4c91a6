// The Dictionary: loading a word file into fixed-size blocks, and looking words up.
#ifndef TESSARY_WORDS_DICTIONARY_H
#define TESSARY_WORDS_DICTIONARY_H

#include <cstdint>

// dict_lookup result flags.
constexpr int16_t lookup_word = 1;    // the letters are a whole stored word
constexpr int16_t lookup_prefix = 2;  // a longer stored word begins with the letters

// Loads the file at path in place of the current Dictionary, keeping the words that
// word_acceptable takes, and reports on the message line. The words are stored in
// ascending order whatever the file's order, so every block is in order and each block's
// words sort above the previous block's. path may be dict_path itself. Returns 0 when the
// file was read to its end, -1 on any failure; a file that cannot be opened (or is not a
// file or a pipe with a writer) leaves the Dictionary as it was.
int16_t load_dictionary(const char* path);

// Loads the file at path as load_dictionary does, naming it name in every message: the name
// as the player typed it, where path is what it means.
int16_t load_dictionary_named(const char* path, const char* name);

// Frees every block and leaves the Dictionary empty; returns 0.
int16_t free_dictionary();

// Returns 1 when the first length characters of text are ASCII letters and, while the
// length filter is on, length lies within the word-length limits; otherwise 0.
int16_t word_acceptable(const char* text, int16_t length);

// Returns the number of stored words.
uint32_t dict_word_count();

// Returns lookup_word and/or lookup_prefix for upper-case letters, 0 for neither.
int16_t dict_lookup(const char* letters);

#endif
