// The terminal's life: checked before curses starts, taken over, handed back at the end and
// on every signal that ends the game, and stopped for Ctrl-Z.
#include "screen/terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Last: it defines a macro for every capability name (lines, columns, ...).
#include <term.h>

namespace {

constexpr int default_escape_delay = 200;  // milliseconds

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

// Whether the keyboard speaks UTF-8.
bool keyboard_utf8 = false;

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
  // A reader that leaves a pipe mid-save, or a file grown past its size limit, must fail the
  // save, not end the game.
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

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

int16_t close_screen() {
  wclear(stdscr);
  wrefresh(stdscr);
  close_terminal();
  return 0;
}

void exit_fatal(const char* text) {
  close_terminal();
  fprintf(stderr, "%s\n", text);
  exit(1);
}

void note_screen_size() { prepare_leave_text(); }

bool keyboard_is_utf8() { return keyboard_utf8; }

bool stop_pending() { return stop_asked != 0; }

void stop_for_ctrl_z() {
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
}
