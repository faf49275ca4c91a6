// Start and end of curses, the signals that end or stop the game, and the blocking reads:
// bytes decoded into keys by their times, and a line editor of our own on top of them.
#include "screen/terminal.h"

#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "screen/key_decoder.h"
#include "screen/messages.h"
#include "screen/windows.h"

// Last: it defines a macro for every capability name (lines, columns, ...).
#include <term.h>

namespace {

constexpr int default_escape_delay = 200;  // milliseconds
constexpr int control_h = 8;
constexpr int control_l = 12;
constexpr int control_u = 21;
constexpr int delete_key = 127;

// Bracketed paste: the terminal marks pasted text, so that a paste can never run a command.
constexpr char paste_on[] = "\x1b[?2004h";
constexpr char paste_off[] = "\x1b[?2004l";

// The terminal as it was before the game took it over, and the text that leaves the game's
// screen as Q leaves it, kept ready for a signal handler that may not call curses. The text
// depends on the screen's size, so a new one is made aside and then put in place.
struct termios saved_modes;
bool modes_saved = false;
struct LeaveText {
  char bytes[512];
  size_t length;
};
LeaveText leave_texts[2];
volatile sig_atomic_t leave_text_in_use = 0;

// The signals that end the game, each with the line it leaves on standard error.
struct EndingSignal {
  int number;
  const char* line;
};
constexpr EndingSignal ending_signals[] = {
    {SIGHUP, "tessary: ended by signal SIGHUP\n"},   {SIGINT, "tessary: ended by signal SIGINT\n"},
    {SIGQUIT, "tessary: ended by signal SIGQUIT\n"}, {SIGTERM, "tessary: ended by signal SIGTERM\n"},
    {SIGUSR1, "tessary: ended by signal SIGUSR1\n"}, {SIGUSR2, "tessary: ended by signal SIGUSR2\n"},
    {SIGALRM, "tessary: ended by signal SIGALRM\n"}, {SIGVTALRM, "tessary: ended by signal SIGVTALRM\n"},
    {SIGPROF, "tessary: ended by signal SIGPROF\n"}, {SIGXCPU, "tessary: ended by signal SIGXCPU\n"},
};
// The signals of a fault: after the terminal is handed back they end the game themselves,
// so that the core dump and the shell's report still come.
constexpr EndingSignal crash_signals[] = {
    {SIGSEGV, "tessary: ended by signal SIGSEGV\n"}, {SIGBUS, "tessary: ended by signal SIGBUS\n"},
    {SIGFPE, "tessary: ended by signal SIGFPE\n"},   {SIGILL, "tessary: ended by signal SIGILL\n"},
    {SIGABRT, "tessary: ended by signal SIGABRT\n"},
};

// Set by Ctrl-Z; the game stops where it waits for a key, never in the middle of drawing.
volatile sig_atomic_t stop_asked = 0;

// The bytes read and not yet decoded, with the time each came, and whether they are inside
// a bracketed paste.
std::string pending_bytes;
std::vector<int64_t> pending_arrivals;
bool pasting = false;
bool keyboard_utf8 = false;
// Bytes seen waiting at the keyboard and not read yet, and when they were seen.
int seen_waiting = 0;
int64_t seen_at = 0;

// The terminal is gone (end of file, hang-up): reading again would only spin.
[[noreturn]] void exit_input_gone() { exit_fatal("tessary: the keyboard input has closed"); }

// Whether ending signals wait (a save is writing a file), and the first one that came.
volatile sig_atomic_t ending_held = 0;
volatile sig_atomic_t held_signal = 0;

// Writes bytes to the terminal, as a signal handler may.
void write_out(const char* bytes, size_t length) {
  ssize_t ignored = write(STDOUT_FILENO, bytes, length);
  (void)ignored;
}

// Writes a line on standard error, as a signal handler may.
void write_line(const char* line) {
  ssize_t ignored = write(STDERR_FILENO, line, strlen(line));
  (void)ignored;
}

// Hands the terminal back as Q leaves it and ends the program: with status 1, or, for a
// fault, by the same signal. Only calls that are safe in a signal handler.
void end_by_signal(int number) {
  // While a save writes a file the first ending signal waits for it; a second of the same
  // kind, and a fault, end the game at once.
  if (ending_held && held_signal != number) {
    for (const EndingSignal& s : ending_signals) {
      if (s.number != number) continue;
      if (held_signal == 0) held_signal = number;
      return;
    }
  }
  // Output held by Ctrl-S would hold the way out with it. Resuming output undoes only a
  // suspension of our own, so suspend it first.
  tcflow(STDOUT_FILENO, TCOOFF);
  tcflow(STDOUT_FILENO, TCOON);
  const LeaveText& leave = leave_texts[leave_text_in_use];
  write_out(leave.bytes, leave.length);
  if (modes_saved) tcsetattr(STDIN_FILENO, TCSADRAIN, &saved_modes);
  for (const EndingSignal& s : ending_signals) {
    if (s.number == number) write_line(s.line);
  }
  for (const EndingSignal& s : crash_signals) {
    if (s.number != number) continue;
    write_line(s.line);
    signal(number, SIG_DFL);
    sigset_t fault;
    sigemptyset(&fault);
    sigaddset(&fault, number);
    sigprocmask(SIG_UNBLOCK, &fault, nullptr);
    raise(number);
  }
  _exit(1);
}

// Notes Ctrl-Z for the next wait for a key.
void note_stop(int) { stop_asked = 1; }

// Copies a capability string without its padding marks ($<5>, $<2*/>), which only a
// terminal library turns into delays; returns the bytes added.
size_t add_without_padding(const char* text, char* out, size_t room) {
  size_t length = 0;
  for (const char* p = text; *p != '\0'; p++) {
    if (p[0] == '$' && p[1] == '<') {
      const char* close = p + 2;
      while (*close != '\0' && (isdigit(static_cast<unsigned char>(*close)) || strchr(".*/", *close)))
        close++;
      if (*close == '>') {
        p = close;
        continue;
      }
    }
    if (length == room) break;
    out[length++] = *p;
  }
  return length;
}

// Whether a capability string is there.
bool has_capability(const char* text) { return text != nullptr && text != reinterpret_cast<const char*>(-1); }

// Makes the text that leaves the game's screen on a signal, for the present size: bracketed
// paste off, plain attributes, the screen cleared with the cursor on its last line, a
// visible cursor, the normal screen; then puts it in place for the handler.
void prepare_leave_text() {
  LeaveText& text = leave_texts[1 - leave_text_in_use];
  text.length = 0;
  auto add = [&](const char* bytes) {
    if (has_capability(bytes)) {
      text.length += add_without_padding(bytes, text.bytes + text.length, sizeof text.bytes - text.length);
    }
  };
  add(paste_off);
  add(tigetstr("sgr0"));
  add(tigetstr("clear"));
  const char* move = tigetstr("cup");
  if (has_capability(move)) add(tiparm(move, LINES - 1, 0));
  add(tigetstr("cnorm"));
  add(tigetstr("rmcup"));
  leave_text_in_use = 1 - leave_text_in_use;
}

// Ends the program with a line on standard error, before curses has started.
[[noreturn]] void refuse_terminal(const std::string& line) {
  fprintf(stderr, "%s\n", line.c_str());
  exit(1);
}

// Checks the terminal before curses draws anything on it, and keeps its modes for a signal
// handler that gives it back.
void check_terminal(const char* term) {
  if (!isatty(STDIN_FILENO)) refuse_terminal("tessary: the standard input is not a terminal");
  if (!isatty(STDOUT_FILENO)) refuse_terminal("tessary: the standard output is not a terminal");
  int status = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &status) != OK) {
    refuse_terminal(std::string("tessary: cannot start the screen on terminal type '") + term + "'");
  }
  bool can_move = has_capability(tigetstr("cup"));
  del_curterm(cur_term);
  if (!can_move) refuse_terminal(std::string("tessary: terminal type '") + term + "' cannot move the cursor");
  modes_saved = tcgetattr(STDIN_FILENO, &saved_modes) == 0;
}

