// The message and debug lines of cmdwin, and the shortening of long paths in messages.
#include "screen/messages.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "support/offscreen.h"
#include "tessary.h"

namespace {

class MessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_game_state();
    open_offscreen();
  }
  void TearDown() override {
    close_offscreen();
    reset_game_state();
  }

  // What the terminal shows of a cmdwin row, from a column on.
  static std::string shown(int row, int column = 2, int length = 76) {
    return window_text(curscr, row, column, length);
  }
};

TEST_F(MessagesTest, MessageReplacesTheLineAndReachesTheScreen) {
  show_message("Loading dictionary [words]...");
  EXPECT_EQ(shown(2, 2), "Loading dictionary [words]...");
  show_message("Done.");
  EXPECT_EQ(getcury(cmdwin), 2);
  EXPECT_EQ(getcurx(cmdwin), 7);
  EXPECT_EQ(message_line(), "Done.");
  EXPECT_EQ(shown(2, 1, 78), " Done.");
}

TEST_F(MessagesTest, EmptyMessageBlanksTheLineAndLeavesTheCursorAtItsStart) {
  show_message("No game to save !!");
  show_message("");
  EXPECT_EQ(shown(2, 1, 78), "");
  EXPECT_EQ(getcury(cmdwin), 2);
  EXPECT_EQ(getcurx(cmdwin), 2);
}

// Whether cmdwin's frame stands whole on the rows of the two lines.
bool frame_whole() {
  for (int row : {2, 3}) {
    for (int column : {0, 79}) {
      if ((mvwinch(cmdwin, row, column) & A_CHARTEXT) != (ACS_VLINE & A_CHARTEXT)) return false;
    }
  }
  return true;
}

TEST_F(MessagesTest, TextLongerThanTheLineIsCutAtItsEnd) {
  std::string text(75, '-');
  text += "XY";  // 77 characters: the last one would land in column 78
  for (auto show : {show_message, show_debug}) {
    mvwaddch(cmdwin, 2, 78, '>');
    mvwaddch(cmdwin, 3, 78, '>');
    show(text.c_str());
    EXPECT_TRUE(frame_whole());
  }
  EXPECT_EQ(shown(2, 2, 77), text.substr(0, 76) + ">");
  EXPECT_EQ(shown(3, 2, 77), text.substr(0, 76) + ">");
}

TEST_F(MessagesTest, TrailingNewlineIsNotWritten) {
  show_debug("a trace");
  show_message("Couldn't load file [game]\n");
  // The cursor stays after the text, and neither the frame nor the debug line is erased.
  EXPECT_EQ(getcury(cmdwin), 2);
  EXPECT_EQ(getcurx(cmdwin), 27);
  EXPECT_EQ(message_line(), "Couldn't load file [game]");
  EXPECT_EQ(debug_line(), "a trace");
  EXPECT_TRUE(frame_whole());
}

TEST_F(MessagesTest, BlankingSparesColumnsOneAndSeventyEight) {
  mvwaddch(cmdwin, 2, 1, '<');
  mvwaddch(cmdwin, 2, 78, '>');
  mvwaddch(cmdwin, 3, 1, '[');
  mvwaddch(cmdwin, 3, 78, ']');
  show_message("message");
  show_debug("debug");
  EXPECT_EQ(shown(2, 1, 78), "<message" + std::string(69, ' ') + ">");
  EXPECT_EQ(shown(3, 1, 78), "[debug" + std::string(71, ' ') + "]");
  clear_message();
  clear_debug();
  EXPECT_EQ(shown(2, 1, 78), "<" + std::string(76, ' ') + ">");
  EXPECT_EQ(shown(3, 1, 78), "[" + std::string(76, ' ') + "]");
}

