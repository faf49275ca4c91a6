// Keys from the terminal, read a byte at a time as far as each key needs and decoded by
// the times the bytes came; the waits between them notice a change of size and Ctrl-Z.
#include "screen/keyboard.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "screen/terminal.h"
#include "screen/windows.h"

namespace {

constexpr int control_l = 12;

// The bytes read and not yet decoded, with the time each came, and whether they are inside
// a bracketed paste.
std::string pending_bytes;
std::vector<int64_t> pending_arrivals;
bool pasting = false;
// Bytes seen waiting at the keyboard and not read yet, and when they were seen.
int seen_waiting = 0;
int64_t seen_at = 0;

// The terminal is gone (end of file, hang-up): reading again would only spin.
[[noreturn]] void exit_input_gone() { exit_fatal("tessary: the keyboard input has closed"); }

// Whether the terminal's size differs from the one curses knows; stores the terminal's.
bool size_changed(struct winsize* size) {
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, size) != 0 || size->ws_row == 0 || size->ws_col == 0) return false;
  return size->ws_row != LINES || size->ws_col != COLS;
}

// Tells curses of a new size; it then hands over a resize as the next key.
void notice_size_change() {
  struct winsize size = {};
  if (size_changed(&size)) resizeterm(size.ws_row, size.ws_col);
}

// Milliseconds on a clock that only goes forward.
int64_t now_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Waits until a key can be read, the terminal's size changes or the deadline (milliseconds
// on now_ms's clock; 0 for none) passes; returns whether the keyboard is ready. Curses learns
// of a size change from its signal only when the signal breaks into its read, so a change
// during a redraw would wait for the next key: here the signal is held from the size check
// until the wait has begun, and breaks the wait if it comes. Ctrl-Z is held the same way.
bool wait_for_keyboard(int64_t deadline) {
  sigset_t held;
  sigset_t old_mask;
  sigemptyset(&held);
  sigaddset(&held, SIGWINCH);
  sigaddset(&held, SIGTSTP);
  sigprocmask(SIG_BLOCK, &held, &old_mask);
  if (stop_pending()) {
    stop_for_ctrl_z();
    redraw_screen();
  }
  int ready = 0;
  struct winsize size = {};
  if (!size_changed(&size)) {
    sigset_t waiting_mask = old_mask;
    sigdelset(&waiting_mask, SIGWINCH);
    sigdelset(&waiting_mask, SIGTSTP);
    struct pollfd keyboard = {STDIN_FILENO, POLLIN, 0};
    struct timespec timeout = {};
    if (deadline > 0) {
      int64_t left = std::max<int64_t>(deadline - now_ms(), 0);
      timeout.tv_sec = static_cast<time_t>(left / 1000);
      timeout.tv_nsec = static_cast<long>(left % 1000) * 1'000'000;
    }
    ready = ppoll(&keyboard, 1, deadline > 0 ? &timeout : nullptr, &waiting_mask);
  }
  sigprocmask(SIG_SETMASK, &old_mask, nullptr);
  return ready > 0;
}

// Reads one byte if one has come, noting when; a change of size draws the screen again and
// is no byte. Returns whether either came. Bytes found waiting together are taken to have
// come together, however late the game gets to each, so that a busy machine cannot split a
// key's sequence.
bool read_byte(WINDOW* window) {
  if (seen_waiting == 0) {
    int waiting = 0;
    if (ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0 && waiting > 0) {
      seen_waiting = waiting;
      seen_at = now_ms();
    }
  }
  nodelay(window, TRUE);
  int byte = wgetch(window);
  nodelay(window, FALSE);
  if (byte == ERR) {
    seen_waiting = 0;
    return false;
  }
  if (byte == KEY_RESIZE) {
    note_screen_size();
    redraw_screen();
  } else if (byte <= 255) {  // keypad decoding is off: nothing else comes
    pending_bytes += static_cast<char>(byte);
    pending_arrivals.push_back(seen_waiting > 0 ? seen_at : now_ms());
    if (seen_waiting > 0) seen_waiting--;
  }
  return true;
}

}  // namespace

Key read_any_key(WINDOW* window) {
  bool keyboard_ready = false;
  for (;;) {
    int64_t deadline = 0;
    while (!pending_bytes.empty()) {
      KeyInput input{pending_bytes,  pending_arrivals.data(), now_ms(),
                     get_escdelay(), keyboard_is_utf8(),      pasting};
      DecodedKey decoded = decode_key(input);
      if (decoded.used == 0) {
        deadline = decoded.deadline;
        break;
      }
      pending_bytes.erase(0, decoded.used);
      pending_arrivals.erase(pending_arrivals.begin(),
                             pending_arrivals.begin() + static_cast<long>(decoded.used));
      const Key& key = decoded.key;
      if (key.kind == key_paste_start) pasting = true;
      if (key.kind == key_paste_end) pasting = false;
      if (key.kind == key_report) continue;
      if (!key.pasted && key_byte(key) == control_l) {
        redraw_screen();
        continue;
      }
      return key;
    }
    notice_size_change();
    errno = 0;
    if (read_byte(window)) {
      keyboard_ready = false;
      continue;
    }
    // Ready to read, yet the read brought nothing: the end of the input, or a hang-up.
    if (keyboard_ready && errno != EINTR) exit_input_gone();
    keyboard_ready = wait_for_keyboard(deadline);
  }
}

int read_key(WINDOW* window) {
  for (;;) {
    Key key = read_any_key(window);
    // A paste is no key here: it is dropped whole.
    if (key.pasted || key.kind == key_paste_start || key.kind == key_paste_end) continue;
    int byte = key_byte(key);
    return byte >= 0 ? byte : key_other;
  }
}
