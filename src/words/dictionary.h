// The Dictionary: loading a word file into fixed-size blocks, and looking words up.
#ifndef TESSARY_WORDS_DICTIONARY_H
#define TESSARY_WORDS_DICTIONARY_H

#include <cstddef>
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

// Returns lookup_word and/or lookup_prefix for upper-case letters, 0 for neither. Only the
// block that holds the first stored word not sorting before the letters is searched, so a
// whole word that ends its block is not seen as the start of the next block's words.
// Allocates nothing and copies nothing.
int16_t dict_lookup(const char* letters);

// A run of stored words in ascending order, possibly across blocks: from the word at first
// in block first_block up to end in block end_block, which is just past the zero byte of
// the run's last word (the start of a block's text when none of the run lies in it).
struct DictRange {
  int16_t first_block;
  int16_t end_block;
  const char* first;
  const char* end;
};

// Sets range to every stored word: the words that begin with no letters.
void dict_range_all(DictRange* range);

// Returns whether a range holds no word.
bool dict_range_empty(const DictRange* range);

// Narrows range, words that all begin with the same length letters, to the words of it whose
// next character is letter, in child (empty when there are none); returns lookup_word when
// one of them is exactly the longer letters, otherwise 0. Every block counts here, so for
// the longer letters it tells, as dict_lookup does, whether they are a whole word and whether
// any stored word begins with them; only its search is shorter.
int16_t dict_range_narrow(const DictRange* range, size_t length, char letter, DictRange* child);

#endif
