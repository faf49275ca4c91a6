// Saved games as the player meets them on the screen: pipes that would make S or L wait,
// a reader that leaves in the middle of a save, and games as large as the counters allow.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "support/saved_games.h"
#include "terminal/harness.h"
#include "terminal/screen_map.h"
#include "terminal/temp_directory.h"

namespace {

constexpr int message_row = 2;
constexpr int message_column = 2;
constexpr int message_width = 76;
constexpr int entry_row = 13;  // the word-entry field during play
constexpr int entry_column = 46;
const std::string file_prompt = "Enter filename: ";

// The message line holding exactly a text, blanks after it.
std::string message_line(const std::string& text) {
  return text + std::string(text.size() < message_width ? message_width - text.size() : 0, ' ');
}

// The game on the cat-and-dog dictionary and matrix, with the menu turned off so that each
// command key is read at the prompt.
class SavedGameScreen : public ::testing::Test {
 protected:
  SavedGameScreen() : term(cat_dog_game(directory)) {}

  void SetUp() override {
    ASSERT_TRUE(wait_for_menu_key(term)) << term.dump();
    term.type("v");
    ASSERT_NO_FATAL_FAILURE(expect_message(""));
  }

  // Waits until the message line holds exactly text and the next command key is awaited.
  void expect_message(const std::string& text) {
    ASSERT_TRUE(term.wait_for_text(message_row, message_column, message_line(text), prompt_cursor_row,
                                   prompt_cursor_column))
        << "expected message [" << text << "]\n"
        << term.dump();
  }

  // Presses S or L and types the file name, once the prompt and then its echo are shown.
  void give_file(const std::string& key, const std::string& name) {
    term.type(key);
    ASSERT_TRUE(term.wait_for_text(message_row, message_column, file_prompt, message_row,
                                   message_column + static_cast<int>(file_prompt.size())))
        << term.dump();
    term.type(name);
    ASSERT_TRUE(term.wait_for_text(message_row, message_column, file_prompt + name, message_row,
                                   message_column + static_cast<int>(file_prompt.size() + name.size())))
        << term.dump();
    term.type("\n");
  }

  // Resumes play with R and waits for the counters, each value with the column after it.
  void expect_play_with_counters(const std::string& counters) {
    term.type("r");
    ASSERT_TRUE(term.wait_until([&] {
      return shown_counters() == counters && term.cursor_row() == entry_row &&
             term.cursor_column() == entry_column;
    })) << "expected the counters "
        << counters << "\n"
        << term.dump();
  }

  // Leaves play and waits for the command prompt.
  void leave_play() {
    term.type("q\n");
    ASSERT_NO_FATAL_FAILURE(expect_message(""));
  }

  // Words, Found and Left as shown, each value with the column after its field, where a
  // digit left from a longer number would stand.
  std::string shown_counters() {
    return term.text(7, 34, 12) + "|" + term.text(8, 34, 12) + "|" + term.text(8, 48, 11);
  }

  // Writes a file into the game's directory.
  void write_file(const std::string& name, const std::string& bytes) {
    std::ofstream out(directory.path() + "/" + name, std::ios::binary);
    out << bytes;
  }

  TempDirectory directory;
  Terminal term;
};

TEST_F(SavedGameScreen, PipesWithNobodyAtTheOtherEndAreRefusedAndTheGameGoesOn) {
  ASSERT_EQ(mkfifo((directory.path() + "/game.pipe").c_str(), 0600), 0);
  ASSERT_NO_FATAL_FAILURE(give_file("l", "game.pipe"));
  ASSERT_NO_FATAL_FAILURE(expect_message("Couldn't load file [game.pipe]"));

  term.type("p");
  ASSERT_TRUE(term.wait_for_text(message_row, message_column, message_line("Done."), entry_row, entry_column))
      << term.dump();
  ASSERT_NO_FATAL_FAILURE(leave_play());
  ASSERT_NO_FATAL_FAILURE(give_file("s", "game.pipe"));
  ASSERT_NO_FATAL_FAILURE(expect_message("Couldn't save game to file [game.pipe]"));
  ASSERT_NO_FATAL_FAILURE(expect_play_with_counters("Words:    4 |Found:    0 |Left:    4 "));
}

TEST_F(SavedGameScreen, ReaderLeavingMidSaveFailsTheSaveAndTheGameGoesOn) {
  write_file("large.sav", large_saved_game("CATSDOGSXXXXXXXX", 3000, 1000));
  ASSERT_NO_FATAL_FAILURE(give_file("l", "large.sav"));
  ASSERT_NO_FATAL_FAILURE(expect_message(file_prompt + "large.sav"));

  std::string fifo = directory.path() + "/game.pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  // A small pipe fills long before the game's 3000 lines are written.
  fcntl(reader, F_SETPIPE_SZ, 4096);
  ASSERT_NO_FATAL_FAILURE(give_file("s", "game.pipe"));
  // Read the start of the save as it comes, then leave.
  std::string received;
  struct pollfd ready = {reader, POLLIN, 0};
  while (received.size() < 1000 && poll(&ready, 1, 10000) == 1) {
    char buffer[1000];
    ssize_t n = read(reader, buffer, sizeof buffer - received.size());
    if (n <= 0) break;
    received.append(buffer, static_cast<size_t>(n));
  }
  close(reader);
  EXPECT_EQ(received.substr(0, 23), "4 4\r\nCATSDOGSXXXXXXXX\r\n") << "the save never reached the pipe";
  ASSERT_NO_FATAL_FAILURE(expect_message("Couldn't save game to file [game.pipe]"));
  ASSERT_NO_FATAL_FAILURE(expect_play_with_counters("Words: 3000 |Found:    3 |Left: 2997 "));
}

TEST_F(SavedGameScreen, CountersShowTheLargestGameAndNoGameLargerThanThat) {
  write_file("too_many.sav", large_saved_game("CATSDOGSXXXXXXXX", 32768, 5000));
  ASSERT_NO_FATAL_FAILURE(give_file("l", "too_many.sav"));
  ASSERT_NO_FATAL_FAILURE(expect_message("Couldn't load file [too_many.sav]"));
  term.type("r");
  ASSERT_NO_FATAL_FAILURE(expect_message("No game in progress to resume !!"));

  write_file("largest.sav", large_saved_game("CATSDOGSXXXXXXXX", 32767, 5000));
  ASSERT_NO_FATAL_FAILURE(give_file("l", "largest.sav"));
  ASSERT_NO_FATAL_FAILURE(expect_message(file_prompt + "largest.sav"));
  ASSERT_NO_FATAL_FAILURE(expect_play_with_counters("Words: 32767|Found:    7 |Left: 32760"));
  ASSERT_NO_FATAL_FAILURE(leave_play());
  // Cancelling draws four-column zeros over the five-digit counts, and nothing of them stays.
  term.type("c");
  ASSERT_TRUE(term.wait_until([&] { return shown_counters() == "Words:    0 |Found:    0 |Left:    0 "; }))
      << term.dump();
}

}  // namespace
