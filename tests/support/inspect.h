// Test support: the game's state read back as plain values, and lists made from them.
#ifndef TESSARY_TESTS_INSPECT_H
#define TESSARY_TESTS_INSPECT_H

#include <string>
#include <vector>

#include "tessary.h"

// A list made by inserting the words in the order given.
WordList list_of(const std::vector<std::string>& words);

// The words of a list from its head.
std::vector<std::string> words_of(WordList list);

// The Board's 16 letters in row-major order.
std::string board_letters();

// The number of file descriptors this process has open, or -1 when it cannot be told.
int open_descriptors();

#endif
