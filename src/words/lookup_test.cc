// dict_lookup: whole words and prefixes in one block, the choice of a block when the
// words span several, and Dictionaries with no words.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tessary.h"
#include "words/dictionary.h"
#include "words/words_test_fixture.h"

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
  ASSERT_EQ(load(""), 0);
  expect_lookups({{"", 0}, {"A", 0}});
  // One empty block.
  ASSERT_EQ(load("e-mail\n"), 0);
  ASSERT_EQ(dictionary.block_count, 1);
  expect_lookups({{"", 0}, {"A", 0}, {"E", 0}});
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

TEST_F(LookupAcrossBlocks, WordClosingABlockIsNotSeenAsAPrefixOfTheNextBlocksWords) {
  // Only the block holding PAW is scanned, so PAWN and PAWS are not seen.
  expect_lookups({{"PAW", 1}, {"PAWN", 1}, {"PAWS", 1}});
}

TEST_F(LookupAcrossBlocks, PrefixRunningIntoTheNextBlockIsFoundInTheFirst) {
  expect_lookups({{"PA", 2}, {"P", 2}, {"PE", 2}, {"PEN", 1}, {"R", 2}, {"RAT", 1}});
}

TEST_F(LookupAcrossBlocks, LettersBetweenTwoBlocksFindNothing) {
  // After PAW, the last word of the first block, and before PAWN, the first of the second.
  expect_lookups({{"PAWK", 0}, {"PAWA", 0}, {"PAX", 0}, {"PAV", 0}, {"RAZ", 0}, {"S", 0}});
}

TEST_F(LookupAcrossBlocks, WordsOfEveryBlockAreFound) {
  expect_lookups({{"AAA", 1}, {"AA", 2}, {"GBI", 1}, {"GBJ", 0}, {"GB", 2}, {"PAWNS", 0}});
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

}  // namespace
