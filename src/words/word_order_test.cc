// Word files out of order: the loader stores their words sorted, packed exactly as the
// sorted file of the same words, and the boards' answers come out as from a sorted file or
// from an independent solver.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/finder.h"
#include "support/inspect.h"
#include "support/solver.h"
#include "support/words_fixture.h"
#include "tessary.h"
#include "words/dictionary.h"

namespace {

using Words = std::vector<std::string>;

class WordOrder : public WordsTest {
 protected:
  // The words the finder gives on a matrix with the loaded Dictionary.
  Words answers(const std::string& matrix) {
    set_board_letters(matrix.c_str(), 4, 4);
    find_all_words();
    return words_of(word_list);
  }
};

TEST_F(WordOrder, LinesOutOfOrderAreStoredInAscendingOrder) {
  struct Case {
    const char* name;
    std::string lines;
    Words stored;
  };
  const Case cases[] = {
      {"reversed", "zoo\nemu\ndog\ncat\nant\n", {"ANT", "CAT", "DOG", "EMU", "ZOO"}},
      {"one word too early at the end", "cat\ndog\nemu\nant\n", {"ANT", "CAT", "DOG", "EMU"}},
      {"duplicates apart", "dog\ncat\ndog\ncat\n", {"CAT", "CAT", "DOG", "DOG"}},
      {"case decides nothing", "Dog\ncat\nDOG\nCat\n", {"CAT", "CAT", "DOG", "DOG"}},
      {"a word before its prefix", "cats\ncat\nca\n", {"CA", "CAT", "CATS"}},
      {"skipped lines between", "dog\ne-mail\n\ncan't\ncat\nx1\n", {"CAT", "DOG"}},
      {"abbreviations first, as system lists have them",
       "DNA\nDOS\nDan\ndeal\ndean\n",
       {"DAN", "DEAL", "DEAN", "DNA", "DOS"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(load(c.lines), 0);
    EXPECT_EQ(stored_words(), c.stored);
    EXPECT_EQ(dict_word_count(), c.stored.size());
    EXPECT_EQ(message_line(), "Dictionary [" + path("dictionary.txt") + "] loaded, with " +
                                  std::to_string(c.stored.size()) + " words.");
    EXPECT_TRUE(blocks_in_order());
    for (const std::string& word : c.stored) EXPECT_EQ(dict_lookup(word.c_str()) & lookup_word, 1) << word;
  }
}

TEST_F(WordOrder, ShuffledFileIsPackedByteForByteAsTheSortedFile) {
  Words varied;  // words of every length from 2 to 9 letters, so that the packing depends on the order
  for (const std::string& word : sequence_words(6000, 3))
    varied.push_back(word.substr(0, 2 + word[2] % 8) + word);
  std::sort(varied.begin(), varied.end());
  struct Case {
    const char* name;
    Words sorted;
  };
  const Case cases[] = {
      {"the bundled words", file_lines(bundled_words_path)},
      {"words of varied lengths", varied},
      // The last word of a full block ends four bytes before the end of its text.
      {"three-letter words filling whole blocks", sequence_words(9000, 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(load(lines_of(c.sorted), "sorted.txt"), 0);
    std::vector<StoredBlock> expected = stored_blocks();
    ASSERT_GT(expected.size(), 2u);
    ASSERT_EQ(load(lines_of(shuffled(c.sorted)), "shuffled.txt"), 0);
    EXPECT_EQ(stored_blocks().size(), expected.size());
    EXPECT_TRUE(stored_blocks() == expected) << "the shuffled file is packed differently";
    EXPECT_TRUE(blocks_in_order());
  }
}

TEST_F(WordOrder, WordsLongerThanTwelveLettersAreSortedByEveryLetter) {
  // Beyond twelve letters the words are told apart by what follows; the length filter is
  // off to let them in.
  length_filter = 0;
  Words sorted = {"ABCDEFGHIJK",
                  "ABCDEFGHIJKL",
                  "ABCDEFGHIJKLA",
                  "ABCDEFGHIJKLM",
                  "ABCDEFGHIJKLMNOP",
                  "ABCDEFGHIJKLMNOZ",
                  "ABCDEFGHIJKLZ",
                  "ABCDEFGHIJKM",
                  "ZYXWVUTSRQPONMLK",
                  "ZYXWVUTSRQPONMLKJ",
                  "ZZ"};
  ASSERT_EQ(load(lines_of(shuffled(sorted))), 0);
  EXPECT_EQ(stored_words(), sorted);
  EXPECT_TRUE(blocks_in_order());
}

TEST_F(WordOrder, ShuffledCopyGivesTheSameAnswersAsTheSortedFile) {
  const char* const matrices[] = {"CATSODOGRENTLIMA", "DEANPORSTLIEBUCK", "SPINETAROLDGMUCH",
                                  "QUEENSTRAINEDXYZ", "EEEEEEEEEEEEEEEE"};
  Words sorted = file_lines(bundled_words_path);
  std::vector<Words> expected;
  ASSERT_EQ(load(lines_of(sorted), "sorted.txt"), 0);
  for (const char* matrix : matrices) expected.push_back(answers(matrix));
  ASSERT_EQ(load(lines_of(shuffled(sorted)), "shuffled.txt"), 0);
  for (size_t m = 0; m < std::size(matrices); m++) {
    SCOPED_TRACE(matrices[m]);
    EXPECT_EQ(answers(matrices[m]), expected[m]);
  }
  // The table is worth something only if the boards hold words.
  EXPECT_GT(expected[0].size(), 100u);
}

TEST_F(WordOrder, SystemStyleListGivesTheSolversAnswers) {
  // Abbreviations and names first, then the lower-case words, with possessives,
  // contractions and a hyphen among them: the order of a system word list.
  const std::string system_style = std::string(TESSARY_TEST_DATA) + "/system_style.words";
  ASSERT_EQ(load_dictionary(system_style.c_str()), 0);
  EXPECT_TRUE(blocks_in_order());
  Solver solver(system_style, 2, 9);
  struct Case {
    const char* matrix;
    size_t at_least;  // answers the solver must find, so that the case shows something
  };
  const Case cases[] = {
      {"CATSODOGRENTLIMA", 60},
      {"DEANPORSTLIEBUCK", 15},
      {"SPINETAROLDGMUCH", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.matrix);
    Words expected = solver.solve(c.matrix);
    EXPECT_GE(expected.size(), c.at_least);
    EXPECT_EQ(answers(c.matrix), expected);
  }
}

}  // namespace
