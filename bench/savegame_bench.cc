// What a save costs now that it reaches the disk before it returns, on the file system of
// TMPDIR (else /tmp): the three-word game replaced beside its target and written in place,
// and the largest game the counters allow; and loading that game with its words in
// descending order (each insert at the head) and in ascending order (each after the word
// before it), which should cost about the same.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "board/board.h"
#include "savegame/savegame.h"
#include "support/files.h"
#include "support/saved_games.h"
#include "tessary.h"
#include "words/word_list.h"

namespace {

constexpr const char* letters = "CATSODOGXXXXXXXX";
constexpr int largest_game = 32767;

// A private directory for the benchmark's files, removed at exit.
const TempDirectory& scratch_directory() {
  static TempDirectory directory;
  return directory;
}

// Puts a game of the given words, every tenth found, on the Board and in both lists.
void set_game(const std::vector<std::string>& words) {
  free_game_lists();
  set_board_letters(letters, board_rows, board_cols);
  for (size_t i = 0; i < words.size(); i++) {
    word_list = list_insert(words[i].c_str(), word_list);
    if (i % 10 == 0) player_list = list_insert(words[i].c_str(), player_list);
  }
  game_in_progress = 1;
}

// Saves the game over the same file again and again.
void save_repeatedly(benchmark::State& state, const std::string& file) {
  for (auto _ : state) {
    if (save_game_file(file.c_str()) != 0) {
      state.SkipWithError("the save failed");
      break;
    }
  }
}

void BM_SaveThreeWordsBesideAndRename(benchmark::State& state) {
  set_game({"GOD", "DOG", "CAT"});
  save_repeatedly(state, scratch_directory().file("three.sav"));
}
BENCHMARK(BM_SaveThreeWordsBesideAndRename)->Unit(benchmark::kMillisecond);

void BM_SaveThreeWordsInPlace(benchmark::State& state) {
  set_game({"GOD", "DOG", "CAT"});
  std::string file = scratch_directory().file("linked.sav");
  save_game_file(file.c_str());
  // A second name keeps the file as it is, so every save goes over it in place.
  std::error_code made_before;  // each run of the benchmark comes here again
  std::filesystem::create_hard_link(file, scratch_directory().file("second-name.sav"), made_before);
  save_repeatedly(state, file);
}
BENCHMARK(BM_SaveThreeWordsInPlace)->Unit(benchmark::kMillisecond);

void BM_SaveLargestGame(benchmark::State& state) {
  set_game(descending_words(largest_game));
  save_repeatedly(state, scratch_directory().file("largest.sav"));
}
BENCHMARK(BM_SaveLargestGame)->Unit(benchmark::kMillisecond);

// Loads a saved game of the largest size, its words in the given order.
void load_largest(benchmark::State& state, bool descending) {
  std::string bytes = large_saved_game(letters, largest_game, 10);
  if (!descending) {
    // The same lines after line 2, last first.
    size_t body = bytes.find('\n', bytes.find('\n') + 1) + 1;
    std::vector<std::string> lines;
    for (size_t at = body; at < bytes.size();) {
      size_t end = bytes.find('\n', at) + 1;
      lines.push_back(bytes.substr(at, end - at));
      at = end;
    }
    bytes.resize(body);
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) bytes += *line;
  }
  std::string file = scratch_directory().file(descending ? "descending.sav" : "ascending.sav");
  std::ofstream(file, std::ios::binary) << bytes;
  for (auto _ : state) {
    if (load_game_file(file.c_str()) != 0 || list_count(word_list) != largest_game) {
      state.SkipWithError("the load failed");
      break;
    }
  }
}

void BM_LoadLargestGameDescending(benchmark::State& state) { load_largest(state, true); }
BENCHMARK(BM_LoadLargestGameDescending)->Unit(benchmark::kMillisecond);

void BM_LoadLargestGameAscending(benchmark::State& state) { load_largest(state, false); }
BENCHMARK(BM_LoadLargestGameAscending)->Unit(benchmark::kMillisecond);

}  // namespace
