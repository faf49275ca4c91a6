// Dumps: a text file of "%s\n" lines, nothing else.
#include "words/dump.h"

#include <cstdio>
#include <cstring>

#include "words/text_file.h"

namespace {

// Creates or empties the file at path and writes, as one line each, the words that
// for_each_word hands to its writer, stopping at the first write error. Returns 0 or -1.
template <typename ForEachWord>
int16_t dump_words(const char* path, ForEachWord for_each_word) {
  if (path == nullptr) return -1;
  FILE* file = fopen(path, "wb");
  if (file == nullptr) return -1;
  bool failed = false;
  for_each_word([&](const char* word) {
    if (!failed) failed = text_write(file, word) != 0 || text_write(file, "\n") != 0;
    return !failed;
  });
  if (text_close_write(file) != 0) failed = true;
  return failed ? -1 : 0;
}

}  // namespace

int16_t dump_dictionary(const char* path) {
  return dump_words(path, [](auto write) {
    for (int i = 0; i < dictionary.block_count; i++) {
      const char* word = dictionary.blocks[i].text;
      for (int w = 0; w < dictionary.blocks[i].word_count; w++) {
        if (!write(word)) return;
        word += strlen(word) + 1;
      }
    }
  });
}

int16_t dump_word_list(const char* path, WordList list) {
  return dump_words(path, [list](auto write) {
    for (WordNode* node = list; node != nullptr; node = node->next) {
      if (!write(node->word)) return;
    }
  });
}
