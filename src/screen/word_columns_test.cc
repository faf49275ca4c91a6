// Where list_window_add and show_word_list put words in listwin, when they start a new page,
// and the keys show_word_list waits for.
#include "screen/word_columns.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/inspect.h"
#include "support/offscreen.h"
#include "tessary.h"
#include "words/word_list.h"

namespace {

// The rows between listwin's frame lines on a 25-line screen.
constexpr int first_row = 1;
constexpr int last_row = 7;

// Distinct three-letter words that sort in the order of their numbers.
std::string three_letters(int n) {
  return {static_cast<char>('A' + n / 26), static_cast<char>('A' + n % 26), 'X'};
}

std::vector<std::string> three_letter_words(int count) {
  std::vector<std::string> words;
  for (int i = 0; i < count; i++) words.push_back(three_letters(i));
  return words;
}

// Six three-letter words, one of eight letters, then eight of three, in sorted order.
std::vector<std::string> short_long_short_words() {
  std::vector<std::string> words = {"AAA", "AAB", "AAC", "AAD", "AAE", "AAF", "AAGLONGS"};
  for (int i = 0; i < 8; i++) words.push_back(std::string("AB") + static_cast<char>('A' + i));
  return words;
}

// A word row of listwin from a column up to the frame, trailing blanks removed.
std::string row_text(int row, int column = 1) {
  return window_text(listwin, row, column, getmaxx(listwin) - 1 - column);
}

// Whether nothing but the frame is left in listwin.
bool list_window_empty() {
  for (int row = first_row; row <= last_row; row++) {
    if (!row_text(row).empty()) return false;
  }
  return true;
}

// A readable picture of listwin's word rows for failure messages.
std::string list_window_dump() {
  std::string out = "listwin:\n";
  for (int row = first_row; row <= last_row; row++) {
    out += std::to_string(row) + "|" + row_text(row) + "\n";
  }
  return out;
}

// Expects each word at its row and column, found in the order down a column first.
void expect_words_at(const std::vector<std::string>& words, const std::vector<int>& columns, size_t from,
                     size_t to) {
  for (size_t i = from; i < to; i++) {
    int row = first_row + static_cast<int>(i % 7);
    int column = columns[i / 7];
    EXPECT_EQ(window_text(listwin, row, column, static_cast<int>(words[i].size())), words[i])
        << "word " << i << " at row " << row << ", column " << column << "\n"
        << list_window_dump();
  }
}

class WordColumns : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_game_state();
    open_offscreen();
    // The command loop's key mode, in which show_word_list reads its keys.
    noecho();
    cbreak();
    list_window_add("", 1);
  }
  void TearDown() override {
    list_free(list_);
    close_offscreen();
    reset_game_state();
  }

  // Runs show_word_list on the words, giving it keys; returns how many keys it waited for.
  // at_wait sees the screen while it waits.
  int show_list(const std::vector<std::string>& words, const std::function<void(int)>& at_wait) {
    list_ = list_of(words);
    return run_with_keys([this] { show_word_list(list_); }, "abc", at_wait);
  }

  WordList list_ = nullptr;
};

TEST_F(WordColumns, AddFillsSixteenColumnsThenEmptiesTheFullWindow) {
  std::vector<std::string> words = three_letter_words(113);
  std::vector<int> columns;
  for (int c = 0; c < 16; c++) columns.push_back(1 + 5 * c);
  for (int i = 0; i < 111; i++) list_window_add(words[i].c_str(), 0);
  expect_words_at(words, columns, 0, 111);

  // The 112th goes to row 7, column 76; the next column, 81, cannot hold a word as long.
  list_window_add(words[111].c_str(), 0);
  EXPECT_TRUE(list_window_empty()) << list_window_dump();
  list_window_add(words[112].c_str(), 0);
  EXPECT_EQ(row_text(1, 1), words[112]) << list_window_dump();
  EXPECT_EQ(row_text(2, 1), "") << list_window_dump();
}

TEST_F(WordColumns, AddMeasuresTheNextColumnFromTheWordThatEndedTheLastOne) {
  std::vector<std::string> words = short_long_short_words();
  for (const std::string& word : words) list_window_add(word.c_str(), 0);
  // The first column holds the long word, so the second starts at 1 + 8 + 2; that word also
  // ended the first column, so the third starts 8 + 2 further on.
  expect_words_at(words, {1, 11, 21}, 0, words.size());
}

