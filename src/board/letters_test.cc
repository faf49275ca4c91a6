// The letter generator, its vowel bias, is_vowel, and the three letter sources of fill_board.
#include "board/letters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "board/board.h"
#include "support/inspect.h"
#include "support/offscreen.h"
#include "tessary.h"

namespace {

// The tests that set preset_matrix or the Board run under this fixture, so reset_game_state runs
// before and after each of them.
class Letters : public ::testing::Test {
 protected:
  void SetUp() override { reset_game_state(); }
  void TearDown() override { reset_game_state(); }
};

// Recomputes the recurrence on a state of its own and compares 20 values per seed. For example,
// seed 0 gives state 1 and result 0, then state 22695478 and result 346.
TEST(Generator, FollowsTheRecurrenceFromASixteenBitSeed) {
  for (uint16_t seed : {0, 1, 2, 12345, 65535}) {
    uint32_t state = seed;
    lcg::srand(seed);
    for (int i = 0; i < 20; i++) {
      state = state * 22695477u + 1u;
      int expected = static_cast<int>((state >> 16) & 0x7FFF);
      ASSERT_EQ(lcg::rand(), expected) << "seed " << seed << ", value " << i;
    }
  }
}

// 100000 draws must stay at or above zero and at or under rand_max, and must pass 32000, which
// shows the mask keeps all 15 bits.
TEST(Generator, ResultsStayWithinFifteenBits) {
  lcg::srand(4321);
  int highest = 0;
  for (int i = 0; i < 100000; i++) {
    int value = lcg::rand();
    ASSERT_GE(value, 0);
    highest = std::max(highest, value);
  }
  EXPECT_LE(highest, lcg::rand_max);
  EXPECT_GT(highest, 32000);  // the whole range is used, not only part of it
}

// 20000 draws from seed 99 must all fall in A to Z, and all 26 letters must appear.
TEST(RandomLetter, ReturnsOnlyUpperCaseLettersAndEveryOneOfThem) {
  seed_random_letters(99);
  std::map<char, int> seen;
  for (int i = 0; i < 20000; i++) {
    char letter = random_letter();
    ASSERT_TRUE(letter >= 'A' && letter <= 'Z') << "got byte " << static_cast<int>(letter);
    seen[letter]++;
  }
  EXPECT_EQ(seen.size(), 26u);
}

// Draws letters the way the game does, on a generator state of its own: a mode from bits 12
// and 13 of one value (1 vowels only, 2 consonants only), then attempts of a value shifted
// right by 0 to 15 places, kept to 7 bits, until an acceptable letter comes.
class ReferenceLetters {
 public:
  explicit ReferenceLetters(uint16_t seed) : state_(seed) {}

  char next() {
    // The mode is drawn once per letter and kept through every redraw; a value of 0x1000 gives
    // mode 1.
    int mode = (rand() >> 12) & 3;
    for (;;) {
      int v = rand();
      // Each attempt takes two generator values and each letter one more for its mode, so the
      // reference stays in step only if this order matches random_letter.
      int s = rand() % 16;
      int c = (v >> s) & 0x7F;
      // Folding before the range test turns 97 ('a') into 'A', while values between the two
      // ranges, such as 91, are drawn again.
      if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
      if (c < 'A' || c > 'Z') continue;
      bool vowel = std::string("AEIOU").find(static_cast<char>(c)) != std::string::npos;
      if ((mode == 1 && !vowel) || (mode == 2 && vowel)) continue;
      return static_cast<char>(c);
    }
  }

 private:
  int rand() {
    state_ = state_ * 22695477u + 1u;
    return static_cast<int>((state_ >> 16) & 0x7FFF);
  }

