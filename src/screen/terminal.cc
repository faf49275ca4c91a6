// Start and end of curses, the signals that end the game, and the blocking reads: keys
// decoded whole, and a line editor of our own on top of them.
#include "screen/terminal.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "screen/messages.h"
#include "screen/windows.h"

// Last: it defines a macro for every capability name (lines, columns, ...).
#include <term.h>

namespace {

constexpr int escape = 27;
constexpr int default_escape_delay = 200;  // milliseconds
constexpr int control_h = 8;
constexpr int control_l = 12;
constexpr int control_u = 21;
constexpr int delete_key = 127;

// The terminal as it was before the game took it over, and the text that takes a screen
// out of the game's modes, kept ready for a signal handler that may not call curses.
struct termios saved_modes;
bool modes_saved = false;
char leave_text[256];
size_t leave_length = 0;

// The signals that end the game, each with the line it leaves on standard error.
struct EndingSignal {
  int number;
  const char* line;
};
constexpr EndingSignal ending_signals[] = {
    {SIGHUP, "tessary: ended by signal SIGHUP\n"},
    {SIGINT, "tessary: ended by signal SIGINT\n"},
    {SIGQUIT, "tessary: ended by signal SIGQUIT\n"},
    {SIGTERM, "tessary: ended by signal SIGTERM\n"},
};

// The terminal is gone (end of file, hang-up): reading again would only spin.
[[noreturn]] void exit_input_gone() { exit_fatal("tessary: the keyboard input has closed"); }

// Whether ending signals wait (a save is writing a file), and the first one that came.
volatile sig_atomic_t ending_held = 0;
volatile sig_atomic_t held_signal = 0;

// Hands the terminal back as it was and ends the program; only calls that are safe in a
// signal handler. While signals are held the first is kept for later, and a second of the
// same kind ends the program at once.
void end_by_signal(int number) {
  if (ending_held && held_signal != number) {
    if (held_signal == 0) held_signal = number;
    return;
  }
  if (modes_saved) tcsetattr(STDIN_FILENO, TCSADRAIN, &saved_modes);
  ssize_t ignored = write(STDOUT_FILENO, leave_text, leave_length);
  for (const EndingSignal& s : ending_signals) {
    if (s.number == number) ignored = write(STDERR_FILENO, s.line, strlen(s.line));
  }
  (void)ignored;
  _exit(1);
}

// Adds a terminal capability's text to the text that leaves the game's screen.
void add_leave_capability(const char* name) {
  const char* text = tigetstr(name);
  if (text == nullptr || text == reinterpret_cast<const char*>(-1)) return;
  size_t length = strlen(text);
  if (leave_length + length > sizeof leave_text) return;
  memcpy(leave_text + leave_length, text, length);
  leave_length += length;
}

// Ends the program with a line on standard error, before curses has started.
[[noreturn]] void refuse_terminal(const std::string& line) {
  fprintf(stderr, "%s\n", line.c_str());
  exit(1);
}

// Checks the terminal before curses draws anything on it, and keeps what a signal handler
// needs to give it back.
void check_terminal(const char* term) {
  if (!isatty(STDIN_FILENO)) refuse_terminal("tessary: the standard input is not a terminal");
  if (!isatty(STDOUT_FILENO)) refuse_terminal("tessary: the standard output is not a terminal");
  int status = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &status) != OK) {
    refuse_terminal(std::string("tessary: cannot start the screen on terminal type '") + term + "'");
  }
  const char* move_cursor = tigetstr("cup");
  if (move_cursor == nullptr || move_cursor == reinterpret_cast<const char*>(-1)) {
    del_curterm(cur_term);
    refuse_terminal(std::string("tessary: terminal type '") + term + "' cannot move the cursor");
  }
  // Plain attributes, the keypad in its normal mode, a visible cursor, the normal screen.
  for (const char* name : {"sgr0", "rmkx", "cnorm", "rmcup"}) add_leave_capability(name);
  del_curterm(cur_term);
  modes_saved = tcgetattr(STDIN_FILENO, &saved_modes) == 0;
}

