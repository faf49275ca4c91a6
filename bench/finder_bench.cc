// The word finder's time per matrix with the bundled dictionary: each of the 12 presets, and
// a fixed set of 1000 random matrices. No screen is open, so the progress texts go nowhere
// and the figures are the search alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/finder.h"
#include "board/letters.h"
#include "shell/startup.h"
#include "tessary.h"
#include "words/dictionary.h"
#include "words/word_list.h"

namespace {

constexpr int random_matrix_count = 1000;
constexpr uint16_t random_seed = 1234;

// Links the Board and loads the bundled dictionary once for every benchmark.
void prepare() {
  static bool done = false;
  if (done) return;
  done = true;
  clear_board();
  link_neighbours();
  std::string path = std::string(TESSARY_SOURCE_DIR) + "/words";
  if (load_dictionary(path.c_str()) != 0 || dict_word_count() == 0) {
    fprintf(stderr, "finder_bench: cannot load %s\n", path.c_str());
    exit(1);
  }
}

// The same 1000 random matrices on every run.
const std::vector<std::string>& random_matrices() {
  static std::vector<std::string> matrices;
  if (!matrices.empty()) return matrices;
  seed_random_letters(random_seed);
  for (int m = 0; m < random_matrix_count; m++) {
    std::string letters;
    for (int i = 0; i < board_cells; i++) letters += random_letter();
    matrices.push_back(letters);
  }
  return matrices;
}

void find_on_preset(benchmark::State& state) {
  prepare();
  const char* matrix = preset_matrices[state.range(0)];
  set_board_letters(matrix, board_rows, board_cols);
  int16_t words = 0;
  for (auto _ : state) {
    words = find_all_words();
    benchmark::DoNotOptimize(words);
  }
  state.SetLabel(matrix);
  state.counters["words"] = words;
}
BENCHMARK(find_on_preset)->DenseRange(0, preset_count - 1)->Unit(benchmark::kMicrosecond);

// One iteration walks all 1000 matrices; "per_matrix" is the time of one of them.
void find_on_random_matrices(benchmark::State& state) {
  prepare();
  const std::vector<std::string>& matrices = random_matrices();
  long words = 0;
  for (auto _ : state) {
    words = 0;
    for (const std::string& matrix : matrices) {
      set_board_letters(matrix.c_str(), board_rows, board_cols);
      words += find_all_words();
    }
    benchmark::DoNotOptimize(words);
  }
  state.counters["per_matrix"] =
      benchmark::Counter(static_cast<double>(matrices.size()),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["words_per_matrix"] = static_cast<double>(words) / static_cast<double>(matrices.size());
}
BENCHMARK(find_on_random_matrices)->Unit(benchmark::kMillisecond);

}  // namespace