  uint32_t state_;
};

// Both generators start from the same seed, so one draw taken out of order would shift every later
// letter.
TEST(RandomLetter, DrawsByModeAndShiftFromTheGenerator) {
  for (uint16_t seed : {0, 5, 31337, 65535}) {
    seed_random_letters(seed);
    ReferenceLetters reference(seed);
    for (int i = 0; i < 2000; i++)
      ASSERT_EQ(random_letter(), reference.next()) << "seed " << seed << ", letter " << i;
  }
}

// Over 2000 random matrices about 9/26 of the Cells hold a vowel, each vowel about 0.069
// and each consonant about 0.031. The bounds are five standard deviations of the sample.
TEST_F(Letters, RandomMatricesFavourVowels) {
  constexpr int seeds[] = {3, 1001, 29000, 65000};
  constexpr int matrices_per_seed = 500;
  std::map<char, int> counts;
  int cells = 0;
  for (int seed : seeds) {
    seed_random_letters(static_cast<uint16_t>(seed));
    for (int m = 0; m < matrices_per_seed; m++) {
      ASSERT_EQ(fill_board(nullptr, 4, 4), 0);
      for (char letter : board_letters()) counts[letter]++;
      cells += board_cells;
    }
  }
  // Five standard deviations of a share p over all the cells; with 32000 cells and p = 9/26 this
  // is about 0.013.
  auto bound = [cells](double p) { return 5 * std::sqrt(p * (1 - p) / cells); };
  int vowels = 0;
  for (char v : std::string("AEIOU")) vowels += counts[v];
  const double vowel_share = 9.0 / 26;
  EXPECT_NEAR(static_cast<double>(vowels) / cells, vowel_share, bound(vowel_share));

  // A quarter of the letters spread over 5 vowels, a quarter over 21 consonants, and the other
  // half over all 26 letters.
  const double each_vowel = 0.25 / 5 + 0.5 / 26;
  const double each_consonant = 0.25 / 21 + 0.5 / 26;
  for (char letter = 'A'; letter <= 'Z'; letter++) {
    double share = static_cast<double>(counts[letter]) / cells;
    double expected = is_vowel(letter) ? each_vowel : each_consonant;
    EXPECT_NEAR(share, expected, bound(expected)) << "letter " << letter;
  }
}

// 'Y', lower-case vowels and non-letters all give 0.
TEST(IsVowel, KnowsOnlyTheFiveUpperCaseVowels) {
  struct Case {
    char c;
    int16_t expected;
  };
  const Case cases[] = {{'A', 1}, {'E', 1}, {'I', 1}, {'O', 1}, {'U', 1}, {'Y', 0},
                        {'B', 0}, {'Z', 0}, {'e', 0}, {'a', 0}, {' ', 0}, {'1', 0}};
  for (const Case& c : cases) EXPECT_EQ(is_vowel(c.c), c.expected) << "character '" << c.c << "'";
}

// Only the first sixteen characters are copied, but every character typed must be a letter. So a
// seventeenth 'q' is simply dropped, while a '1' in that place fails the whole call.
TEST_F(Letters, TypedLettersAreCheckedWhole) {
  struct Case {
    const char* name;
    const char* typed;
    int16_t result;
    const char* board;  // the Board afterwards
  };
  const char* before = "QQQQRRRRSSSSTTTT";
  const Case cases[] = {
      {"lower case a to p", "abcdefghijklmnop", 0, "ABCDEFGHIJKLMNOP"},
      {"mixed case", "AbCdEfGhIjKlMnOp", 0, "ABCDEFGHIJKLMNOP"},
      {"seventeen letters use the first sixteen", "abcdefghijklmnopq", 0, "ABCDEFGHIJKLMNOP"},
      {"a digit after sixteen letters", "abcdefghijklmnop1", -1, before},
      {"a blank among the first sixteen", "abcdefg ijklmnopq", -1, before},
      {"a byte above 127", "abcdefgh\xe9jklmnop", -1, before},
      {"fifteen letters", "abcdefghijklmno", -1, before},
      {"nothing typed", "", -1, before},
  };
  for (const Case& c : cases) {
    // The Board is reset before each case, so a failed case shows that it left the Board
    // untouched.
    set_board_letters(before, 4, 4);
    EXPECT_EQ(fill_board(c.typed, 4, 4), c.result) << c.name;
    EXPECT_EQ(board_letters(), c.board) << c.name;
  }
}

TEST_F(Letters, TypedLettersWinOverThePreset) {
  preset_matrix = "PRESETPRESETPRES";
  ASSERT_EQ(fill_board("abcdefghijklmnop", 4, 4), 0);
  EXPECT_EQ(board_letters(), "ABCDEFGHIJKLMNOP");
}

// The preset is only upper-cased: '1', '?' and the blank stay, and "XYZ" past sixteen characters
// is ignored. The second fill shows the preset used again.
TEST_F(Letters, PresetIsUpperCasedButNotChecked) {
  preset_matrix = "ab1?cdef ghijklmXYZ";
  ASSERT_EQ(fill_board(nullptr, 4, 4), 0);
  EXPECT_EQ(board_letters(), "AB1?CDEF GHIJKLM");
  // Every game of the run gets the same matrix.
  set_board_letters("QQQQRRRRSSSSTTTT", 4, 4);
  ASSERT_EQ(fill_board(nullptr, 4, 4), 0);
  EXPECT_EQ(board_letters(), "AB1?CDEF GHIJKLM");
}

// Seeding twice with 2024 replays the same letters, so fill_board must draw exactly one random
// letter per Cell, in Cell order.
TEST_F(Letters, RandomMatrixTakesSixteenLettersInCellOrder) {
  seed_random_letters(2024);
  std::string expected;
  for (int i = 0; i < board_cells; i++) expected += random_letter();
  seed_random_letters(2024);
  ASSERT_EQ(fill_board(nullptr, 4, 4), 0);
  EXPECT_EQ(board_letters(), expected);
}

}  // namespace