TEST_F(WordColumns, AddCutsAWordTooLongForAnyColumnToAPageOfItsOwn) {
  struct Case {
    const char* name;
    size_t length;
    bool fits;  // else only its first 78 characters show, alone at the top left
  };
  const Case cases[] = {
      {"a word ending just left of the frame", 78, true},
      {"a word one character too long for any column", 79, false},
      {"a word far too long", 90, false},
  };
  for (const Case& c : cases) {
    list_window_add("", 1);
    list_window_add("ABC", 0);
    std::string word;
    for (size_t i = 0; i < c.length; i++) word += static_cast<char>('A' + i % 26);
    list_window_add(word.c_str(), 0);
    if (c.fits) {
      EXPECT_EQ(row_text(1, 1), "ABC") << c.name << "\n" << list_window_dump();
      EXPECT_EQ(row_text(2, 1), word) << c.name << "\n" << list_window_dump();
    } else {
      EXPECT_EQ(row_text(1, 1), word.substr(0, 78)) << c.name << "\n" << list_window_dump();
      EXPECT_EQ(window_text(listwin, 1, 79, 1), window_text(listwin, 2, 79, 1))
          << c.name << ": the frame was written over";
      EXPECT_EQ(row_text(2, 1), "") << c.name << "\n" << list_window_dump();
    }
    // The next word goes below it, by the usual rules.
    list_window_add("DEF", 0);
    EXPECT_EQ(row_text(c.fits ? 3 : 2, 1), "DEF") << c.name << "\n" << list_window_dump();
    // Its column is the page's last: the next would start past the frame, so the window
    // empties once the column is full.
    for (int row = c.fits ? 4 : 3; row <= last_row; row++) {
      list_window_add("GHI", 0);
      EXPECT_EQ(row == last_row, list_window_empty()) << c.name << " at row " << row << "\n"
                                                      << list_window_dump();
    }
  }
}

TEST_F(WordColumns, AddOfTheEmptyWordWithoutResetChangesNothing) {
  list_window_add("ABC", 0);
  record_screen_output();
  size_t sent = screen_output().size();
  list_window_add("", 0);
  EXPECT_EQ(screen_output().size(), sent) << "the empty word sent something to the terminal";
  list_window_add("DE", 0);
  EXPECT_EQ(row_text(1, 1), "ABC") << list_window_dump();
  EXPECT_EQ(row_text(2, 1), "DE") << list_window_dump();
  // ABC is still the column's widest word: the next column starts 3 + 2 on.
  std::vector<std::string> words = {"ABC", "DE", "F", "G", "H", "I", "J", "K"};
  for (size_t i = 2; i < words.size(); i++) list_window_add(words[i].c_str(), 0);
  expect_words_at(words, {1, 6}, 0, words.size());
}

TEST_F(WordColumns, AddWithResetEmptiesTheWindowAndStartsAtTheTopLeft) {
  std::vector<std::string> words = three_letter_words(9);
  for (const std::string& word : words) list_window_add(word.c_str(), 0);
  expect_words_at(words, {1, 6}, 0, words.size());
  list_window_add("", 1);
  EXPECT_TRUE(list_window_empty()) << list_window_dump();
  // The next words start at the top left, and the widest word before the reset no longer
  // counts: after a column of two-letter words the next starts 2 + 2 on.
  std::vector<std::string> pairs = {"AB", "AC", "AD", "AE", "AF", "AG", "AH", "AI"};
  for (const std::string& word : pairs) list_window_add(word.c_str(), 0);
  expect_words_at(pairs, {1, 5}, 0, pairs.size());
  // A reset with a word clears first, then writes the word at the top left.
  list_window_add("ABC", 0);
  list_window_add("DEFG", 1);
  EXPECT_EQ(row_text(1, 1), "DEFG") << list_window_dump();
  EXPECT_EQ(row_text(2, 1), "") << list_window_dump();
}

