// A whole scripted game under valgrind memcheck — start, play words, save, cancel, load,
// resume, give up through the word pages, change the word lengths, quit — with no invalid
// read or write and no definitely lost block.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "terminal/harness.h"

namespace {

using std::chrono::milliseconds;

// Under valgrind the game runs many times slower than natively.
constexpr milliseconds slow_step(120000);

const std::string menu_prompt = "          Select a letter: ";
const std::string more_pages = "Press a key to see more...";
const std::string last_page = "Press any key to continue...";

std::string read_log() {
  std::ifstream in(TESSARY_MEMCHECK_LOG);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The lines of valgrind's log that sum up the errors and the leaks.
std::string summary(const std::string& log) {
  std::istringstream in(log);
  std::string out;
  for (std::string line; std::getline(in, line);) {
    if (line.find("ERROR SUMMARY") != std::string::npos ||
        line.find("definitely lost") != std::string::npos ||
        line.find("indirectly lost") != std::string::npos ||
        line.find("in use at exit") != std::string::npos || line.find("Invalid") != std::string::npos) {
      out += line + "\n";
    }
  }
  return out;
}

class MemcheckGame : public testing::Test {
 protected:
  // Types keys, then waits until the text stands at the row and column with the cursor at
  // cursor_row and cursor_column.
  void step(const std::string& keys, int row, int column, const std::string& text, int cursor_row,
            int cursor_column) {
    term_->type(keys);
    auto shown = [&] {
      return term_->text(row, column, static_cast<int>(text.size())) == text &&
             term_->cursor_row() == cursor_row && term_->cursor_column() == cursor_column;
    };
    ASSERT_TRUE(term_->wait_until(shown, slow_step)) << "waiting for [" << text << "]\n" << term_->dump();
  }

  void at_menu(const std::string& keys) { step(keys, 19, 15, menu_prompt, 19, 42); }
  void at_word_entry(const std::string& keys) { step(keys, 13, 34, "Enter word: ", 13, 46); }
  void at_message(const std::string& keys, const std::string& text) {
    step(keys, 2, 2, text, 2, 2 + static_cast<int>(text.size()));
  }
  // A word's message, shown while the game waits for the next word.
  void word_message(const std::string& keys, const std::string& text) { step(keys, 2, 2, text, 13, 46); }

  // The rows of the word columns.
  std::string list_area() {
    std::string text;
    for (int row = 17; row < 24; row++) text += term_->row(row) + "\n";
    return text;
  }

  std::unique_ptr<Terminal> term_;
};

TEST_F(MemcheckGame, ScriptedGameHasNoInvalidAccessAndNoLostBlock) {
  std::remove(TESSARY_MEMCHECK_LOG);
  TerminalOptions options;
  options.env = {{"TESSARYDICT", bundled_words_path()}, {"TESSARYMATRIX", "SERSPATGLINESERS"}};
  options.command_prefix = {TESSARY_VALGRIND,
                            "--tool=memcheck",
                            "--leak-check=full",
                            "--show-leak-kinds=definite,indirect",
                            "--errors-for-leak-kinds=definite,indirect",
                            "--error-exitcode=99",
                            std::string("--log-file=") + TESSARY_MEMCHECK_LOG};
  term_ = std::make_unique<Terminal>(options);
  auto started = std::chrono::steady_clock::now();

  at_menu("");
  at_word_entry("p");
  word_message("sea\n", "[SEA] added to player's list !");
  word_message("pat\n", "[PAT] added to player's list !");
  word_message("lines\n", "[LINES] added to player's list !");
  word_message("SEA\n", "[SEA] already in player's list !");
  word_message("xyzzy\n", "[XYZZY] not in word list !");
  at_menu("q\n");

  at_message("s", "Enter filename: ");
  at_menu("game.sav\n");
  at_menu("c");
  at_message("l", "Enter filename: ");
  at_menu("game.sav\n");
  at_word_entry("r");
  ASSERT_EQ(term_->text(8, 34, 11), "Found:    3") << term_->dump();
  at_menu("q\n");

  at_message("g", "Are you sure you want to give up (YN) ? ");
  at_message("y", more_pages);
  // Page through the rest of the words: each key shows a new page, the last one waits for
  // a key to go back to the menu.
  for (int page = 2;; page++) {
    ASSERT_LT(page, 50) << "the word pages never ended\n" << term_->dump();
    std::string shown = list_area();
    term_->type(" ");
    ASSERT_TRUE(term_->wait_until(
        [&] {
          if (term_->cursor_row() != 2) return false;
          if (term_->text(2, 2, 28) == last_page) return term_->cursor_column() == 30;
          return term_->text(2, 2, 26) == more_pages && term_->cursor_column() == 28 && list_area() != shown;
        },
        slow_step))
        << term_->dump();
    if (term_->text(2, 2, 28) == last_page) break;
  }
  at_menu(" ");

  // New word lengths reload the dictionary from its own copy of the path.
  at_message("w", "Enter MINIMUM word length (range=2-9): ");
  at_message("3\n", "Enter MAXIMUM word length (range=2-9): ");
  at_menu("8\n");
  std::string reloaded = term_->row(2);
  EXPECT_NE(reloaded.find(" loaded, with "), std::string::npos) << term_->dump();

  term_->type("q");
  int status = term_->wait_exit(slow_step);
  auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::string log = read_log();
  printf("game under valgrind: %.1f s\n%s", seconds, summary(log).c_str());
  EXPECT_EQ(status, 0) << "valgrind exits with 99 when it found an error or a lost block:\n" << log;
  EXPECT_NE(log.find("ERROR SUMMARY: 0 errors"), std::string::npos) << log;
  EXPECT_EQ(log.find("Invalid read"), std::string::npos) << log;
  EXPECT_EQ(log.find("Invalid write"), std::string::npos) << log;
}

}  // namespace