// Catches the signals that end the game and Ctrl-Z, each only when it is at its default
// action: one the game was started to ignore stays ignored, and a handler of a tool the game
// runs under (a sanitizer, a profiler) stays that tool's.
void catch_signals() {
  struct sigaction ending = {};
  ending.sa_handler = end_by_signal;
  sigfillset(&ending.sa_mask);
  struct sigaction stop = {};
  stop.sa_handler = note_stop;
  stop.sa_flags = SA_RESTART;  // a file being written goes on
  auto catch_if_default = [](int number, const struct sigaction& action) {
    struct sigaction old = {};
    if (sigaction(number, nullptr, &old) != 0) return;
    if ((old.sa_flags & SA_SIGINFO) != 0 || old.sa_handler != SIG_DFL) return;
    sigaction(number, &action, nullptr);
  };
  for (const EndingSignal& s : ending_signals) catch_if_default(s.number, ending);
  for (const EndingSignal& s : crash_signals) catch_if_default(s.number, ending);
  // Taken before curses starts, so that curses keeps its own Ctrl-Z handling out.
  catch_if_default(SIGTSTP, stop);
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

// Milliseconds on a clock that only goes forward.
int64_t now_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Stops the game for Ctrl-Z as the terminal's other programs stop: the screen handed back
// and bracketed paste off while it is stopped; after fg both come back. Called with Ctrl-Z
// held, which lets it through once all is ready.
void stop_game() {
  stop_asked = 0;
  endwin();
  write_out(paste_off, strlen(paste_off));
  struct sigaction caught = {};
  sigaction(SIGTSTP, nullptr, &caught);
  signal(SIGTSTP, SIG_DFL);
  raise(SIGTSTP);
  sigset_t stop_signal;
  sigemptyset(&stop_signal);
  sigaddset(&stop_signal, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop_signal, nullptr);
  // Here the game is stopped until fg.
  sigprocmask(SIG_BLOCK, &stop_signal, nullptr);
  sigaction(SIGTSTP, &caught, nullptr);
  write_out(paste_on, strlen(paste_on));
  redraw_screen();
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
  if (stop_asked) stop_game();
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
    prepare_leave_text();
    redraw_screen();
  } else if (byte <= 255) {  // keypad decoding is off: nothing else comes
    pending_bytes += static_cast<char>(byte);
    pending_arrivals.push_back(seen_waiting > 0 ? seen_at : now_ms());
    if (seen_waiting > 0) seen_waiting--;
  }
  return true;
}

