// Saved games as the player meets them on the screen: pipes that would make S or L wait,
// a reader that leaves in the middle of a save, games as large as the counters allow, and a
// hand-made matrix of bytes that are no letters.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/files.h"
#include "support/saved_games.h"
#include "terminal/harness.h"
#include "terminal/places.h"
#include "terminal/screen_map.h"
#include "terminal/session.h"

namespace {

// A game of the commands fixture, with the menu turned off so that each command key is read
// at the prompt.
class SavedGameScreen : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(game.open()); }

  // Presses S or L and types the file name, once the prompt and then its echo are shown.
  void give_file(const std::string& key, const std::string& name) {
    game.term.type(key);
    ASSERT_NO_FATAL_FAILURE(game.answer(file_prompt, name + "\n"));
  }

  // Resumes play with R and waits for the counters, each value with the column after it.
  void expect_play_with_counters(const std::string& counters) {
    game.term.type("r");
    ASSERT_TRUE(game.term.wait_until([&] {
      return shown_counters() == counters && game.term.cursor_row() == place::entry_row &&
             game.term.cursor_column() == place::entry_column;
    })) << "expected the counters "
        << counters << "\n"
        << game.term.dump();
  }

  // Words, Found and Left as shown, each value with the column after its field, where a
  // digit left from a longer number would stand.
  std::string shown_counters() {
    return game.term.text(place::words_row, place::panel_column, 12) + "|" +
           game.term.text(place::found_row, place::panel_column, 12) + "|" +
           game.term.text(place::found_row, place::panel_right_column, 11);
  }

  GameSession game;
  Terminal& term = game.term;
};

TEST_F(SavedGameScreen, PipesWithNobodyAtTheOtherEndAreRefusedAndTheGameGoesOn) {
  ASSERT_EQ(mkfifo((game.file("game.pipe")).c_str(), 0600), 0);
  ASSERT_NO_FATAL_FAILURE(give_file("l", "game.pipe"));
  ASSERT_NO_FATAL_FAILURE(game.expect_message("Couldn't load file [game.pipe]"));

  term.type("p");
  ASSERT_NO_FATAL_FAILURE(game.expect_play("Done."));
  ASSERT_NO_FATAL_FAILURE(game.leave_play());
  ASSERT_NO_FATAL_FAILURE(give_file("s", "game.pipe"));
  ASSERT_NO_FATAL_FAILURE(game.expect_message("Couldn't save game to file [game.pipe]"));
  ASSERT_NO_FATAL_FAILURE(expect_play_with_counters("Words:    7 |Found:    0 |Left:    7 "));
}

TEST_F(SavedGameScreen, ReaderLeavingMidSaveFailsTheSaveAndTheGameGoesOn) {
  write_file(game.file("large.sav"), large_saved_game("CATSDOGSXXXXXXXX", 3000, 1000));
  ASSERT_NO_FATAL_FAILURE(give_file("l", "large.sav"));
  ASSERT_NO_FATAL_FAILURE(game.expect_message(file_prompt + "large.sav"));

  std::string fifo = game.file("game.pipe");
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
  ASSERT_NO_FATAL_FAILURE(game.expect_message("Couldn't save game to file [game.pipe]"));
  ASSERT_NO_FATAL_FAILURE(expect_play_with_counters("Words: 3000 |Found:    3 |Left: 2997 "));
}

TEST_F(SavedGameScreen, CountersShowTheLargestGameAndNoGameLargerThanThat) {
  write_file(game.file("too_many.sav"), large_saved_game("CATSDOGSXXXXXXXX", 32768, 5000));
  ASSERT_NO_FATAL_FAILURE(give_file("l", "too_many.sav"));
  ASSERT_NO_FATAL_FAILURE(game.expect_message("Couldn't load file [too_many.sav]"));
  term.type("r");
  ASSERT_NO_FATAL_FAILURE(game.expect_message("No game in progress to resume !!"));

  write_file(game.file("largest.sav"), large_saved_game("CATSDOGSXXXXXXXX", 32767, 5000));
  ASSERT_NO_FATAL_FAILURE(give_file("l", "largest.sav"));
  ASSERT_NO_FATAL_FAILURE(game.expect_message(file_prompt + "largest.sav"));
  ASSERT_NO_FATAL_FAILURE(expect_play_with_counters("Words: 32767|Found:    7 |Left: 32760"));
  ASSERT_NO_FATAL_FAILURE(game.leave_play());
  // Cancelling draws four-column zeros over the five-digit counts, and nothing of them stays.
  term.type("c");
  ASSERT_TRUE(term.wait_until([&] { return shown_counters() == "Words:    0 |Found:    0 |Left:    0 "; }))
      << term.dump();
}

TEST_F(SavedGameScreen, BytesThatAreNoLettersTakeOneCellEachAndLeaveNothingBehind) {
  // A UTF-8 e with an acute accent (two bytes) and a control character in the matrix.
  const std::string bytes = "4 4\r\nCAT\xc3\xa9OD\x01GXXXXXXX\r\nCAT\t1\r\n";
  write_file(game.file("odd.sav"), bytes);
  ASSERT_NO_FATAL_FAILURE(give_file("l", "odd.sav"));
  ASSERT_NO_FATAL_FAILURE(game.expect_message(file_prompt + "odd.sav"));
  const std::vector<std::string> rows = {"C   A   T   ?", "?   O   D   ?", "G   X   X   X", "X   X   X   X"};
  auto board_shows = [&](const std::vector<std::string>& expected) {
    for (int i = 0; i < 4; i++) {
      // One column more than the letters take, where a second cell of a character would stand.
      if (term.text(place::letter_row + 2 * i, place::letter_column, 14) !=
          expected[static_cast<size_t>(i)] + " ")
        return false;
    }
    return true;
  };
  ASSERT_TRUE(term.wait_until([&] { return board_shows(rows); })) << term.dump();

  // The matrix itself is kept as loaded: a save writes the same bytes.
  ASSERT_NO_FATAL_FAILURE(give_file("s", "again.sav"));
  ASSERT_NO_FATAL_FAILURE(game.expect_message(file_prompt + "again.sav"));
  EXPECT_EQ(read_file(game.file("again.sav")), bytes);

  // Cancelling blanks every cell, with no part of a wide character left.
  term.type("c");
  ASSERT_TRUE(term.wait_until([&] { return board_shows(std::vector<std::string>(4, std::string(13, ' '))); }))
      << term.dump();
}

}  // namespace
