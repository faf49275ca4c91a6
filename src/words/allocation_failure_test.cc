// Every allocation of the dictionary loader and of the saved-game loader's word lists fails
// in turn, until a load needs no more: each failure gives its message or its clean exit,
// closes the file, leaks nothing and leaves a state the next load can use.
#include <dirent.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "savegame/savegame.h"
#include "support/alloc_failure.h"
#include "support/inspect.h"
#include "support/offscreen.h"
#include "support/words_fixture.h"
#include "tessary.h"
#include "words/dictionary.h"
#include "words/word_list.h"

#if defined(__SANITIZE_ADDRESS__)
#define TESSARY_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESSARY_LEAK_CHECK 1
#endif
#endif

#ifdef TESSARY_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using Words = std::vector<std::string>;

// Fails the test when memory that nothing points to any more is found (only under the
// address sanitizer, whose leak checker does the search).
void expect_no_leak() {
#ifdef TESSARY_LEAK_CHECK
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "memory was leaked; the report is on standard error";
#endif
}

// Loads a dictionary with `allowed` allocations left; returns only when the load does.
void load_dictionary_with_allocations(const char* path, long allowed) {
  alloc_failure::fail_after(allowed);
  int16_t result = load_dictionary(path);
  alloc_failure::disarm();
  fprintf(stderr, "load_dictionary returned %d\n", result);
}

// Loads a saved game with `allowed` allocations left; returns only when the load does.
void load_game_with_allocations(const char* path, long allowed) {
  alloc_failure::fail_after(allowed);
  int16_t result = load_game_file(path);
  alloc_failure::disarm();
  fprintf(stderr, "load_game_file returned %d\n", result);
}

// What a dictionary load that runs out of memory leaves: its message, the blocks that were
// completely begun, and whether a block record was made at all.
struct DictionaryFailure {
  std::string message;
  int16_t block_count;
  bool has_records;
};

// A load of 5000 three-letter words: one full block of 4095 words, then a second block.
// Its allocations in order: the line buffer, then per block a record and the text.
const std::vector<DictionaryFailure> two_block_failures = {
    {"Malloc failed to allocate 256 bytes !", 0, false},
    {"Realloc() failed !!", 0, false},
    {"Malloc() failed !!", 0, true},
    {"Realloc() failed !!", 1, true},
    {"Malloc() failed !!", 1, true},
};
constexpr uint32_t three_letter_words_per_block = 4095;

// The same words shuffled: after the reading, the sort's room, then per block of the sorted
// words a record and the text. Words read out of order are never kept unsorted, so a
// failure while reading, whose words the sort then has no room for, leaves none.
const std::vector<DictionaryFailure> shuffled_two_block_failures = {
    {"Malloc failed to allocate 256 bytes !", 0, false},
    {"Realloc() failed !!", 0, false},
    {"Malloc() failed !!", 0, true},
    {"Malloc() failed !!", 0, false},
    {"Malloc() failed !!", 0, false},
    {"Malloc() failed !!", 0, false},
    {"Realloc() failed !!", 0, false},
    {"Malloc() failed !!", 0, true},
    {"Realloc() failed !!", 1, true},
    {"Malloc() failed !!", 1, true},
};

class AllocationFailureDeathTest : public WordsTest {
 protected:
  // Fails each allocation of loading path, a file of `words` in some order, in turn,
  // starting from the Dictionary that `before` leaves, and checks each outcome against
  // `failures` (one per allocation, in order); `path_copy_at` is the allocation that copies
  // the path, which ends the program (-1: none). Returns the words of the load that finally
  // completes.
  Words sweep_dictionary_load(const std::function<void()>& before, const std::function<const char*()>& path,
                              const Words& words, const std::vector<DictionaryFailure>& failures,
                              long path_copy_at, uint32_t words_per_block) {
    for (long allowed = 0;; allowed++) {
      SCOPED_TRACE("allocations allowed: " + std::to_string(allowed));
      if (allowed > static_cast<long>(failures.size()) + 1) {
        ADD_FAILURE() << "the load never completed";
        return {};
      }
      reset_game_state();
      before();
      std::string old_path = dict_path != nullptr ? dict_path : "";
      if (allowed == path_copy_at) {
        EXPECT_EXIT(load_dictionary_with_allocations(path(), allowed), testing::ExitedWithCode(1),
                    "^tessary: out of memory while loading the dictionary\n$");
        continue;
      }
      int descriptors = open_descriptors();
      alloc_failure::fail_after(allowed);
      int16_t result = load_dictionary(path());
      long made = alloc_failure::count();
      alloc_failure::disarm();
      EXPECT_EQ(open_descriptors(), descriptors) << "the dictionary file was left open";
      expect_no_leak();
      if (made <= allowed) {
        // Nothing failed: the load has run to its end after every allocation was tried.
        EXPECT_EQ(result, 0);
        EXPECT_EQ(made, static_cast<long>(failures.size()) + (path_copy_at >= 0 ? 1 : 0));
        return stored_words();
      }
      if (allowed >= static_cast<long>(failures.size())) {
        ADD_FAILURE() << "more allocations than expected";
        return {};
      }
      const DictionaryFailure& expected = failures[static_cast<size_t>(allowed)];
      EXPECT_EQ(result, -1);
      EXPECT_EQ(message_line(), expected.message);
      EXPECT_EQ(dict_path != nullptr ? dict_path : "", old_path)
          << "dict_path changes only when a load succeeds";
      EXPECT_EQ(dictionary.block_count, expected.block_count);
      EXPECT_EQ(dictionary.blocks != nullptr, expected.has_records);
      uint32_t kept = words_per_block * static_cast<uint32_t>(expected.block_count);
      EXPECT_EQ(dict_word_count(), kept);
      EXPECT_TRUE(blocks_in_order());
      // The earlier words are gone; what is left stays usable up to its last word, and the
      // next load replaces it.
      EXPECT_EQ(dict_lookup("ZEBRA"), 0);
      if (kept > 0) {
        EXPECT_EQ(dict_lookup(words[0].c_str()), lookup_word);
        EXPECT_EQ(dict_lookup(words[kept - 1].c_str()), lookup_word);
      }
      EXPECT_EQ(dict_lookup(words[kept].c_str()), 0);
      EXPECT_EQ(load(lines_of({"ZEBRA"}), "next.txt"), 0);
      EXPECT_EQ(stored_words(), Words{"ZEBRA"});
    }
  }
};

