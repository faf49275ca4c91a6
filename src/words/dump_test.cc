// Dumps of the Dictionary and of word lists: the bytes written, their order, replacing an
// earlier file, and the paths and devices that give -1.
#include "words/dump.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/words_fixture.h"
#include "tessary.h"
#include "words/dictionary.h"
#include "words/word_list.h"

namespace {

using Words = std::vector<std::string>;

// Fixture for the dump tests; whatever list a test builds in list_ is freed before the base
// fixture's own teardown.
class Dump : public WordsTest {
 protected:
  void TearDown() override {
    list_free(list_);
    WordsTest::TearDown();
  }

  // The bytes of a dump of the words: each word, then CR LF.
  static std::string dumped(const Words& words) {
    std::string bytes;
    // Each word gets CR LF because text_write turns every "\n" into "\r\n"; for example {"CAT",
    // "DOG"} gives "CAT\r\nDOG\r\n".
    for (const auto& word : words) bytes += word + "\r\n";
    return bytes;
  }

  WordList list_ = nullptr;
};

TEST_F(Dump, DictionaryDumpHoldsTheAcceptedLinesInSortedOrder) {
  // The expected dump shows lower-case lines stored upper-case and "e-mail", which holds a
  // non-letter, left out.
  ASSERT_EQ(load("cat\nDog\ne-mail\nEMU\n"), 0);
  std::string out = path("dict.wds");
  EXPECT_EQ(dump_dictionary(out.c_str()), 0);
  EXPECT_EQ(read_file(out), "CAT\r\nDOG\r\nEMU\r\n");
  // A file out of order is stored sorted, duplicates and all.
  ASSERT_EQ(load("zoo\nant\nzoo\n"), 0);
  EXPECT_EQ(dump_dictionary(out.c_str()), 0);
  EXPECT_EQ(read_file(out), "ANT\r\nZOO\r\nZOO\r\n");
}

TEST_F(Dump, DictionaryDumpRunsThroughEveryBlock) {
  // 9000 three-letter words, which the next assertion requires to fill exactly three blocks, so
  // the dump must step from block to block.
  Words words = sequence_words(9000, 3);
  ASSERT_EQ(load(lines_of(words)), 0);
  ASSERT_EQ(dictionary.block_count, 3);
  std::string out = path("dict.wds");
  EXPECT_EQ(dump_dictionary(out.c_str()), 0);
  // The expected bytes keep the generated order, so the dump passes only if sequence_words yields
  // words already in stored order.
  EXPECT_EQ(read_file(out), dumped(words));
}

TEST_F(Dump, DictionaryWithoutWordsDumpsAnEmptyFile) {
  std::string out = path("dict.wds");
  // No Dictionary at all, then one empty block.
  EXPECT_EQ(dump_dictionary(out.c_str()), 0);
  EXPECT_TRUE(std::filesystem::exists(out));
  EXPECT_EQ(read_file(out), "");
  ASSERT_EQ(load("e-mail\n"), 0);
  // Seeds an older non-empty file, so an empty result proves the dump truncated it rather than
  // leaving it alone.
  file("dict.wds", "OLD\r\n");
  EXPECT_EQ(dump_dictionary(out.c_str()), 0);
  EXPECT_EQ(read_file(out), "");
}

TEST_F(Dump, WordListDumpFollowsTheListFromItsHead) {
  // Per the expected output, list_insert keeps the list sorted and stores the repeated ACT once.
  for (const char* word : {"DOG", "ACT", "CAT", "ACT", "ACTS"}) list_ = list_insert(word, list_);
  std::string out = path("valid.wds");
  EXPECT_EQ(dump_word_list(out.c_str(), list_), 0);
  EXPECT_EQ(read_file(out), "ACT\r\nACTS\r\nCAT\r\nDOG\r\n");
}

TEST_F(Dump, EmptyWordListDumpsAnEmptyFile) {
  std::string out = path("user.wds");
  EXPECT_EQ(dump_word_list(out.c_str(), nullptr), 0);
  EXPECT_TRUE(std::filesystem::exists(out));
  EXPECT_EQ(read_file(out), "");
}

TEST_F(Dump, DumpReplacesTheWholeEarlierFile) {
  std::string out = path("valid.wds");
  // The earlier file is longer than the dump, so any byte left over from it would show at the end.
  file("valid.wds", "SOMETHING\r\nLONGER\r\nTHAN\r\nTHE\r\nDUMP\r\n");
  list_ = list_insert("CAT", list_);
  EXPECT_EQ(dump_word_list(out.c_str(), list_), 0);
  EXPECT_EQ(read_file(out), "CAT\r\n");

  ASSERT_EQ(load("cat\ndog\nemu\n"), 0);
  std::string dict_out = path("dict.wds");
  ASSERT_EQ(dump_dictionary(dict_out.c_str()), 0);
  // Reloading replaces the earlier words, leaving OX as the only word.
  ASSERT_EQ(load("ox\n"), 0);
  EXPECT_EQ(dump_dictionary(dict_out.c_str()), 0);
  EXPECT_EQ(read_file(dict_out), "OX\r\n");
}

TEST_F(Dump, PathsThatCannotBeWrittenGiveMinusOne) {
  // /dev/full opens, but writes to it fail; the failure is caught when text_close_write flushes.
  ASSERT_TRUE(full_device_present()) << "/dev/full is not a device on this machine";
  ASSERT_EQ(load("cat\ndog\n"), 0);
  list_ = list_insert("CAT", list_);
  struct Case {
    const char* name;
    const char* path;
  };
  std::string no_directory = path("absent/dict.wds");
  const Case cases[] = {
      {"null path", nullptr},
      {"directory that does not exist", no_directory.c_str()},
      {"a directory", directory_.c_str()},
      {"a full device", "/dev/full"},
  };
  for (const Case& c : cases) {
    // A null path returns -1 before fopen; the other three cases fail at fopen or while writing.
    EXPECT_EQ(dump_dictionary(c.path), -1) << c.name;
    EXPECT_EQ(dump_word_list(c.path, list_), -1) << c.name;
  }
  EXPECT_FALSE(std::filesystem::exists(no_directory));
}

}  // namespace
