// The word finder against the test support's independent solver and first finder, and what
// it shows while it works: the progress line, the debug traces and the timing line.
#include "board/finder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/letters.h"
#include "screen/messages.h"
#include "shell/startup.h"
#include "support/debug_trace.h"
#include "support/first_finder.h"
#include "support/inspect.h"
#include "support/offscreen.h"
#include "support/solver.h"
#include "tessary.h"
#include "words/dictionary.h"
#include "words/word_list.h"

namespace {

const std::string bundled_words = std::string(TESSARY_TEST_DATA) + "/../../words";

// How often a text occurs in another.
int occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) count++;
  return count;
}

class Finder : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_game_state();
    // A terminal without the repeat-character sequence, so a recorded line of dots reaches
    // the output dot by dot.
    open_offscreen(25, 80, "xterm-color");
  }
  void TearDown() override {
    close_offscreen();
    reset_game_state();
  }

  // Loads a dictionary of the given lines, written to a file of the test's own.
  void load_words(const std::string& lines) {
    TempDirectory directory;
    ASSERT_EQ(load_dictionary(write_file(directory.file("words"), lines).c_str()), 0) << message_line();
  }

  // Puts 16 letters on the Board and runs the finder; returns its count.
  int16_t find_on(const std::string& matrix) {
    set_board_letters(matrix.c_str(), 4, 4);
    return find_all_words();
  }
};

TEST_F(Finder, AgreesWithTheSolverOnTheBundledDictionary) {
  struct Limits {
    int16_t shortest;
    int16_t longest;
  };
  for (Limits limits : {Limits{2, 9}, Limits{3, 3}, Limits{5, 7}}) {
    min_word_len = limits.shortest;
    max_word_len = limits.longest;
    ASSERT_EQ(load_dictionary(bundled_words.c_str()), 0) << message_line();
    Solver solver(bundled_words, limits.shortest, limits.longest);
    ASSERT_EQ(solver.size(), dict_word_count());
    for (const char* matrix : preset_matrices) {
      int16_t count = find_on(matrix);
      std::vector<std::string> expected = solver.solve(matrix);
      ASSERT_EQ(words_of(word_list), expected)
          << "preset " << matrix << ", lengths " << limits.shortest << " to " << limits.longest;
      EXPECT_EQ(count, static_cast<int16_t>(expected.size()));
    }
  }
}

// A thousand random matrices in ten batches of a hundred, each from a seed of its own, so
// the batches can run side by side.
class FinderOnRandomMatrices : public Finder, public ::testing::WithParamInterface<int> {};

TEST_P(FinderOnRandomMatrices, AgreesWithTheSolver) {
  ASSERT_EQ(load_dictionary(bundled_words.c_str()), 0) << message_line();
  Solver solver(bundled_words, 2, 9);
  seed_random_letters(static_cast<uint16_t>(4242 + GetParam()));
  size_t words_seen = 0;
  for (int m = 0; m < 100; m++) {
    ASSERT_EQ(fill_board(nullptr, 4, 4), 0);
    std::string matrix = board_letters();
    int16_t count = find_all_words();
    std::vector<std::string> expected = solver.solve(matrix);
    ASSERT_EQ(words_of(word_list), expected) << "matrix " << m << ": " << matrix;
    ASSERT_EQ(count, static_cast<int16_t>(expected.size())) << "matrix " << m << ": " << matrix;
    words_seen += expected.size();
  }
  // The comparison means something only if the matrices hold words.
  EXPECT_GT(words_seen, 1000u);
}

TEST_P(FinderOnRandomMatrices, GivesTheFirstFindersListsAndTraces) {
  ASSERT_EQ(load_dictionary(bundled_words.c_str()), 0) << message_line();
  debug_flags = 2 | 8;
  seed_random_letters(static_cast<uint16_t>(4242 + GetParam()));
  size_t traces_seen = 0;
  for (int m = 0; m < 30; m++) {
    ASSERT_EQ(fill_board(nullptr, 4, 4), 0);
    FirstFinder first;
    first.run();
    debug_trace::start();
    int16_t count = find_all_words();
    std::vector<std::string> traces = debug_trace::stop();
    std::string matrix = board_letters();
    std::vector<std::string> expected = words_of(first.words());
    ASSERT_EQ(words_of(word_list), expected) << "matrix " << m << ": " << matrix;
    ASSERT_EQ(count, static_cast<int16_t>(expected.size())) << "matrix " << m << ": " << matrix;
    ASSERT_EQ(traces, first.traces()) << "matrix " << m << ": " << matrix;
    traces_seen += traces.size();
  }
  // Sixteen start traces a matrix, and words besides.
  EXPECT_GT(traces_seen, 30u * 16 + 300);
}