TEST_F(MessagesTest, MessageAndDebugLinesAreIndependent) {
  show_message("a message");
  show_debug("Building word starting at [A] (R=0 C=0)");
  EXPECT_EQ(shown(2, 2), "a message");
  EXPECT_EQ(shown(3, 2), "Building word starting at [A] (R=0 C=0)");

  show_message("x");
  EXPECT_EQ(shown(3, 2), "Building word starting at [A] (R=0 C=0)");
  show_debug("y");
  EXPECT_EQ(shown(2, 2), "x");

  clear_debug();
  EXPECT_EQ(shown(2, 2), "x");
  EXPECT_EQ(shown(3, 2), "");
  show_debug("z");
  clear_message();
  EXPECT_EQ(shown(2, 2), "");
  EXPECT_EQ(shown(3, 2), "z");
}

TEST_F(MessagesTest, PromptLeavesTheCursorRightAfterItself) {
  show_message("an earlier, longer result");
  show_prompt("Enter filename: ");
  EXPECT_EQ(shown(2, 2), "Enter filename:");
  EXPECT_EQ(getcury(cmdwin), 2);
  EXPECT_EQ(getcurx(cmdwin), 18);
}

// A path whose every slice is different, so a piece taken from the wrong place shows.
std::string numbered_path(size_t length) {
  std::string path;
  for (int i = 0; path.size() < length; i++) path += "/d" + std::to_string(i);
  return path.substr(0, length);
}

struct QuotedCase {
  const char* format;
  unsigned long count;
  const char* before;  // the text before the quoted one
  const char* after;   // the text after it, without a line end
};

const QuotedCase quoted_cases[] = {
    {"Cannot open dictionary file [%s] !!", 0, "Cannot open dictionary file [", "] !!"},
    {"Dictionary [%s] loaded, with %lu words.", 51810, "Dictionary [", "] loaded, with 51810 words."},
    {"Couldn't load file [%s]\n", 0, "Couldn't load file [", "]"},
    {"[%s] not in word list !", 0, "[", "] not in word list !"},
};

TEST(QuotedMessage, ShortTextIsShownWhole) {
  for (const QuotedCase& c : quoted_cases) {
    std::string text = quoted_message(c.format, "words", c.count);
    EXPECT_EQ(text.substr(0, text.find('\n')), std::string(c.before) + "words" + c.after);
  }
}

TEST(QuotedMessage, LongTextIsShortenedInItsMiddleToFitTheLine) {
  for (const QuotedCase& c : quoted_cases) {
    std::string before = c.before;
    std::string after = c.after;
    size_t room = 76 - before.size() - after.size();  // the longest text shown whole
    for (size_t length : {room, room + 1, room + 40, size_t{1000}}) {
      SCOPED_TRACE(std::string(c.format) + " with a text of " + std::to_string(length));
      std::string quoted = numbered_path(length);
      std::string text = quoted_message(c.format, quoted.c_str(), c.count);
      // A line end of the format stays, but is not shown.
      EXPECT_EQ(text.back() == '\n', std::string(c.format).back() == '\n');
      if (text.back() == '\n') text.pop_back();
      ASSERT_LE(text.size(), 76u);
      ASSERT_EQ(text.substr(0, before.size()), before);
      ASSERT_EQ(text.substr(text.size() - after.size()), after);
      std::string shown_text = text.substr(before.size(), text.size() - before.size() - after.size());
      if (length <= room) {
        EXPECT_EQ(shown_text, quoted);
        continue;
      }
      EXPECT_EQ(text.size(), 76u);
      size_t dots = shown_text.find("...");
      ASSERT_NE(dots, std::string::npos) << shown_text;
      std::string head = shown_text.substr(0, dots);
      std::string tail = shown_text.substr(dots + 3);
      EXPECT_EQ(head, quoted.substr(0, head.size()));
      EXPECT_EQ(tail, quoted.substr(quoted.size() - tail.size()));
      // Both ends keep about half of the room.
      EXPECT_LE(head.size() > tail.size() ? head.size() - tail.size() : tail.size() - head.size(), 1u);
    }
  }
}

}  // namespace
