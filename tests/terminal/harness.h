// The terminal harness: runs the real tessary binary in a pseudo-terminal of a chosen
// size, types keys into it and reads the screen back through a terminal emulator.
#ifndef TESSARY_TESTS_TERMINAL_HARNESS_H
#define TESSARY_TESTS_TERMINAL_HARNESS_H

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/files.h"

struct VTerm;
struct VTermScreen;

// How to start the game.
struct TerminalOptions {
  int rows = 25;
  int columns = 80;
  std::map<std::string, std::string> env;   // variables to set; TESSARY* are cleared otherwise,
                                            // TERM is the harness's own unless set here
  std::string directory;                    // working directory; empty: a new temporary one
  std::string binary;                       // empty: the tessary of this build
  std::vector<std::string> args;            // command-line arguments after the program's name
  std::vector<std::string> command_prefix;  // words run before the program (a wrapper such as
                                            // valgrind); the first is an absolute path
};

// A running game and the screen it has drawn so far.
class Terminal {
 public:
  explicit Terminal(const TerminalOptions& options = TerminalOptions());
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Sends bytes to the game as typed keys.
  void type(const std::string& keys);

  // Presses a special key as the terminal sends it in its present mode: Up, Down, Left,
  // Right, Home, End, PageUp, PageDown, Insert, Delete, Backspace, Escape, F1 to F12.
  void press(const std::string& key);

  // Changes the terminal's size, as a window being resized does: the emulator's screen
  // takes the new size, blank, and the game is told of it.
  void resize(int rows, int columns);

  // The terminal's present modes (echo, canonical input, ...) as the game's side sees them.
  struct termios modes();

  // The character at a screen cell, as UTF-8; a blank for an empty cell.
  std::string cell(int row, int column);

  // length characters from a cell on (to the row's end when -1), as UTF-8.
  std::string text(int row, int column = 0, int length = -1);

  // A whole row, trailing blanks removed.
  std::string row(int row);

  // The screen's size.
  int rows() const { return rows_; }
  int columns() const { return columns_; }

  // The cursor's row and column.
  int cursor_row();
  int cursor_column();

  // Every byte the game has written to the terminal so far.
  const std::string& output() const { return output_; }

  // The number of beeps so far.
  int bells() const { return bells_; }

  // Reads output until the condition holds or the time runs out; returns whether it held.
  bool wait_until(const std::function<bool()>& condition,
                  std::chrono::milliseconds timeout = std::chrono::milliseconds(10000));

  // Waits until the text stands at the row and column, and, when given, the cursor at
  // cursor_row and cursor_column.
  bool wait_for_text(int row, int column, const std::string& text, int cursor_row = -1,
                     int cursor_column = -1);

  // How far typing and the game's reading have come, taken before typing keys.
  struct KeysMark {
    size_t typed;
    uint64_t read;
  };
  KeysMark mark_keys();

  // Waits until the game has read every byte typed since the mark and has nothing left to
  // decide: it is blocked on the keyboard without a time limit, as when it waits for the
  // next key. A key that changes nothing on the screen is awaited so, by its being taken.
  bool wait_keys_taken(const KeysMark& mark,
                       std::chrono::milliseconds timeout = std::chrono::milliseconds(10000));

  // Waits for the game to end; returns its exit status, or -1 when it is still running
  // or was ended by a signal.
  int wait_exit(std::chrono::milliseconds timeout = std::chrono::milliseconds(10000));

  // Whether the game's process has ended.
  bool exited();

  // The signal that ended the game, or 0.
  int exit_signal() const { return signal_; }

  // Closes the terminal's controlling side, as a window being closed does.
  void hang_up();

  // The screen as text, rows numbered and the cursor marked, for failure messages. (The
  // game's standard error is the terminal too, so what it wrote there shows here.)
  std::string dump();

  // The working directory of the game.
  const std::string& directory() const { return directory_; }

  // The process id of the game.
  pid_t pid() const { return pid_; }

 private:
  // Reads what is there to read within the given time; returns whether anything came.
  bool pump(std::chrono::milliseconds timeout);
  void reap(bool block);
  // The bytes the game has read, from any file, and whether it waits for a key with no time
  // limit; both from /proc.
  uint64_t bytes_read();
  bool blocked_on_keyboard();

  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int master_ = -1;
  pid_t pid_ = -1;
  int status_ = -1;
  int signal_ = 0;
  bool running_ = false;
  int bells_ = 0;
  size_t typed_ = 0;
  std::string output_;
  int rows_;
  int columns_;
  std::string directory_;
  std::unique_ptr<TempDirectory> own_directory_;  // the directory made for this game, if any

  friend int terminal_bell(void* user);
  friend void terminal_reply(const char* bytes, size_t length, void* user);
};

// In a child about to run the game: every signal back to its default and none blocked, as a
// test runner started in the background may pass on ignored ones.
void reset_child_signals();

// The cells a UTF-8 text fills on the screen: one per character.
int utf8_cells(const std::string& text);

// Where the game's own test fixtures lie (tests/data).
std::string test_data(const std::string& name);

// The word list bundled with the game, in the source tree.
std::string bundled_words_path();

#endif