INSTANTIATE_TEST_SUITE_P(TenBatches, FinderOnRandomMatrices, ::testing::Range(0, 10));

// Every path of one to length Cells on a Board of 16 different letters, as words.
void add_paths(int r, int c, int length, std::string& path, bool used[4][4],
               std::vector<std::string>& paths) {
  path += board[r][c].letter;
  paths.push_back(path);
  used[r][c] = true;
  if (static_cast<int>(path.size()) < length) {
    for (int nr = r - 1; nr <= r + 1; nr++) {
      for (int nc = c - 1; nc <= c + 1; nc++) {
        if (nr >= 0 && nr < 4 && nc >= 0 && nc < 4 && !used[nr][nc])
          add_paths(nr, nc, length, path, used, paths);
      }
    }
  }
  used[r][c] = false;
  path.pop_back();
}

TEST_F(Finder, CountsMoreWordsThanItsResultHolds) {
  // Every path of up to seven Cells is a word: 99,928 of them, each found once.
  set_board_letters("ABCDEFGHIJKLMNOP", 4, 4);
  std::vector<std::string> paths;
  std::string path;
  bool used[4][4] = {};
  for (int r = 0; r < 4; r++) {
    for (int c = 0; c < 4; c++) add_paths(r, c, 7, path, used, paths);
  }
  ASSERT_EQ(paths.size(), 99928u);
  std::sort(paths.begin(), paths.end());
  std::string lines;
  for (const std::string& word : paths) lines += word + "\n";
  min_word_len = 1;
  load_words(lines);
  int16_t count = find_on("ABCDEFGHIJKLMNOP");
  EXPECT_EQ(found_word_count(), 99928u);
  // The 16-bit result counts as list_count does.
  EXPECT_EQ(count, list_count(word_list));
  EXPECT_EQ(count, static_cast<int16_t>(99928));
  EXPECT_EQ(words_of(word_list), paths);
}

TEST_F(Finder, FindsWhatTheWalkCanTraceAndNothingElse) {
  struct Case {
    const char* name;
    const char* matrix;
    const char* dictionary;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"a diagonal step (right, then down-left)", "CAXXTXXXXXXXXXXX", "CAT\n", {"CAT"}},
      {"cells that do not touch", "CXTXXXXXXXXXXXXX", "CT\n", {}},
      {"the far corner is no neighbour", "AXXXXXXXXXXXXXXB", "AB\n", {}},
      {"one cell never used twice", "ABXXXXXXXXXXXXXX", "ABA\nAA\n", {}},
      {"a letter used twice from two cells", "ABAXXXXXXXXXXXXX", "AA\nABA\n", {"ABA"}},
      {"a word that begins a longer one", "CATSXXXXXXXXXXXX", "CAT\nCATS\nCATSUP\n", {"CAT", "CATS"}},
      {"a longest path of sixteen cells", "ABCDHGFEIJKLPONM", "ABCDEFGHIJKLMNOP\n", {"ABCDEFGHIJKLMNOP"}},
      {"a word found from several starts", "ABABXXXXXXXXXXXX", "AB\nBA\nBAB\n", {"AB", "BA", "BAB"}},
  };
  // The lengths of the longest path must get through the loader.
  max_word_len = 16;
  for (const Case& c : cases) {
    load_words(c.dictionary);
    int16_t count = find_on(c.matrix);
    EXPECT_EQ(words_of(word_list), c.expected) << c.name;
    EXPECT_EQ(count, static_cast<int16_t>(c.expected.size())) << c.name;
  }
}