TEST_F(WordColumns, ShowListPagesAfterSixteenColumns) {
  std::vector<std::string> words = three_letter_words(113);
  std::vector<int> columns;
  for (int c = 0; c < 16; c++) columns.push_back(1 + 5 * c);
  int waits = show_list(words, [&](int wait) {
    if (wait == 0) {
      EXPECT_EQ(message_line(), "Press a key to see more...");
      expect_words_at(words, columns, 0, 112);
    } else {
      EXPECT_EQ(message_line(), "Press any key to continue...");
      EXPECT_EQ(row_text(1, 1), words[112]) << list_window_dump();
      EXPECT_EQ(row_text(1, 4), "") << list_window_dump();
      for (int row = 2; row <= last_row; row++) EXPECT_EQ(row_text(row, 1), "") << list_window_dump();
    }
  });
  EXPECT_EQ(waits, 2);
}

TEST_F(WordColumns, ShowListTurnsThePageBeforeAWordWouldReachTheFrame) {
  // Fifteen columns of three letters; the sixteenth would start at 76, where a four-letter
  // word would end in the frame column.
  std::vector<std::string> words = three_letter_words(105);
  words.push_back("ZZZZ");
  std::vector<int> columns;
  for (int c = 0; c < 15; c++) columns.push_back(1 + 5 * c);
  int waits = show_list(words, [&](int wait) {
    if (wait == 0) {
      EXPECT_EQ(message_line(), "Press a key to see more...");
      expect_words_at(words, columns, 0, 105);
      EXPECT_EQ(row_text(1, 76), "") << list_window_dump();
    } else {
      EXPECT_EQ(row_text(1), "ZZZZ") << list_window_dump();
    }
  });
  EXPECT_EQ(waits, 2);
}

TEST_F(WordColumns, ShowListCutsAWordTooLongForAnyColumnToAPageOfItsOwn) {
  std::string too_long(100, 'Q');
  std::vector<std::string> words = {"AAA", "AAB", too_long, "ZZZ"};
  int waits = show_list(words, [&](int wait) {
    if (wait == 0) {
      EXPECT_EQ(message_line(), "Press a key to see more...");
      EXPECT_EQ(row_text(1, 1), "AAA") << list_window_dump();
      EXPECT_EQ(row_text(3, 1), "") << list_window_dump();
    } else {
      EXPECT_EQ(row_text(1, 1), too_long.substr(0, 78)) << list_window_dump();
      EXPECT_EQ(row_text(2, 1), "ZZZ") << list_window_dump();
    }
  });
  EXPECT_EQ(waits, 2);
}

TEST_F(WordColumns, ShowListOfOneFullPageWaitsOnce) {
  std::vector<std::string> words = three_letter_words(112);
  std::vector<int> columns;
  for (int c = 0; c < 16; c++) columns.push_back(1 + 5 * c);
  int waits = show_list(words, [&](int) {
    EXPECT_EQ(message_line(), "Press any key to continue...");
    expect_words_at(words, columns, 0, 112);
  });
  EXPECT_EQ(waits, 1);
}

TEST_F(WordColumns, ShowListMeasuresColumnsFromTheirOwnWords) {
  std::vector<std::string> words = short_long_short_words();
  // The second column holds only three-letter words, so the third starts 3 + 2 after it.
  int waits = show_list(words, [&](int) { expect_words_at(words, {1, 11, 16}, 0, words.size()); });
  EXPECT_EQ(waits, 1);
}

TEST_F(WordColumns, ShowListOfNoWordsShowsAnEmptyWindowAndWaitsOnce) {
  list_window_add("ABC", 0);
  queue_keys("kz");
  show_word_list(nullptr);
  EXPECT_EQ(unread_keys(), 1u);
  EXPECT_EQ(message_line(), "Press any key to continue...");
  EXPECT_TRUE(list_window_empty()) << list_window_dump();
}

TEST_F(WordColumns, ShowListLeavesTheRunningPositionAlone) {
  for (const std::string& word : three_letter_words(9)) list_window_add(word.c_str(), 0);
  show_list(three_letter_words(20), nullptr);
  // The running display goes on at row 3 of its second column, whose widest word has three
  // letters: the sixth word after starts the third column 3 + 2 on.
  const char* next[] = {"QQA", "QQB", "QQC", "QQD", "QQE", "QQF"};
  for (const char* word : next) list_window_add(word, 0);
  for (int i = 0; i < 5; i++) EXPECT_EQ(window_text(listwin, 3 + i, 6, 3), next[i]) << list_window_dump();
  EXPECT_EQ(window_text(listwin, 1, 11, 3), "QQF") << list_window_dump();
}

}  // namespace
