// What the terminal tests share: expected texts at screen places, waits on them, and a game
// started in a directory of its own that holds the fixture files.
#ifndef TESSARY_TESTS_TERMINAL_SESSION_H
#define TESSARY_TESTS_TERMINAL_SESSION_H

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/files.h"
#include "terminal/harness.h"
#include "terminal/places.h"

// The message line holding exactly a text, blanks after it to the line's end.
std::string message_line(const std::string& text);

// The message line holding a message that quotes a text: whole when it fits the line, else
// with the text cut in its middle to "..." so that the message fills the line exactly.
std::string message_quoting(const std::string& before, const std::string& quoted, const std::string& after);

// A text expected at a screen place.
struct At {
  int row;
  int column;
  std::string text;
};

std::vector<At> operator+(std::vector<At> a, const std::vector<At>& b);

// The message line holding exactly a text.
At message(const std::string& text);

// Words, Found and Left as the status panel shows them.
std::vector<At> counters(int words, int found);

// One row of the Board (0 to 3) showing four letters.
At letters_row(int row, const std::string& letters);

// Waits until every text stands at its place and the cursor at the given cell. A wait at the
// word-entry field includes the field being blank, which is drawn with the same refresh.
::testing::AssertionResult wait_for(Terminal& term, std::vector<At> expected, int cursor_row,
                                    int cursor_column);

// Waits until the menu's last line is shown and the cursor waits after it for a key.
bool wait_for_menu_key(Terminal& term);

// Waits for a prompt on the message line with the cursor after it, then answers: a line
// (keys ending in a newline) is typed, its echo after the prompt awaited, and entered;
// anything else is typed as single keys.
void answer_prompt(Terminal& term, const std::string& prompt, const std::string& keys);

// The prompts the commands show on the message line.
extern const std::string file_prompt;
extern const std::string matrix_prompt;
extern const std::string minimum_prompt;
extern const std::string maximum_prompt;
extern const std::string give_up_prompt;
extern const std::string no_words_prompt;

// The session's game with CAT found, as a save writes it.
extern const std::string cat_found_game;

using Env = std::map<std::string, std::string>;

// A game started in a directory of its own holding the commands fixtures, on the matrix
// CATS / ODOG / XXXX / XXXX, whose dictionary holds the seven traceable words AT CAT CATS
// COAT DOG GOD TOGS (and ZEBRA, which cannot be traced).
class GameSession {
 public:
  explicit GameSession(Env env = {}, int rows = 25, int columns = 80);

  // Waits for the menu and the start-up message, then, unless keep_menu, turns the menu off
  // so that every key is read at the command prompt.
  void open(const std::string& startup_message = "Dictionary [commands.words] loaded, with 8 words.",
            bool keep_menu = false);

  // Waits until the message line holds exactly text and the next command key is awaited.
  void expect_message(const std::string& text);

  // Waits until play reads a word, with the message line holding exactly text.
  void expect_play(const std::string& text);

  // Answers a prompt, as answer_prompt does.
  void answer(const std::string& prompt, const std::string& keys);

  // Starts a game with P and leaves play with Q, so a game is in progress.
  void start_and_leave();

  // Starts a game, finds CAT and leaves play, back at the menu or at the command prompt.
  void play_cat(bool menu);

  // Leaves play with Q.
  void leave_play();

  // Tells the game state by what R does: play resumes, or the refusal is shown.
  void expect_game(bool in_progress);

  // The status panel's value fields and the Board's letters, as shown.
  std::string limits();
  std::string counters();
  std::string letters();

  // The game's working directory, and the path of a file in it.
  const std::string& directory() const { return directory_.path(); }
  std::string file(const std::string& name) const { return directory_.file(name); }

 private:
  TempDirectory directory_;

 public:
  Terminal term;
};

#endif