TEST_F(Finder, BlankBoardFindsNothing) {
  ASSERT_EQ(load_dictionary(bundled_words.c_str()), 0) << message_line();
  clear_board_letters();
  EXPECT_EQ(find_all_words(), 0);
  EXPECT_EQ(word_list, nullptr);
  EXPECT_EQ(message_line(), "Done.");
}

TEST_F(Finder, EmptiesTheOldListAndGivesTheSameAnswersTwice) {
  load_words("CAT\nTAB\n");
  word_list = list_insert("STALE", word_list);
  ASSERT_EQ(find_on("CATXBXXXXXXXXXXX"), 2);
  std::vector<std::string> first = words_of(word_list);
  EXPECT_EQ(first, (std::vector<std::string>{"CAT", "TAB"}));
  EXPECT_EQ(find_all_words(), 2);
  EXPECT_EQ(words_of(word_list), first);
  // The walk leaves the Board as it found it.
  EXPECT_EQ(board_letters(), "CATXBXXXXXXXXXXX");
  for (auto& row : board) {
    for (Cell& cell : row) EXPECT_EQ(cell.visited, 0);
  }
}

TEST_F(Finder, ProgressLineGainsOneDotPerStartCell) {
  load_words("CAT\n");
  record_screen_output();
  find_on("XXXXXXXXXXXXXXXX");
  std::string output = screen_output();
  const std::string working = "Building words from letters... Working.";
  for (int dots = 0; dots <= 16; dots++) {
    EXPECT_EQ(occurrences(output, working + std::string(dots, '.')), 17 - dots) << dots << " dots";
  }
  EXPECT_EQ(occurrences(output, working + std::string(17, '.')), 0);
  EXPECT_EQ(message_line(), "Done.");
  EXPECT_EQ(debug_line(), "");
}

TEST_F(Finder, DotComesBeforeTheWalkFromItsCell) {
  load_words("AB\n");
  debug_flags = 8;
  record_screen_output();
  // The only word starts at the second cell.
  find_on("XABXXXXXXXXXXXXX");
  std::string output = screen_output();
  const std::string working = "Building words from letters... Working.";
  size_t second_dot = output.find(working + "..");
  size_t trace = output.find("Adding [AB] to word list.");
  size_t third_dot = output.find(working + "...");
  ASSERT_NE(second_dot, std::string::npos) << output;
  ASSERT_NE(trace, std::string::npos) << output;
  ASSERT_NE(third_dot, std::string::npos) << output;
  EXPECT_LT(second_dot, trace);
  EXPECT_LT(trace, third_dot);
}

TEST_F(Finder, WordOnTwoPathsIsListedOnceButTracedTwice) {
  load_words("ABA\n");
  debug_flags = 8;
  record_screen_output();
  // A-B-A reads the same from either end of the top row.
  EXPECT_EQ(find_on("ABAXXXXXXXXXXXXX"), 1);
  EXPECT_EQ(words_of(word_list), std::vector<std::string>{"ABA"});
  EXPECT_EQ(occurrences(screen_output(), "Adding [ABA] to word list."), 2);
  EXPECT_EQ(debug_line(), "");
}

TEST_F(Finder, StartTraceNamesEveryCell) {
  load_words("CAT\n");
  debug_flags = 2;
  record_screen_output();
  find_on("ABCDEFGHIJKLMNOP");
  std::string output = screen_output();
  for (int r = 0; r < 4; r++) {
    for (int c = 0; c < 4; c++) {
      char trace[64];
      snprintf(trace, sizeof trace, "Building word starting at [%c] (R=%d C=%d)", 'A' + r * 4 + c, r, c);
      EXPECT_EQ(occurrences(output, trace), 1) << trace;
    }
  }
  EXPECT_EQ(debug_line(), "");
  EXPECT_EQ(message_line(), "Done.");
}

TEST_F(Finder, TimingLineEndsTheRunInDebugMode) {
  load_words("CAT\n");
  debug_flags = 1;
  show_debug("left over");
  find_on("CATXXXXXXXXXXXXX");
  // ctime's text without its newline: "Wed Jun 30 21:49:08 1993".
  const std::string time = "[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}";
  EXPECT_TRUE(std::regex_match(message_line(), std::regex("Started: " + time + "  Ended: " + time)))
      << "message line: " << message_line();
  EXPECT_EQ(debug_line(), "");
}

}  // namespace
