// How many columns text takes on the screen, how much of it fits, and where its characters
// begin.
#include "screen/utf8_width.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "support/offscreen.h"
#include "tessary.h"

namespace {

// Columns of texts as curses shows them, in the locale the game runs in: exact for the
// characters of the locale, never fewer than curses takes for anything else.
TEST(TextColumns, CountsWhatTheScreenShows) {
  struct Case {
    const char* locale;
    std::string text;
    int columns;           // -1: whatever curses takes, or more
    int fitting_in_three;  // bytes of the longest start that fits three columns; -1: not checked
  };
  const Case cases[] = {
      {"C", "abcd", 4, 3},
      {"C",
       "a\x01"
       "b",
       4, 2},  // a control character shows as ^A
      {"C", "\xc3\xa9t\xc3\xa9", -1, 0},
      {"C.UTF-8", "\xc3\xa9t\xc3\xa9", 3, 5},         // été
      {"C.UTF-8", "\xe6\x97\xa5\xe6\x97\xa5", 4, 3},  // two wide characters
      {"C.UTF-8", "a\tb", -1, 1},
      {"C.UTF-8", "ab\xc3", -1, 2},  // a character cut short
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " [" + c.text + "]");
    ASSERT_NE(setlocale(LC_CTYPE, c.locale), nullptr);
    // Curses learns the locale when its screen starts.
    open_offscreen();
    wmove(cmdwin, 1, 1);
    waddnstr(cmdwin, c.text.c_str(), static_cast<int>(c.text.size()));
    int shown_columns = getcurx(cmdwin) - 1;
    int columns = text_columns(c.text.c_str(), c.text.size());
    if (c.columns >= 0) {
      EXPECT_EQ(columns, c.columns);
      EXPECT_EQ(shown_columns, c.columns);
    } else {
      EXPECT_GE(columns, shown_columns);
    }
    if (c.fitting_in_three >= 0) {
      EXPECT_EQ(text_fitting(c.text.c_str(), c.text.size(), 3), static_cast<size_t>(c.fitting_in_three));
    }
    close_offscreen();
  }
  setlocale(LC_CTYPE, "C");
}

// The end of a text that fits some columns, in whole characters.
TEST(TextColumns, TailFittingKeepsWholeCharactersFromTheEnd) {
  struct Case {
    std::string text;
    int columns;
    size_t tail;
  };
  const Case cases[] = {
      {"abcdef", 3, 3},
      {"abc", 5, 3},
      {"abc", 0, 0},
      {"\xc3\xa9t\xc3\xa9", 2, 3},          // "té"
      {"a\xe6\x97\xa5\xe6\x97\xa5", 3, 3},  // one wide character, not half of the other
  };
  ASSERT_NE(setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE("[" + c.text + "] in " + std::to_string(c.columns));
    EXPECT_EQ(text_tail_fitting(c.text.c_str(), c.text.size(), c.columns), c.tail);
  }
  setlocale(LC_CTYPE, "C");
}

// Character boundaries in UTF-8, whatever the locale: a lead byte tells its character's
// length, and the last character begins at its lead byte.
TEST(Utf8Characters, LengthsAndTheLastCharactersStart) {
  struct Case {
    std::string text;
    size_t first_length;  // of the character the first byte begins
    size_t last_start;
  };
  const Case cases[] = {
      {"a", 1, 0},
      {"ab", 1, 1},
      {"\xc3\xa9", 2, 0},
      {"a\xe6\x97\xa5", 1, 1},
      {"\xe6\x97\xa5", 3, 0},
      {"\xf0\x9f\x98\x80", 4, 0},
      {"a\xf0\x9f", 1, 1},  // a character cut short still begins at its lead byte
      {"\x80\x80", 1, 0},   // continuation bytes alone: nothing before them
      {"", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("[" + c.text + "]");
    if (!c.text.empty()) {
      EXPECT_EQ(utf8_character_length(static_cast<unsigned char>(c.text[0])), c.first_length);
    }
    EXPECT_EQ(last_character_start(c.text.data(), c.text.size()), c.last_start);
  }
}

}  // namespace