// Catches the signals that end the game, except those the game was started to ignore.
void catch_ending_signals() {
  struct sigaction action = {};
  action.sa_handler = end_by_signal;
  sigfillset(&action.sa_mask);
  for (const EndingSignal& s : ending_signals) {
    struct sigaction old = {};
    if (sigaction(s.number, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    sigaction(s.number, &action, nullptr);
  }
}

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

// Waits until a key can be read or the terminal's size changes; returns whether the keyboard
// is ready. Curses learns of a size change from its signal only when the signal breaks into
// its read, so a change during a redraw would wait for the next key: here the signal is held
// from the size check until the wait has begun, and breaks the wait if it comes.
bool wait_for_keyboard() {
  sigset_t resize_signal;
  sigset_t old_mask;
  sigemptyset(&resize_signal);
  sigaddset(&resize_signal, SIGWINCH);
  sigprocmask(SIG_BLOCK, &resize_signal, &old_mask);
  int ready = 0;
  struct winsize size = {};
  if (!size_changed(&size)) {
    sigset_t waiting_mask = old_mask;
    sigdelset(&waiting_mask, SIGWINCH);
    struct pollfd keyboard = {STDIN_FILENO, POLLIN, 0};
    ready = ppoll(&keyboard, 1, nullptr, &waiting_mask);
  }
  sigprocmask(SIG_SETMASK, &old_mask, nullptr);
  return ready > 0;
}

// Reads one key as curses gives it, once there is one or the size has changed.
int read_raw_key(WINDOW* window) {
  bool keyboard_ready = false;
  for (;;) {
    notice_size_change();
    nodelay(window, TRUE);
    errno = 0;
    int key = wgetch(window);
    nodelay(window, FALSE);
    if (key != ERR) return key;
    // Ready to read, yet the read brought nothing: the end of the input, or a hang-up.
    if (keyboard_ready && errno != EINTR) exit_input_gone();
    keyboard_ready = wait_for_keyboard();
  }
}

// Reads the next byte of a key sequence if it comes soon; ERR when none comes. A resize in
// the middle of the sequence draws the screen again and is no byte of it.
int read_sequence_byte(WINDOW* window) {
  wtimeout(window, std::clamp(get_escdelay(), 10, 200));
  int key = wgetch(window);
  while (key == KEY_RESIZE) {
    redraw_screen();
    key = wgetch(window);
  }
  wtimeout(window, -1);
  return key;
}

// After an Escape that curses did not decode, reads the rest of its sequence, so that no
// part of it is taken as a key of its own.
void drop_sequence(WINDOW* window) {
  int next = read_sequence_byte(window);
  if (next == '[') {
    // A control sequence: parameters and intermediates up to its final byte.
    for (int key = read_sequence_byte(window); key != ERR && !(key >= 0x40 && key <= 0x7E);
         key = read_sequence_byte(window)) {
    }
  } else if (next == 'O') {
    read_sequence_byte(window);
  }
  // Anything else after the Escape is one character typed with Alt, dropped with it.
}

// Whether a key erases the character before the cursor.
bool is_erase_key(int key) {
  return key == KEY_BACKSPACE || key == delete_key || key == control_h || key == erasechar();
}

// Whether a key erases the whole line.
bool is_kill_key(int key) { return key == control_u || key == killchar(); }

// Whether a byte continues a UTF-8 character rather than starting one.
bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The number of bytes of the UTF-8 character that a byte begins.
size_t utf8_length(unsigned char c) {
  if (c >= 0xF8) return 1;
  if (c >= 0xF0) return 4;
  if (c >= 0xE0) return 3;
  if (c >= 0xC0) return 2;
  return 1;
}

}  // namespace

void open_terminal() {
  const char* term = getenv("TERM");
  if (term == nullptr) term = "";
  check_terminal(term);
  setlocale(LC_CTYPE, "");
  catch_ending_signals();
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr)
    refuse_terminal(std::string("tessary: cannot start the screen on terminal type '") + term + "'");
  set_term(screen);
  // Curses waits a whole second after an Escape for the rest of a key sequence, and a key
  // typed in that second joins the Escape; a fifth of a second is time enough for a
  // terminal's sequence. ESCDELAY in the environment still decides.
  if (getenv("ESCDELAY") == nullptr) set_escdelay(default_escape_delay);
  if (COLS < min_screen_columns || LINES < min_screen_lines) {
    int screen_columns = COLS;
    int screen_lines = LINES;
    endwin();
    // Short enough to stay on one row of a terminal that is just too narrow.
    fprintf(stderr, "tessary: the terminal is %dx%d; the game needs at least %dx%d\n", screen_columns,
            screen_lines, min_screen_columns, min_screen_lines);
    exit(1);
  }
}

void hold_ending_signals() {
  held_signal = 0;
  ending_held = 1;
}

void release_ending_signals() {
  ending_held = 0;
  if (held_signal != 0) end_by_signal(held_signal);
}

void exit_fatal(const char* text) {
  if (!isendwin()) endwin();
  fprintf(stderr, "%s\n", text);
  exit(1);
}

int read_key(WINDOW* window) {
  for (;;) {
    int key = read_raw_key(window);
    if (key == KEY_RESIZE || key == control_l) {
      redraw_screen();
      continue;
    }
    if (key == escape) {
      drop_sequence(window);
      return key_unknown;
    }
    return key;
  }
}

void read_field(WINDOW* window, int row, int column, int width, char* buffer, size_t size) {
  std::string text;
  size_t dropping = 0;  // bytes still to come of a character that did not fit
  // Single keys, not echoed: the field shows the text itself, and Ctrl-C stays a signal.
  cbreak();
  noecho();
  for (;;) {
    // The field shows the end of the text, leaving a column for the cursor.
    size_t start = text.size() - text_tail_fitting(text.c_str(), text.size(), width - 1);
    blank_field(window, row, column, width);
    waddstr(window, text.c_str() + start);
    show_window(window);

    int key = read_key(window);
    if (key == '\n' || key == '\r' || key == KEY_ENTER) break;
    if (is_erase_key(key)) {
      while (!text.empty() && is_continuation(static_cast<unsigned char>(text.back()))) text.pop_back();
      if (!text.empty()) text.pop_back();
      dropping = 0;
    } else if (is_kill_key(key)) {
      text.clear();
      dropping = 0;
    } else if (is_plain_key(key) && key >= ' ' && key != delete_key) {
      auto byte = static_cast<unsigned char>(key);
      if (is_continuation(byte) && dropping > 0) {
        dropping--;
        continue;
      }
      dropping = 0;
      size_t length = utf8_length(byte);
      if (text.size() + length > size - 1) {
        // The line is full: a character that does not fit whole is not taken at all.
        dropping = length - 1;
        beep();
        continue;
      }
      text += static_cast<char>(byte);
    }
    // Every other control character and special key means nothing here.
  }
  memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = '\0';
}
