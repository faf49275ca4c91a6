// Loading the bundled words and a list of a million, each sorted and shuffled, next to a loop that only reads
// the same file line by line, and dict_lookup over a fixed mix of words, prefixes and misses.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tessary.h"
#include "words/dictionary.h"
#include "words/text_file.h"

namespace {

const std::string words_path = std::string(TESSARY_SOURCE_DIR) + "/words";

// Loads a file over and over. Without a screen the loader's messages go nowhere.
void load_repeatedly(benchmark::State& state, const std::string& path) {
  for (auto _ : state) {
    if (load_dictionary(path.c_str()) != 0) {
      state.SkipWithError("cannot load the words");
      break;
    }
  }
  state.counters["words"] = static_cast<double>(dict_word_count());
  free_dictionary();
}

// Writes words to a new temporary file, one a line; returns its path, or "" when it cannot.
std::string write_words(const std::vector<std::string>& words) {
  char path[] = "/tmp/tessary-words-XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) return "";
  close(fd);
  std::ofstream out(path, std::ios::binary);
  for (const std::string& word : words) out << word << '\n';
  return path;
}

// The bundled words.
std::vector<std::string> bundled_words() {
  std::ifstream in(words_path);
  std::vector<std::string> words;
  for (std::string line; std::getline(in, line);) words.push_back(line);
  return words;
}

// A million different words of 2 to 9 letters, in ascending order, the same every run.
std::vector<std::string> million_words() {
  std::mt19937 random(20261213);
  std::vector<std::string> words;
  while (words.size() < 1'000'000) {
    std::string word(2 + random() % 8, 'a');
    for (char& c : word) c = static_cast<char>('a' + random() % 26);
    words.push_back(word);
    if (words.size() == 1'000'000) {
      std::sort(words.begin(), words.end());
      words.erase(std::unique(words.begin(), words.end()), words.end());
    }
  }
  return words;
}

// Loads the words over and over, as given (range(0) 0) or shuffled (1); the loader sorts
// shuffled words and packs them again.
void load_words(benchmark::State& state, std::vector<std::string> words) {
  if (state.range(0) != 0) std::shuffle(words.begin(), words.end(), std::mt19937(20260101));
  std::string path = write_words(words);
  if (path.empty()) {
    state.SkipWithError("cannot make a temporary file");
    return;
  }
  load_repeatedly(state, path);
  unlink(path.c_str());
}

// The whole loader on the bundled words, sorted as shipped and shuffled.
void LoadBundledWords(benchmark::State& state) { load_words(state, bundled_words()); }
BENCHMARK(LoadBundledWords)->ArgName("shuffled")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same for a list of a million words.
void LoadMillionWords(benchmark::State& state) {
  static const std::vector<std::string> words = million_words();
  load_words(state, words);
}
BENCHMARK(LoadMillionWords)->ArgName("shuffled")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The floor: reading the same lines with fgets into a 256-byte buffer, nothing else.
void ReadLinesWithFgets(benchmark::State& state) {
  unsigned long lines = 0;
  for (auto _ : state) {
    FILE* file = fopen(words_path.c_str(), "r");
    if (file == nullptr) {
      state.SkipWithError("cannot open the bundled words");
      break;
    }
    char line[256];
    lines = 0;
    while (fgets(line, sizeof line, file) != nullptr) lines++;
    benchmark::DoNotOptimize(lines);
    fclose(file);
  }
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(ReadLinesWithFgets)->Unit(benchmark::kMillisecond);

// The loader's own line reader alone, which drops carriage returns and stops at byte 26.
void ReadLinesAsText(benchmark::State& state) {
  unsigned long lines = 0;
  for (auto _ : state) {
    TextReader reader;
    if (text_open_read(&reader, words_path.c_str()) != 0) {
      state.SkipWithError("cannot open the bundled words");
      break;
    }
    char line[256];
    lines = 0;
    while (text_read_line(&reader, line, sizeof line) >= 0) lines++;
    benchmark::DoNotOptimize(lines);
    text_close_read(&reader);
  }
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(ReadLinesAsText)->Unit(benchmark::kMillisecond);

// Whole words, prefixes and misses from all over the alphabet, as the word finder asks them.
const std::vector<const char*> lookup_letters = {
    // whole words
    "CAT", "DOG", "HOUSE", "QUIET", "ZEBRA", "ABACUS", "STONE", "TRAIN", "MOTHER", "WORD",
    // prefixes
    "A", "CA", "STO", "TRA", "MOT", "QU", "ZE", "PRE", "UN", "RE",
    // misses
    "QX", "ZZZ", "XQ", "AAAAA", "BCD", "TTT", "JQ", "VVV", "KZ", "WXY"};

void LookupMixedLetters(benchmark::State& state) {
  if (load_dictionary(words_path.c_str()) != 0) {
    state.SkipWithError("cannot load the bundled words");
    return;
  }
  for (auto _ : state) {
    for (const char* letters : lookup_letters) benchmark::DoNotOptimize(dict_lookup(letters));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * lookup_letters.size()));
  free_dictionary();
}
BENCHMARK(LookupMixedLetters)->Unit(benchmark::kMicrosecond);

}  // namespace
