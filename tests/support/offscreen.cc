// Curses on /dev/null for unit tests, and the reset of the game's state between tests.
#include "support/offscreen.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "board/board.h"
#include "screen/windows.h"
#include "tessary.h"
#include "words/dictionary.h"
#include "words/word_list.h"

namespace {

SCREEN* test_screen = nullptr;
FILE* screen_out = nullptr;
FILE* screen_in = nullptr;
FILE* recording = nullptr;  // where the screen's output goes while it is recorded

// Puts a descriptor in place of the screen's keyboard and closes the original.
void replace_keyboard(int fd) {
  dup2(fd, fileno(screen_in));
  close(fd);
}

// Whether the thread is blocked waiting for the keyboard, as the kernel reports it: a task
// that is not running shows its system call and the call's first argument in hexadecimal.
// The game waits in ppoll (271) on the keyboard alone, or reads it (0) with its descriptor
// first.
bool blocked_reading_keyboard(pid_t thread) {
  std::ifstream in("/proc/self/task/" + std::to_string(thread) + "/syscall");
  std::string call;
  std::string fd;
  if (!(in >> call >> fd)) return false;
  char expected[32];
  snprintf(expected, sizeof expected, "0x%x", fileno(screen_in));
  return call == "271" || (call == "0" && fd == expected);
}

}  // namespace

void open_offscreen(int lines, int columns, const char* terminal) {
  close_offscreen();
  setenv("LINES", std::to_string(lines).c_str(), 1);
  setenv("COLUMNS", std::to_string(columns).c_str(), 1);
  use_env(TRUE);
  screen_out = fopen("/dev/null", "w");
  // The game reads its keys from standard input, so the invisible keyboard takes its place.
  screen_in = stdin;
  replace_keyboard(open("/dev/null", O_RDONLY));
  test_screen = newterm(terminal, screen_out, screen_in);
  set_term(test_screen);
  init_windows();
}

void close_offscreen() {
  if (test_screen == nullptr) return;
  if (menuwin != nullptr) delwin(menuwin);
  delwin(cmdwin);
  delwin(boardwin);
  delwin(listwin);
  cmdwin = boardwin = listwin = menuwin = nullptr;
  command_key_column = 0;
  endwin();
  delscreen(test_screen);
  test_screen = nullptr;
  fclose(screen_out);
  screen_in = nullptr;
  if (recording != nullptr) fclose(recording);
  recording = nullptr;
  unsetenv("LINES");
  unsetenv("COLUMNS");
}

std::string window_text(WINDOW* window, int row, int column, int length) {
  char text[512] = {};
  if (length < 0 || length > 511) length = 511;
  mvwinnstr(window, row, column, text, length);
  std::string line = text;
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

std::string message_line() { return window_text(cmdwin, 2, 2, 76); }

std::string debug_line() { return window_text(cmdwin, 3, 2, 76); }

void reset_game_state() {
  free_dictionary();
  free(dict_path);
  dict_path = nullptr;
  free_game_lists();
  debug_flags = 0;
  preset_matrix = nullptr;
  min_word_len = 2;
  max_word_len = 9;
  length_filter = 1;
  menu_enabled = 1;
  game_in_progress = 0;
  clear_board();
  link_neighbours();
}

void queue_keys(const std::string& keys) {
  int ends[2];
  if (pipe(ends) != 0) return;
  // The keys are few and fit the pipe, so writing them all at once cannot block.
  ssize_t written = write(ends[1], keys.data(), keys.size());
  EXPECT_EQ(written, static_cast<ssize_t>(keys.size()));
  close(ends[1]);
  replace_keyboard(ends[0]);
}

size_t unread_keys() {
  int waiting = 0;
  if (ioctl(fileno(screen_in), FIONREAD, &waiting) != 0) return 0;
  return static_cast<size_t>(waiting);
}

int run_with_keys(const std::function<void()>& action, const std::string& keys,
                  const std::function<void(int)>& at_wait) {
  int ends[2];
  if (pipe(ends) != 0) return 0;
  replace_keyboard(ends[0]);
  int typist = ends[1];
  std::atomic<pid_t> thread{0};
  std::atomic<bool> done{false};
  std::thread worker([&] {
    thread = gettid();
    action();
    done = true;
  });
  // Curses is not shared: the screen is only looked at while the action is blocked in read.
  auto wait_for = [&](const std::function<bool()>& condition) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) {
        fprintf(stderr, "run_with_keys: the action neither ended nor waited for a key\n");
        abort();
      }
      std::this_thread::yield();
    }
  };
  int waits = 0;
  for (;;) {
    wait_for([&] { return done || (thread != 0 && blocked_reading_keyboard(thread)); });
    if (done) break;
    if (static_cast<size_t>(waits) >= keys.size()) {
      ADD_FAILURE() << "the action waited for key " << waits + 1 << " of " << keys.size();
      close(typist);  // end of input: the action's read ends the program
      typist = -1;
      break;
    }
    if (at_wait) at_wait(waits);
    EXPECT_EQ(write(typist, &keys[waits], 1), 1);
    waits++;
    wait_for([&] { return done || unread_keys() == 0; });
  }
  worker.join();
  if (typist >= 0) close(typist);
  replace_keyboard(open("/dev/null", O_RDONLY));
  return waits;
}

void record_screen_output() {
  if (screen_out == nullptr || recording != nullptr) return;
  fflush(screen_out);
  recording = tmpfile();
  if (recording == nullptr) return;
  dup2(fileno(recording), fileno(screen_out));
}

std::string screen_output() {
  if (recording == nullptr) return "";
  fflush(screen_out);
  std::string out;
  char buffer[4096];
  off_t at = 0;
  for (;;) {
    ssize_t got = pread(fileno(recording), buffer, sizeof buffer, at);
    if (got <= 0) break;
    out.append(buffer, static_cast<size_t>(got));
    at += got;
  }
  return out;
}
