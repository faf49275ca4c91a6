// Word lists: sorted insertion without duplicates, membership, counting, freeing, and
// the end of the program when a node or its word cannot be allocated.
#include "words/word_list.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "support/alloc_failure.h"
#include "support/inspect.h"
#include "support/offscreen.h"
#include "tessary.h"

namespace {

using Words = std::vector<std::string>;

// Each test keeps its list in list_, so TearDown frees it and turns off any armed allocation
// failure even after a failed expectation.
class WordListTest : public testing::Test {
 protected:
  void TearDown() override {
    alloc_failure::disarm();
    list_free(list_);
  }

  WordList list_ = nullptr;
};

TEST_F(WordListTest, InsertKeepsWordsSortedAndReturnsTheHead) {
  struct Case {
    const char* name;
    Words before;
    const char* word;
    Words after;
    // same_head is true when the list had a head and the word does not sort before it; an empty
    // list always gets a new head.
    bool same_head;
    // A new word costs two allocations, the node and its copy of the word; an equal word already
    // held costs none.
    long allocations;
  };
  const Case cases[] = {
      {"into the empty list", {}, "CAT", {"CAT"}, false, 2},
      {"between two words", {"ACT", "DOG"}, "CAT", {"ACT", "CAT", "DOG"}, true, 2},
      {"before the head", {"ACT", "DOG"}, "ACE", {"ACE", "ACT", "DOG"}, false, 2},
      {"after the last word", {"ACT", "DOG"}, "ZOO", {"ACT", "DOG", "ZOO"}, true, 2},
      {"equal to the last word", {"ACT", "DOG"}, "DOG", {"ACT", "DOG"}, true, 0},
      {"equal to the head", {"ACT", "DOG"}, "ACT", {"ACT", "DOG"}, true, 0},
      {"a prefix of the head", {"ACT", "DOG"}, "AC", {"AC", "ACT", "DOG"}, false, 2},
      {"a longer word after its prefix", {"AC", "ACT"}, "ACTS", {"AC", "ACT", "ACTS"}, true, 2},
      {"lower case kept and sorted by bytes", {"CAT", "DOG"}, "cat", {"CAT", "DOG", "cat"}, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    list_ = list_of(c.before);
    WordList old_head = list_;
    // Counting starts after list_of built the list, so only the insertion's allocations are
    // compared.
    alloc_failure::reset_count();
    list_ = list_insert(c.word, list_);
    EXPECT_EQ(alloc_failure::count(), c.allocations);
    EXPECT_EQ(words_of(list_), c.after);
    EXPECT_EQ(list_ == old_head, c.same_head);
    // Freeing and clearing list_ in each case keeps TearDown from freeing a list twice.
    list_free(list_);
    list_ = nullptr;
  }
}

TEST_F(WordListTest, InsertInAnyOrderGivesTheSortedSetOfWords) {
  Words words = {"AC", "ACT", "ACTS", "AB", "ABA", "ABB", "B", "BA", "Z", "ZZZZZZZZZ", "MAT", "MA", "M"};
  Words twice = words;
  // Every word appears twice, so duplicates arrive in random positions; the fixed seed makes the
  // twenty shuffles repeat on every run.
  twice.insert(twice.end(), words.begin(), words.end());
  std::mt19937 random(7);
  for (int round = 0; round < 20; round++) {
    std::shuffle(twice.begin(), twice.end(), random);
    list_ = list_of(twice);
    std::set<std::string> expected(words.begin(), words.end());
    EXPECT_EQ(words_of(list_), Words(expected.begin(), expected.end()));
    EXPECT_EQ(list_count(list_), static_cast<int16_t>(expected.size()));
    list_free(list_);
    list_ = nullptr;
  }
}

TEST_F(WordListTest, InsertFromANodeAddsAfterItAndTellsNewFromHeld) {
  struct Case {
    const char* name;
    Words before;
    int start;  // index of the node to walk from; -1 walks from the head
    const char* word;
    Words after;
    int16_t added;
  };
  const Case cases[] = {
      {"into the empty list", {}, -1, "CAT", {"CAT"}, 1},
      {"before the head", {"BEE", "DOG"}, -1, "ANT", {"ANT", "BEE", "DOG"}, 1},
      {"right after the start", {"ANT", "BEE", "DOG"}, 1, "CAT", {"ANT", "BEE", "CAT", "DOG"}, 1},
      {"past several nodes", {"ANT", "BEE", "CAT", "DOG"}, 0, "EMU", {"ANT", "BEE", "CAT", "DOG", "EMU"}, 1},
      {"held after the start", {"ANT", "BEE", "DOG"}, 0, "DOG", {"ANT", "BEE", "DOG"}, 0},
      {"held at the head", {"ANT", "BEE"}, -1, "ANT", {"ANT", "BEE"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    list_ = list_of(c.before);
    WordNode* start = list_;
    for (int i = 0; i < c.start; i++) start = start->next;
    // With a start of -1 the loop above does not run, and the null start walks from the head.
    if (c.start < 0) start = nullptr;
    // Starting added at -1 shows when the call leaves it unset.
    int16_t added = -1;
    WordNode* node = list_insert_from(&list_, start, c.word, &added);
    EXPECT_STREQ(node->word, c.word);
    EXPECT_EQ(added, c.added);
    EXPECT_EQ(words_of(list_), c.after);
    list_free(list_);
    list_ = nullptr;
  }
}

TEST_F(WordListTest, NodeHoldsItsOwnCopyOfTheWord) {
  char typed[8] = "CAT";
  list_ = list_insert(typed, list_);
  // Overwriting the buffer after the insertion shows that the node kept its own copy rather than
  // the caller's pointer.
  strcpy(typed, "DOG");
  ASSERT_NE(list_, nullptr);
  EXPECT_STREQ(list_->word, "CAT");
  EXPECT_NE(list_->word, typed);
  EXPECT_EQ(list_->next, nullptr);
}

TEST_F(WordListTest, ContainsFindsOnlyEqualWords) {
  EXPECT_EQ(list_contains("CAT", nullptr), 0);
  list_ = list_of({"ACT", "CAT", "DOG"});
  struct Case {
    const char* word;
    int16_t expected;
  };
  const Case cases[] = {
      {"ACT", 1}, {"CAT", 1}, {"DOG", 1}, {"cat", 0}, {"CA", 0}, {"CATS", 0}, {"", 0}, {"ZOO", 0}, {"AAA", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(list_contains(c.word, list_), c.expected) << c.word;
}

TEST_F(WordListTest, CountsTheNodes) {
  EXPECT_EQ(list_count(nullptr), 0);
  // The second DOG is dropped on insertion, so three nodes remain.
  list_ = list_of({"DOG", "CAT", "DOG", "ACT"});
  EXPECT_EQ(list_count(list_), 3);
}

TEST_F(WordListTest, FreeReturnsZeroForEmptyAndFullLists) {
  EXPECT_EQ(list_free(nullptr), 0);
  // The sanitizer build reports any node or word left behind or freed twice.
  EXPECT_EQ(list_free(list_of({"ACT", "CAT", "DOG"})), 0);
}

class WordListDeathTest : public testing::Test {
 protected:
  // Starts curses writing to a file, inserts into a list with `allowed` allocations left,
  // and never returns when the insertion runs out of memory.
  void insert_with_allocations(long allowed) {
    // Curses writes to a file instead of the terminal, so the parent can read what endwin sent
    // after the child exits.
    FILE* screen_out = fopen(screen_path().c_str(), "w");
    FILE* screen_in = fopen("/dev/null", "r");
    set_term(newterm("xterm", screen_out, screen_in));
    // DOG is inserted before the failure is armed, so allowed counts only the allocations made
    // while inserting CAT.
    WordList head = list_insert("DOG", nullptr);
    alloc_failure::fail_after(allowed);
    head = list_insert("CAT", head);
    alloc_failure::disarm();
    // This line is reached only if the insertion returned; the extra line on standard error and
    // the exit status would then fail the death test's expectations.
    fprintf(stderr, "insertion returned %p\n", static_cast<void*>(head));
  }

  std::string screen_path() const { return directory_ + "/screen"; }

  TempDirectory temporary_;
  // directory_ is declared after temporary_, so the directory already exists when its path is
  // read.
  const std::string directory_ = temporary_.path();
};

TEST_F(WordListDeathTest, NodeAllocationFailureLeavesCursesAndExitsWithStatusOne) {
  for (long allowed : {0L, 1L}) {
    SCOPED_TRACE(allowed == 0 ? "node" : "word copy");
    EXPECT_EXIT(insert_with_allocations(allowed), testing::ExitedWithCode(1),
                "^tessary: out of memory while storing a word\n$");
    // endwin sends the terminal's exit from the full-screen mode.
    EXPECT_NE(read_file(screen_path()).find("\x1b[?1049l"), std::string::npos);
    // Removing the screen file lets the next round check only its own output.
    std::filesystem::remove(screen_path());
  }
}

}  // namespace
