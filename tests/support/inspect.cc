// The game's state read back as plain values, and lists made from them, for tests and fuzz
// targets.
#include "support/inspect.h"

#include <dirent.h>

#include "words/word_list.h"

WordList list_of(const std::vector<std::string>& words) {
  WordList head = nullptr;
  for (const auto& word : words) head = list_insert(word.c_str(), head);
  return head;
}

std::vector<std::string> words_of(WordList list) {
  std::vector<std::string> words;
  for (WordNode* node = list; node != nullptr; node = node->next) words.emplace_back(node->word);
  return words;
}

std::string board_letters() {
  std::string letters;
  for (int r = 0; r < board_rows; r++) {
    for (int c = 0; c < board_cols; c++) letters += board[r][c].letter;
  }
  return letters;
}

int open_descriptors() {
  int count = 0;
  DIR* directory = opendir("/proc/self/fd");
  if (directory == nullptr) return -1;
  while (readdir(directory) != nullptr) count++;
  closedir(directory);
  return count;
}