TEST_F(AllocationFailureDeathTest, DictionaryLoadFailsCleanlyAtEachAllocationInTurn) {
  Words words = sequence_words(5000, 3);
  std::string path = file("words.txt", lines_of(words));
  std::string old_path = file("old.txt", "zebra\n");
  // The path copy comes last, once the whole file has been read.
  Words stored = sweep_dictionary_load([&] { ASSERT_EQ(load_dictionary(old_path.c_str()), 0); },
                                       [&] { return path.c_str(); }, words, two_block_failures, 5,
                                       three_letter_words_per_block);
  EXPECT_EQ(stored, words);
  EXPECT_EQ(path, dict_path);
}

TEST_F(AllocationFailureDeathTest, ShuffledDictionaryLoadFailsCleanlyAtEachAllocationInTurn) {
  Words words = sequence_words(5000, 3);
  std::string path = file("shuffled.txt", lines_of(shuffled(words)));
  std::string old_path = file("old.txt", "zebra\n");
  Words stored = sweep_dictionary_load([&] { ASSERT_EQ(load_dictionary(old_path.c_str()), 0); },
                                       [&] { return path.c_str(); }, words, shuffled_two_block_failures, 10,
                                       three_letter_words_per_block);
  EXPECT_EQ(stored, words);
  EXPECT_TRUE(blocks_in_order());
}

TEST_F(AllocationFailureDeathTest, ReloadFromDictPathFailsCleanlyAndNeedsNoPathCopy) {
  // The word-length command reloads from the Dictionary's own copy of the path, which must
  // survive every failure of the reload.
  Words words = sequence_words(5000, 3);
  std::string path = file("words.txt", lines_of(words));
  Words stored = sweep_dictionary_load([&] { ASSERT_EQ(load_dictionary(path.c_str()), 0); },
                                       [] { return static_cast<const char*>(dict_path); }, words,
                                       two_block_failures, -1, three_letter_words_per_block);
  EXPECT_EQ(stored, words);
  EXPECT_EQ(path, dict_path);
}

TEST_F(AllocationFailureDeathTest, SavedGameLoadExitsCleanlyAtEachAllocationInTurn) {
  // Three words, one of them found, and the found word given again in lower case.
  std::string path = file("game.sav", "4 4\r\nCATSDOGSEGGSABCD\r\nCAT\t1\r\nDOG\t0\r\nEGG\t0\r\ncat\t0\r\n");
  alloc_failure::reset_count();
  ASSERT_EQ(load_game_file(path.c_str()), 0);
  long needed = alloc_failure::count();
  // A node and a copy of the word for each of the three answers and the one found word;
  // the repeated word costs nothing.
  EXPECT_EQ(needed, 8);
  for (long allowed = 0; allowed < needed; allowed++) {
    SCOPED_TRACE("allocations allowed: " + std::to_string(allowed));
    reset_game_state();
    EXPECT_EXIT(load_game_with_allocations(path.c_str(), allowed), testing::ExitedWithCode(1),
                "^tessary: out of memory while storing a word\n$");
  }
  reset_game_state();
  int descriptors = open_descriptors();
  alloc_failure::fail_after(needed);
  EXPECT_EQ(load_game_file(path.c_str()), 0);
  alloc_failure::disarm();
  EXPECT_EQ(open_descriptors(), descriptors);
  expect_no_leak();
  EXPECT_EQ(list_count(word_list), 3);
  EXPECT_EQ(list_count(player_list), 1);
  EXPECT_EQ(list_contains("CAT", player_list), 1);
}

}  // namespace
