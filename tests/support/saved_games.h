// Large saved games made on the spot, for the unit tests and the terminal tests alike.
#ifndef TESSARY_TESTS_SAVED_GAMES_H
#define TESSARY_TESTS_SAVED_GAMES_H

#include <string>
#include <vector>

// n distinct words of four letters (n at most 26^4), in descending order, so that
// inserting them in turn puts each at the head of a sorted list.
inline std::vector<std::string> descending_words(int n) {
  std::vector<std::string> words;
  for (int i = n - 1; i >= 0; i--) {
    std::string word = "AAAA";
    for (int k = 3, v = i; k >= 0; k--, v /= 26)
      word[static_cast<size_t>(k)] = static_cast<char>('A' + v % 26);
    words.push_back(word);
  }
  return words;
}

// A saved game on the given letters with n distinct words in descending order, each
// found_every-th one marked found (the first among them), and the first and the last word
// given a second time at the end.
inline std::string large_saved_game(const std::string& letters, int n, int found_every) {
  std::string bytes = "4 4\r\n" + letters + "\r\n";
  std::vector<std::string> words = descending_words(n);
  for (size_t i = 0; i < words.size(); i++) {
    bytes += words[i] + (i % static_cast<size_t>(found_every) == 0 ? "\t1\r\n" : "\t0\r\n");
  }
  bytes += words.front() + "\t0\r\n" + words.back() + "\t0\r\n";
  return bytes;
}

#endif