// Reads the next key: a character, a special key, or the start or end of a paste. Mouse and
// focus reports are dropped, and Ctrl-L typed draws the screen again. Bytes are read only as
// far as the key needs, so what follows stays with the terminal.
Key read_any_key(WINDOW* window) {
  bool keyboard_ready = false;
  for (;;) {
    int64_t deadline = 0;
    while (!pending_bytes.empty()) {
      KeyInput input{pending_bytes,  pending_arrivals.data(), now_ms(),
                     get_escdelay(), keyboard_utf8,           pasting};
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

// Whether a key erases the character before the cursor.
bool is_erase_key(int byte) {
  return byte >= 0 && (byte == delete_key || byte == control_h || byte == erasechar());
}

// Whether a key erases the whole line.
bool is_kill_key(int byte) { return byte >= 0 && (byte == control_u || byte == killchar()); }

// Whether a key ends a line.
bool is_line_end(int byte) { return byte == '\n' || byte == '\r'; }

// Whether a character is a control character: C0, Delete, or C1 written in UTF-8.
bool is_control(const Key& key) {
  auto first = static_cast<unsigned char>(key.text[0]);
  if (key.length == 1) return first < ' ' || first == delete_key;
  return first == 0xC2 && static_cast<unsigned char>(key.text[1]) < 0xA0;
}

// Whether a byte continues a UTF-8 character rather than starting one.
bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

void open_terminal() {
  const char* term = getenv("TERM");
  if (term == nullptr) term = "";
  check_terminal(term);
  setlocale(LC_CTYPE, "");
  keyboard_utf8 = strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  catch_signals();
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr)
    refuse_terminal(std::string("tessary: cannot start the screen on terminal type '") + term + "'");
  set_term(screen);
  // An Escape waits a fifth of a second for the rest of its key; ESCDELAY in the environment
  // still decides.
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
  prepare_leave_text();
  write_out(paste_on, strlen(paste_on));
}

void close_terminal() {
  if (!isendwin()) endwin();
  write_out(paste_off, strlen(paste_off));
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
  close_terminal();
  fprintf(stderr, "%s\n", text);
  exit(1);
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

void read_field(WINDOW* window, int row, int column, int width, char* buffer, size_t size) {
  std::string text;
  bool paste_ended_line = false;  // the paste reached a line end: the rest of it is dropped
  bool paste_dropped = false;     // some of the paste was dropped, which a beep tells at its end
  // Single keys, not echoed: the field shows the text itself, and Ctrl-C stays a signal.
  cbreak();
  noecho();
  for (;;) {
    // The field shows the end of the text, leaving a column for the cursor.
    size_t start = text.size() - text_tail_fitting(text.c_str(), text.size(), width - 1);
    blank_field(window, row, column, width);
    waddstr(window, text.c_str() + start);
    show_window(window);

    Key key = read_any_key(window);
    int byte = key_byte(key);
    if (key.kind == key_paste_start) {
      paste_ended_line = false;
      paste_dropped = false;
      continue;
    }
    if (key.kind == key_paste_end) {
      if (paste_dropped) beep();
      continue;
    }
    if (key.kind != key_character) continue;  // a special key means nothing here
    if (key.pasted) {
      // Pasted text is text: a line end ends what is taken, never the line itself, and a
      // control character is no editing key.
      if (is_line_end(byte)) {
        paste_ended_line = true;
      } else if (paste_ended_line || text.size() + key.length > size - 1) {
        paste_dropped = true;
      } else if (!is_control(key)) {
        text.append(key.text, key.length);
      }
      continue;
    }
    if (is_line_end(byte)) break;
    if (is_erase_key(byte)) {
      while (!text.empty() && is_continuation(static_cast<unsigned char>(text.back()))) text.pop_back();
      if (!text.empty()) text.pop_back();
    } else if (is_kill_key(byte)) {
      text.clear();
    } else if (!is_control(key)) {
      // The line is full: a character that does not fit whole is not taken at all.
      if (text.size() + key.length > size - 1) {
        beep();
        continue;
      }
      text.append(key.text, key.length);
    }
    // Every other control character means nothing here.
  }
  memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = '\0';
}
