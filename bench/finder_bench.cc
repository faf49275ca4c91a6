// The word finder against the first finder (the block scan for every path, a list insert
// per word), the same walk with dict_lookup for every path, and a trie solver, on the
// generator's boards for seeds 1 to 200, in one process,
// with the bundled words and with a large list made from scowl's english and american lists
// to level 95. Each board is timed for each solver in turn, several rounds, in thread CPU
// time; the figures are medians over the boards, and the ratios medians of each board's
// ratio. Every solver must give the same words on every board. Last, the time from the
// Board's drawing to "Done." with a screen open, and how much of it is screen output.
#include <benchmark/benchmark.h>
#include <curses.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/finder.h"
#include "board/letters.h"
#include "screen/windows.h"
#include "support/files.h"
#include "support/first_finder.h"
#include "tessary.h"
#include "words/dictionary.h"
#include "words/word_list.h"

namespace {

using Words = std::vector<std::string>;

constexpr int first_seed = 1;
constexpr int last_seed = 200;
constexpr int rounds = 5;

// The scowl lists that make the large dictionary, and where Debian puts them.
const char* const scowl_directory = "/usr/share/dict/scowl";
const char* const scowl_variants[] = {"english", "american"};
const char* const scowl_levels[] = {"10", "20", "35", "40", "50", "55", "60", "70", "80", "95"};

// The order in which the game's walk tries a Cell's neighbours.
constexpr Cell::Slot walk_order[] = {Cell::up,   Cell::up_right,  Cell::right, Cell::down_right,
                                     Cell::down, Cell::down_left, Cell::left,  Cell::up_left};

// This thread's CPU time in microseconds.
double thread_microseconds() {
  timespec now;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// The middle value (the mean of the two middle ones for an even count).
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A trie over the stored words, 26 children a node; node 0 is the root, so 0 also means
// no child.
struct Trie {
  struct Node {
    int32_t child[26];
    bool word;
  };
  std::vector<Node> nodes;
  Words found;
  char path[board_cells + 1];
};

// Builds the trie of every word of the loaded Dictionary.
void build_trie(Trie* trie) {
  trie->nodes.assign(1, Trie::Node{});
  for (int b = 0; b < dictionary.block_count; b++) {
    const char* word = dictionary.blocks[b].text;
    for (int w = 0; w < dictionary.blocks[b].word_count; w++, word += strlen(word) + 1) {
      int32_t node = 0;
      for (const char* c = word; *c != '\0'; c++) {
        int letter = *c - 'A';
        if (trie->nodes[node].child[letter] == 0) {
          trie->nodes[node].child[letter] = static_cast<int32_t>(trie->nodes.size());
          trie->nodes.push_back(Trie::Node{});
        }
        node = trie->nodes[node].child[letter];
      }
      trie->nodes[node].word = true;
    }
  }
}

// The trie's walk from a Cell, over the same links and visited marks as the game's.
void trie_walk(Trie* trie, int32_t node, Cell* cell, int depth) {
  if (cell->visited) return;
  unsigned letter = static_cast<unsigned>(cell->letter - 'A');
  if (letter >= 26) return;
  int32_t next = trie->nodes[node].child[letter];
  if (next == 0) return;
  trie->path[depth] = cell->letter;
  if (trie->nodes[next].word) trie->found.emplace_back(trie->path, depth + 1);
  cell->visited = 1;
  for (Cell::Slot slot : walk_order) {
    if (cell->neighbours[slot] != nullptr) trie_walk(trie, next, cell->neighbours[slot], depth + 1);
  }
  cell->visited = 0;
}

// The trie's words of the Board, sorted and each once.
void trie_solve(Trie* trie) {
  trie->found.clear();
  for (auto& row : board) {
    for (Cell& cell : row) trie_walk(trie, 0, &cell, 0);
  }
  std::sort(trie->found.begin(), trie->found.end());
  trie->found.erase(std::unique(trie->found.begin(), trie->found.end()), trie->found.end());
}

// The words of a list.
Words words_in(WordList list) {
  Words words;
  for (WordNode* node = list; node != nullptr; node = node->next) words.emplace_back(node->word);
  return words;
}

// The letters of the generator's boards, one per seed.
std::vector<std::string> generated_boards() {
  std::vector<std::string> boards;
  for (int seed = first_seed; seed <= last_seed; seed++) {
    seed_random_letters(static_cast<uint16_t>(seed));
    fill_board(nullptr, board_rows, board_cols);
    std::string letters;
    for (auto& row : board) {
      for (Cell& cell : row) letters += cell.letter;
    }
    boards.push_back(letters);
  }
  return boards;
}

// Writes the large list: the lines of scowl's english and american lists to level 95 that
// are 2 to 9 letters a-z, upper-cased, sorted, each once. Returns its path, or "" when the
// lists are missing.
std::string make_scowl_list(const TempDirectory& directory) {
  std::set<std::string> words;
  for (const char* variant : scowl_variants) {
    for (const char* level : scowl_levels) {
      std::ifstream in(std::string(scowl_directory) + "/" + variant + "-words." + level);
      if (!in) return "";
      for (std::string line; std::getline(in, line);) {
        bool letters = line.size() >= 2 && line.size() <= 9;
        for (char& c : line) {
          letters = letters && c >= 'a' && c <= 'z';
          c = static_cast<char>(c & ~0x20);
        }
        if (letters) words.insert(line);
      }
    }
  }
  std::string text;
  for (const std::string& word : words) text += word + "\n";
  return write_file(directory.file("scowl-95"), text);
}

// Opens curses on an invisible 80 by 25 terminal and draws the game's windows.
SCREEN* open_screen(FILE** out, FILE** in) {
  setenv("LINES", "25", 1);
  setenv("COLUMNS", "80", 1);
  use_env(TRUE);
  *out = fopen("/dev/null", "w");
  *in = fopen("/dev/null", "r");
  SCREEN* screen = newterm("xterm", *out, *in);
  if (screen == nullptr) return nullptr;
  set_term(screen);
  init_windows();
  return screen;
}

// Ends the invisible terminal.
void close_screen_of(SCREEN* screen, FILE* out, FILE* in) {
  delwin(cmdwin);
  delwin(boardwin);
  delwin(listwin);
  cmdwin = boardwin = listwin = nullptr;
  endwin();
  delscreen(screen);
  fclose(out);
  fclose(in);
}

// Times the three solvers on every board with the loaded Dictionary and prints the medians
// and ratios; returns 0, or 1 when the solvers disagree on a board.
int compare_solvers(const char* name, const std::vector<std::string>& boards) {
  Trie trie;
  build_trie(&trie);
  FirstFinder first;
  FirstFinder looking_up(dict_lookup);
  std::vector<double> finder_times, first_times, lookup_times, trie_times, first_ratios, lookup_ratios,
      trie_ratios;
  size_t words = 0;
  for (const std::string& letters : boards) {
    set_board_letters(letters.c_str(), board_rows, board_cols);
    std::vector<double> finder_rounds, first_rounds, lookup_rounds, trie_rounds;
    for (int round = 0; round < rounds; round++) {
      double start = thread_microseconds();
      benchmark::DoNotOptimize(find_all_words());
      double finder_end = thread_microseconds();
      first.run();
      double first_end = thread_microseconds();
      looking_up.run();
      double lookup_end = thread_microseconds();
      trie_solve(&trie);
      double trie_end = thread_microseconds();
      finder_rounds.push_back(finder_end - start);
      first_rounds.push_back(first_end - finder_end);
      lookup_rounds.push_back(lookup_end - first_end);
      trie_rounds.push_back(trie_end - lookup_end);
    }
    Words found = words_in(word_list);
    if (found != words_in(first.words()) || found != words_in(looking_up.words()) || found != trie.found) {
      fprintf(stderr, "finder_bench: the solvers disagree on %s with %s\n", letters.c_str(), name);
      return 1;
    }
    words += found.size();
    double finder_time = median(finder_rounds);
    finder_times.push_back(finder_time);
    first_times.push_back(median(first_rounds));
    lookup_times.push_back(median(lookup_rounds));
    trie_times.push_back(median(trie_rounds));
    first_ratios.push_back(first_times.back() / finder_time);
    lookup_ratios.push_back(lookup_times.back() / finder_time);
    trie_ratios.push_back(finder_time / trie_times.back());
  }
  printf("%s: %u words in %d blocks; %zu boards, %.1f words a board, the same on every board\n", name,
         dict_word_count(), dictionary.block_count, boards.size(),
         static_cast<double>(words) / static_cast<double>(boards.size()));
  printf(
      "  median board, thread CPU: finder %.1f us, first finder %.1f us, walk with dict_lookup %.1f us, "
      "trie %.1f us\n",
      median(finder_times), median(first_times), median(lookup_times), median(trie_times));
  printf(
      "  first finder / finder %.1fx; walk with dict_lookup / finder %.2fx; finder / trie %.2fx (worst board "
      "%.2fx)\n",
      median(first_ratios), median(lookup_ratios), median(trie_ratios),
      *std::max_element(trie_ratios.begin(), trie_ratios.end()));
  return 0;
}

// Times the Board's drawing and the finder with a screen open against the finder alone on
// every board, and prints what share of the time from the drawing to "Done." the screen
// output takes.
void time_screen_output(const std::vector<std::string>& boards) {
  std::vector<double> alone, shown;
  for (const std::string& letters : boards) {
    set_board_letters(letters.c_str(), board_rows, board_cols);
    std::vector<double> alone_rounds;
    for (int round = 0; round < rounds; round++) {
      double start = thread_microseconds();
      benchmark::DoNotOptimize(find_all_words());
      alone_rounds.push_back(thread_microseconds() - start);
    }
    alone.push_back(median(alone_rounds));
  }
  FILE* out = nullptr;
  FILE* in = nullptr;
  SCREEN* screen = open_screen(&out, &in);
  if (screen == nullptr) {
    printf("  (no terminal description for the screen's figures)\n");
    return;
  }
  for (const std::string& letters : boards) {
    set_board_letters(letters.c_str(), board_rows, board_cols);
    std::vector<double> shown_rounds;
    for (int round = 0; round < rounds; round++) {
      double start = thread_microseconds();
      draw_board();
      benchmark::DoNotOptimize(find_all_words());
      shown_rounds.push_back(thread_microseconds() - start);
    }
    shown.push_back(median(shown_rounds));
  }
  close_screen_of(screen, out, in);
  double with_screen = median(shown);
  double search = median(alone);
  printf("  drawing to \"Done.\" with a screen: %.1f us, the search alone %.1f us: screen output %.0f%%\n",
         with_screen, search, 100 * (with_screen - search) / with_screen);
}

}  // namespace

int main() {
  clear_board();
  link_neighbours();
  std::vector<std::string> boards = generated_boards();
  TempDirectory directory;
  std::string bundled = std::string(TESSARY_SOURCE_DIR) + "/words";
  std::string scowl = make_scowl_list(directory);
  if (scowl.empty()) {
    fprintf(stderr, "finder_bench: no scowl lists in %s (Debian package scowl)\n", scowl_directory);
    return 1;
  }
  struct Named {
    const char* name;
    std::string path;
  };
  for (const Named& list : {Named{"bundled words", bundled}, Named{"scowl english+american to 95", scowl}}) {
    if (load_dictionary(list.path.c_str()) != 0 || dict_word_count() == 0) {
      fprintf(stderr, "finder_bench: cannot load %s\n", list.path.c_str());
      return 1;
    }
    if (compare_solvers(list.name, boards) != 0) return 1;
    time_screen_output(boards);
  }
  free_game_lists();
  return 0;
}
