// The message and debug lines of cmdwin, and the shortening of long paths in messages.
#include "screen/messages.h"

#include <curses.h>
#include <gtest/gtest.h>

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

TEST_F(MessagesTest, TextLongerThanTheLineIsWrittenWhole) {
  std::string text(75, '-');
  text += "XY";  // 77 characters: the last one lands in column 78
  show_message(text.c_str());
  EXPECT_EQ(shown(2, 2, 77), text);
}

TEST_F(MessagesTest, TrailingNewlineIsWrittenWithTheText) {
  show_message("Couldn't load file [game]\n");
  // The newline moved the cursor to the start of the next row.
  EXPECT_EQ(getcury(cmdwin), 3);
  EXPECT_EQ(getcurx(cmdwin), 0);
  EXPECT_EQ(message_line(), "Couldn't load file [game]");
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

// A path whose every slice is different, so a tail taken from the wrong place shows.
std::string numbered_path(size_t length) {
  std::string path;
  for (int i = 0; path.size() < length; i++) path += "/d" + std::to_string(i);
  return path.substr(0, length);
}

struct PathCase {
  const char* format;
  unsigned long count;
  const char* before;  // the text before the path
  const char* after;   // the text after it
};

const PathCase path_cases[] = {
    {"Cannot open dictionary file [%s] !!", 0, "Cannot open dictionary file [", "] !!"},
    {"Dictionary [%s] loaded, with %lu words.", 51810, "Dictionary [", "] loaded, with 51810 words."},
    {"Couldn't load file [%s]\n", 0, "Couldn't load file [", "]\n"},
};

TEST(PathMessage, ShortPathIsShownWhole) {
  for (const PathCase& c : path_cases) {
    EXPECT_EQ(path_message(c.format, "words", c.count), std::string(c.before) + "words" + c.after);
  }
}

TEST(PathMessage, LongPathKeepsItsTailAndTheMessageItsEnd) {
  for (const PathCase& c : path_cases) {
    std::string before = c.before;
    std::string after = c.after;
    size_t room = 127 - before.size() - after.size();  // the longest path shown whole
    for (size_t length : {room, room + 1, room + 40, size_t{1000}}) {
      SCOPED_TRACE(std::string(c.format) + " with a path of " + std::to_string(length));
      std::string path = numbered_path(length);
      std::string text = path_message(c.format, path.c_str(), c.count);
      ASSERT_LE(text.size(), 127u);
      ASSERT_EQ(text.substr(0, before.size()), before);
      ASSERT_GE(text.size(), before.size() + after.size());
      EXPECT_EQ(text.substr(text.size() - after.size()), after);
      std::string shown_path = text.substr(before.size(), text.size() - before.size() - after.size());
      if (length <= room) {
        EXPECT_EQ(shown_path, path);
      } else {
        EXPECT_EQ(text.size(), 127u);
        ASSERT_EQ(shown_path.substr(0, 3), "...");
        std::string tail = shown_path.substr(3);
        EXPECT_EQ(tail, path.substr(path.size() - tail.size()));
      }
    }
  }
}

}  // namespace
