// dict_lookup: whole words and prefixes in one block, the choice of a block when the
// words span several, Dictionaries with no words, and the same answers as the plain block
// scan on every start of every bundled word and on strings near them and far from them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "support/block_scan.h"
#include "support/words_fixture.h"
#include "tessary.h"
#include "words/dictionary.h"

namespace {

using Words = std::vector<std::string>;

struct LookupCase {
  std::string letters;
  int16_t expected;
};

class Lookup : public WordsTest {
 protected:
  void expect_lookups(const std::vector<LookupCase>& cases) {
    for (const LookupCase& c : cases) {
      EXPECT_EQ(dict_lookup(c.letters.c_str()), c.expected) << "letters [" << c.letters << "]";
    }
  }
};

// Whether narrowing a range letter by letter from all the words tells, for every start of
// every string, what dict_lookup tells the word finder: whether the letters are a whole
// word, and whether any word begins with them.
testing::AssertionResult narrowing_agrees(const Words& strings) {
  int differences = 0;
  std::string shown;
  for (const std::string& text : strings) {
    DictRange range;
    dict_range_all(&range);
    for (size_t n = 0; n < text.size(); n++) {
      DictRange longer;
      int16_t whole = dict_range_narrow(&range, n, text[n], &longer);
      std::string letters = text.substr(0, n + 1);
      int16_t expected = dict_lookup(letters.c_str());
      bool begins = !dict_range_empty(&longer);
      if ((whole != 0) != ((expected & lookup_word) != 0) || begins != (expected != 0)) {
        if (++differences <= 5) {
          shown += " [" + letters + "] gives " + std::to_string(whole) + (begins ? " with" : " without") +
                   " words, dict_lookup " + std::to_string(expected) + ";";
        }
      }
      range = longer;
    }
  }
  if (differences == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure() << differences << " differ:" << shown;
}

TEST_F(Lookup, TellsWholeWordsAndPrefixesApart) {
  ASSERT_EQ(load("abacus\nabbey\nabbot\nabbots\nan\n"), 0);
  expect_lookups({
      {"ABB", 2},
      {"ABBEY", 1},
      {"ABBOT", 3},
      {"ABBOTS", 1},
      {"A", 2},
      {"AN", 1},
      {"ABACUS", 1},
      {"ABBEYS", 0},
      {"AA", 0},
      {"ZOO", 0},
      {"AO", 0},
      {"abbey", 0},
      {"", 2},
      {"ABBOTSXYZW", 0},
  });
}

// Puts one block holding the words, in the order given, in place of the Dictionary, as no
// load would store them.
void set_one_block(const Words& words) {
  free_dictionary();
  auto* text = static_cast<char*>(calloc(dict_block_size, 1));
  auto* block = static_cast<DictBlock*>(malloc(sizeof(DictBlock)));
  ASSERT_TRUE(text != nullptr && block != nullptr);
  char* at = text;
  *block = {text, text, 0};
  for (const std::string& word : words) {
    memcpy(at, word.c_str(), word.size() + 1);
    block->last_word = at;
    block->word_count++;
    at += word.size() + 1;
  }
  dictionary = {block, 1};
}

TEST_F(Lookup, ScanStopsAtTheFirstWordThatSortsAfterTheLetters) {
  // Out of order on purpose, which no load leaves: ZOO ends the scan before ABBOT.
  ASSERT_NO_FATAL_FAILURE(set_one_block({"ABBEY", "ZOO", "ABBOT"}));
  expect_lookups({{"ABBEY", 1}, {"ABBOT", 0}, {"ABB", 2}});
}

TEST_F(Lookup, DictionaryWithoutWordsFindsNothing) {
  // No block at all.
  expect_lookups({{"", 0}, {"A", 0}});
  EXPECT_TRUE(narrowing_agrees({"A"}));
  ASSERT_EQ(load(""), 0);
  expect_lookups({{"", 0}, {"A", 0}});
  // One empty block.
  ASSERT_EQ(load("e-mail\n"), 0);
  ASSERT_EQ(dictionary.block_count, 1);
  expect_lookups({{"", 0}, {"A", 0}, {"E", 0}});
  DictRange all;
  dict_range_all(&all);
  EXPECT_TRUE(dict_range_empty(&all));
  EXPECT_TRUE(narrowing_agrees({"E", "EMAIL"}));
}

// A Dictionary whose first block ends with the run PAL PAN PAT PAW and whose second block
// begins with PAWN PAWS, then a few more words.
class LookupAcrossBlocks : public Lookup {
 protected:
  void SetUp() override {
    Lookup::SetUp();
    Words words = sequence_words(4091, 3);  // AAA to GBI
    for (const char* word : {"PAL", "PAN", "PAT", "PAW", "PAWN", "PAWS", "PEA", "PEN", "RAT"})
      words.push_back(word);
    ASSERT_EQ(load(lines_of(words)), 0);
    ASSERT_EQ(dictionary.block_count, 2);
    ASSERT_EQ(std::string(dictionary.blocks[0].last_word), "PAW");
    ASSERT_EQ(std::string(dictionary.blocks[1].text), "PAWN");
  }
};

TEST_F(LookupAcrossBlocks, EachAnswerComesFromTheBlockThatHoldsTheLetters) {
  struct Case {
    const char* what;
    std::vector<LookupCase> lookups;
  };
  const Case cases[] = {
      // Only the block holding PAW is scanned, so PAWN and PAWS are not seen.
      {"a word closing a block is no prefix of the next block's words",
       {{"PAW", 1}, {"PAWN", 1}, {"PAWS", 1}}},
      {"a prefix running into the next block is found in the first",
       {{"PA", 2}, {"P", 2}, {"PE", 2}, {"PEN", 1}, {"R", 2}, {"RAT", 1}}},
      // After PAW, the last word of the first block, and before PAWN, the first of the second.
      {"letters between two blocks find nothing",
       {{"PAWK", 0}, {"PAWA", 0}, {"PAX", 0}, {"PAV", 0}, {"RAZ", 0}, {"S", 0}}},
      {"words of every block are found",
       {{"AAA", 1}, {"AA", 2}, {"GBI", 1}, {"GBJ", 0}, {"GB", 2}, {"PAWNS", 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expect_lookups(c.lookups);
  }
}

TEST_F(Lookup, FindsEveryWordOfAManyBlockDictionary) {
  Words words = sequence_words(26 * 26 * 26, 3);
  ASSERT_EQ(load(lines_of(words)), 0);
  ASSERT_EQ(dictionary.block_count, 5);
  // Each block's first and last words, and a spread of words between them.
  for (size_t i = 0; i < words.size(); i++) {
    bool block_edge = i % 4095 == 0 || i % 4095 == 4094 || i + 1 == words.size();
    if (block_edge || i % 97 == 0) {
      EXPECT_EQ(dict_lookup(words[i].c_str()), 1) << words[i];
    }
  }
  // The blocks begin at GBN, MDA, SEN and YGA; GB and SE run across a boundary.
  expect_lookups({{"GB", 2}, {"MC", 2}, {"MD", 2}, {"SE", 2}, {"YG", 2}, {"Z", 2}, {"ZZZZ", 0}, {"", 2}});
}

// Every distinct start of every word, the empty one and the words themselves among them.
Words starts_of(const Words& words) {
  std::set<std::string> starts = {""};
  for (const std::string& word : words) {
    for (size_t n = 1; n <= word.size(); n++) starts.insert(word.substr(0, n));
  }
  return {starts.begin(), starts.end()};
}

// Strings a little off the words: one letter changed, dropped or put in, or one added at
// the end, each chosen at random from the letters given.
Words near_misses(const Words& words, size_t count, const std::string& letters, uint32_t seed) {
  std::mt19937 random(seed);
  auto below = [&](size_t n) { return static_cast<size_t>(random() % n); };
  Words strings;
  for (size_t i = 0; i < count; i++) {
    std::string word = words[below(words.size())];
    char letter = letters[below(letters.size())];
    size_t at = below(word.size() + 1);
    switch (below(4)) {
      case 0:
        if (at < word.size()) word[at] = letter;
        break;
      case 1:
        if (at < word.size()) word.erase(at, 1);
        break;
      case 2:
        word.insert(at, 1, letter);
        break;
      default:
        word += letter;
    }
    strings.push_back(word);
  }
  return strings;
}

// Random strings of 0 to 11 characters drawn from the given bytes.
Words random_strings(size_t count, const std::string& bytes, uint32_t seed) {
  std::mt19937 random(seed);
  Words strings;
  for (size_t i = 0; i < count; i++) {
    std::string text(random() % 12, ' ');
    for (char& c : text) c = bytes[random() % bytes.size()];
    strings.push_back(text);
  }
  return strings;
}

// Every byte but zero, which ends a string.
std::string every_byte() {
  std::string bytes;
  for (int b = 1; b < 256; b++) bytes += static_cast<char>(b);
  return bytes;
}

// Whether dict_lookup gives what the block scan gives for every string; adds each answer of
// the block scan to answers, so a caller can tell that every kind of answer was checked.
testing::AssertionResult same_as_block_scan(const Words& strings, int answers[4]) {
  int differences = 0;
  std::string shown;
  for (const std::string& letters : strings) {
    int16_t expected = block_scan_lookup(letters.c_str());
    int16_t got = dict_lookup(letters.c_str());
    if (expected >= 0 && expected <= 3) answers[expected]++;
    if (got != expected && ++differences <= 5) {
      shown += " [" + letters + "] gives " + std::to_string(got) + ", not " + std::to_string(expected) + ";";
    }
  }
  if (differences == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure() << differences << " of " << strings.size() << " differ:" << shown;
}

// Dictionaries loaded from their lines as they are (false) and from the same lines shuffled
// (true).
class LookupAgainstBlockScan : public Lookup, public testing::WithParamInterface<bool> {};

TEST_P(LookupAgainstBlockScan, BundledWordsGiveTheBlockScansAnswers) {
  Words words = file_lines(bundled_words_path);
  ASSERT_GT(words.size(), 40000u);
  ASSERT_EQ(load(lines_of(GetParam() ? shuffled(words) : words)), 0);
  ASSERT_GT(dictionary.block_count, 10);
  int answers[4] = {};
  EXPECT_TRUE(same_as_block_scan(starts_of(words), answers));
  EXPECT_TRUE(same_as_block_scan(near_misses(words, 100000, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 7), answers));
  EXPECT_TRUE(same_as_block_scan(random_strings(20000, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 8), answers));
  EXPECT_TRUE(same_as_block_scan(random_strings(20000, every_byte(), 9), answers));
  for (int answer = 0; answer < 4; answer++) EXPECT_GT(answers[answer], 100) << "answer " << answer;
  EXPECT_TRUE(narrowing_agrees(words));
  EXPECT_TRUE(narrowing_agrees(near_misses(words, 100000, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 7)));
  EXPECT_TRUE(narrowing_agrees(random_strings(20000, every_byte(), 9)));
}

// Every string of two to nine of the letters A, B and C, every seventh twice: twenty blocks
// whose every boundary falls inside runs of words that share their first letters.
Words three_letter_strings() {
  Words all;
  for (size_t length = 2; length <= 9; length++) {
    std::string word(length, 'A');
    for (;;) {
      all.push_back(word);
      size_t p = length;
      while (p > 0 && word[p - 1] == 'C') word[--p] = 'A';
      if (p == 0) break;
      word[p - 1]++;
    }
  }
  std::sort(all.begin(), all.end());
  Words words;
  for (size_t i = 0; i < all.size(); i++) {
    words.push_back(all[i]);
    if (i % 7 == 0) words.push_back(all[i]);
  }
  return words;
}

TEST_P(LookupAgainstBlockScan, RunsAcrossBlockBoundariesGiveTheBlockScansAnswers) {
  Words words = three_letter_strings();
  ASSERT_EQ(load(lines_of(GetParam() ? shuffled(words) : words)), 0);
  ASSERT_GT(dictionary.block_count, 10);
  // The boundaries that matter most: a word stored twice on both sides of one, and a
  // block ending with a word that the next block's first word begins with.
  bool duplicate_across = false;
  bool word_begins_next_block = false;
  for (int b = 0; b + 1 < dictionary.block_count; b++) {
    std::string last = dictionary.blocks[b].last_word;
    std::string next_first = dictionary.blocks[b + 1].text;
    duplicate_across = duplicate_across || last == next_first;
    word_begins_next_block =
        word_begins_next_block || (next_first.size() > last.size() && next_first.starts_with(last));
  }
  ASSERT_TRUE(duplicate_across);
  ASSERT_TRUE(word_begins_next_block);
  int answers[4] = {};
  EXPECT_TRUE(same_as_block_scan(starts_of(words), answers));
  EXPECT_TRUE(same_as_block_scan(near_misses(words, 50000, "ABCD", 11), answers));
  EXPECT_TRUE(same_as_block_scan(random_strings(50000, "ABCD", 12), answers));
  for (int answer = 0; answer < 4; answer++) EXPECT_GT(answers[answer], 100) << "answer " << answer;
  EXPECT_TRUE(narrowing_agrees(words));
  EXPECT_TRUE(narrowing_agrees(random_strings(50000, "ABCD", 12)));
}

INSTANTIATE_TEST_SUITE_P(SortedAndShuffled, LookupAgainstBlockScan, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& param_info) {
                           return param_info.param ? "Shuffled" : "Sorted";
                         });

}  // namespace
