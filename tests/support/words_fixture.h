// Test support for the word-store tests: an invisible screen for the message line, a
// temporary directory for dictionary files, and ways to build and read back dictionaries.
#ifndef TESSARY_TESTS_WORDS_FIXTURE_H
#define TESSARY_TESTS_WORDS_FIXTURE_H

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "support/alloc_failure.h"
#include "support/offscreen.h"
#include "support/read_failure.h"
#include "tessary.h"
#include "words/dictionary.h"

// The word list bundled with the game, in the source tree.
inline const std::string bundled_words_path = std::string(TESSARY_SOURCE_DIR) + "/words";

// The lines of a file, without their line ends.
inline std::vector<std::string> file_lines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class WordsTest : public testing::Test {
 protected:
  void SetUp() override {
    reset_game_state();
    open_offscreen();
  }

  void TearDown() override {
    alloc_failure::disarm();
    read_failure::disarm();
    reset_game_state();
    close_offscreen();
  }

  // Writes a file of the given bytes in the test's directory; returns its path.
  std::string file(const std::string& name, const std::string& bytes) {
    return write_file(path(name), bytes);
  }

  // The path of a name in the test's directory.
  std::string path(const std::string& name) const { return directory_ + "/" + name; }

  // Writes the bytes as a dictionary file and loads it; returns load_dictionary's result.
  int16_t load(const std::string& bytes, const std::string& name = "dictionary.txt") {
    return load_dictionary(file(name, bytes).c_str());
  }

  TempDirectory temporary_;
  const std::string directory_ = temporary_.path();
};

// Whether /dev/full is still the device that refuses every write, so that a test writing
// to it cannot fill a plain file that stands in its place.
inline bool full_device_present() {
  struct stat status;
  return stat("/dev/full", &status) == 0 && S_ISCHR(status.st_mode);
}

// Every stored word, block by block, as the blocks' counts describe them.
inline std::vector<std::string> stored_words() {
  std::vector<std::string> words;
  for (int i = 0; i < dictionary.block_count; i++) {
    const char* word = dictionary.blocks[i].text;
    for (int w = 0; w < dictionary.blocks[i].word_count; w++) {
      words.emplace_back(word);
      word += strlen(word) + 1;
    }
  }
  return words;
}

// Whether the Dictionary keeps its promise of order: the words of every block ascend in
// byte order (duplicates side by side), each block's first word sorts no lower than the
// last word of the block before, every block after the first holds a word, last_word
// points at each block's last word and every byte after that word is zero.
inline testing::AssertionResult blocks_in_order() {
  const char* previous = nullptr;
  for (int b = 0; b < dictionary.block_count; b++) {
    const DictBlock& block = dictionary.blocks[b];
    if (b > 0 && block.word_count == 0) return testing::AssertionFailure() << "block " << b << " is empty";
    const char* word = block.text;
    for (int w = 0; w < block.word_count; w++) {
      if (previous != nullptr && strcmp(previous, word) > 0) {
        return testing::AssertionFailure()
               << "block " << b << ", word " << w << ": " << word << " after " << previous;
      }
      if (w + 1 == block.word_count && block.last_word != word) {
        return testing::AssertionFailure() << "block " << b << ": last_word is not its last word " << word;
      }
      previous = word;
      word += strlen(word) + 1;
    }
    for (const char* rest = word; rest < block.text + dict_block_size; rest++) {
      if (*rest != '\0') {
        return testing::AssertionFailure()
               << "block " << b << ": byte " << (rest - block.text) << " after the last word is not zero";
      }
    }
  }
  return testing::AssertionSuccess();
}

// One stored block as its bytes, its count and the offset of its last word.
struct StoredBlock {
  std::string text;
  int16_t word_count;
  long last_word;
  bool operator==(const StoredBlock&) const = default;
};

// Every block of the Dictionary, for comparing one load with another byte for byte.
inline std::vector<StoredBlock> stored_blocks() {
  std::vector<StoredBlock> blocks;
  for (int b = 0; b < dictionary.block_count; b++) {
    const DictBlock& block = dictionary.blocks[b];
    blocks.push_back(
        {std::string(block.text, dict_block_size), block.word_count, block.last_word - block.text});
  }
  return blocks;
}

// The first count words of the given length over A-Z in alphabetical order, from AA..A on.
inline std::vector<std::string> sequence_words(size_t count, size_t length) {
  std::vector<std::string> words;
  std::string word(length, 'A');
  for (size_t i = 0; i < count; i++) {
    words.push_back(word);
    for (size_t p = length; p-- > 0;) {
      if (word[p] != 'Z') {
        word[p]++;
        break;
      }
      word[p] = 'A';
    }
  }
  return words;
}

// The words in an order of their own that is the same on every run.
inline std::vector<std::string> shuffled(std::vector<std::string> words) {
  std::mt19937 generator(4242);
  std::shuffle(words.begin(), words.end(), generator);
  return words;
}

// The words as the lines of a dictionary file.
inline std::string lines_of(const std::vector<std::string>& words) {
  std::string text;
  for (const auto& word : words) text += word + "\n";
  return text;
}

#endif
