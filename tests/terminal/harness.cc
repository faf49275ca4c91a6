// The terminal harness: forkpty, a non-blocking master read with poll, and libvterm.
#include "terminal/harness.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

extern char** environ;

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// Counts each bell the emulator reports into bells_, which bells() returns; it is registered as
// the screen's bell callback below.
int terminal_bell(void* user) {
  static_cast<Terminal*>(user)->bells_++;
  return 1;
}

// Writes the terminal's replies, and the keys it makes, to the game.
void terminal_reply(const char* bytes, size_t length, void* user) {
  auto* term = static_cast<Terminal*>(user);
  // The master is non-blocking, so a full pty buffer gives EAGAIN and the loop retries at once. A
  // zero write or any other error drops the rest of the bytes.
  while (length > 0) {
    ssize_t written = write(term->master_, bytes, length);
    if (written <= 0) {
      if (written < 0 && errno == EAGAIN) continue;
      return;
    }
    // typed_ also counts the emulator's replies, such as pressed keys, so wait_keys_taken expects
    // the game to read those bytes as well.
    term->typed_ += static_cast<size_t>(written);
    bytes += written;
    length -= static_cast<size_t>(written);
  }
}

namespace {

// Encodes a code point as UTF-8.
std::string utf8(uint32_t c) {
  std::string out;
  // Picks the 1- to 4-byte form by range. For example, U+00E9 gives 0xC0|(0xE9>>6) = 0xC3, then
  // 0x80|(0xE9&0x3F) = 0xA9.
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

VTermScreenCallbacks screen_callbacks() {
  VTermScreenCallbacks callbacks = {};
  callbacks.bell = terminal_bell;
  return callbacks;
}

const VTermScreenCallbacks callbacks = screen_callbacks();

}  // namespace

void reset_child_signals() {
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  // Signals numbered from 1 to NSIG-1 go back to SIG_DFL; for SIGKILL and SIGSTOP the call fails,
  // which leaves them unchanged.
  for (int s = 1; s < NSIG; s++) signal(s, SIG_DFL);
}

int utf8_cells(const std::string& text) {
  int count = 0;
  // Counts every byte that is not a continuation byte (10xxxxxx). For example, "s\xc3\xa9" counts
  // 2, since 0xA9 is skipped.
  for (unsigned char c : text) count += (c & 0xC0) != 0x80;
  return count;
}

std::string test_data(const std::string& name) { return std::string(TESSARY_TEST_DATA) + "/" + name; }

std::string bundled_words_path() { return std::string(TESSARY_SOURCE_DIR) + "/words"; }

Terminal::Terminal(const TerminalOptions& options) : rows_(options.rows), columns_(options.columns) {
  std::string binary = options.binary.empty() ? TESSARY_BINARY : options.binary;
  if (access(binary.c_str(), X_OK) != 0) throw std::runtime_error("not an executable: " + binary);
  directory_ = options.directory;
  if (directory_.empty()) {
    // own_directory_ keeps the temporary directory alive for as long as this Terminal exists.
    own_directory_ = std::make_unique<TempDirectory>();
    directory_ = own_directory_->path();
  }

  // The child's environment: ours without the variables that would change the game or
  // the screen size, plus the terminal type and the test's own settings, each given once
  // (the first of two would be the one the game reads).
  std::map<std::string, std::string> settings = {
      {"TERMINFO", TESSARY_TERMINFO}, {"TERM", "xterm-norep"}, {"ESCDELAY", "25"}};
  // A test's variables are assigned after the defaults, so the same name from options.env replaces
  // TERM, TERMINFO or ESCDELAY.
  for (const auto& [name, value] : options.env) settings[name] = value;
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; entry++) {
    std::string item = *entry;
    std::string name = item.substr(0, item.find('='));
    // rfind(..., 0) == 0 is a prefix test. A name that settings will add is skipped here, so it
    // appears exactly once in the child's environment.
    if (name == "LINES" || name == "COLUMNS" || name.rfind("TESSARY", 0) == 0 || settings.count(name) != 0) {
      continue;
    }
    env.push_back(item);
  }
  for (const auto& [name, value] : settings) env.push_back(name + "=" + value);
  std::vector<char*> envp;
  // envp and argv point into the strings of env and arguments, so those vectors must stay alive
  // until execve.
  for (auto& item : env) envp.push_back(item.data());
  envp.push_back(nullptr);

  // The prefix goes first, so arguments[0] is the wrapper when one is given. execve does not
  // search PATH, which is why that path must be absolute.
  std::vector<std::string> arguments = options.command_prefix;
  arguments.push_back(binary);
  arguments.insert(arguments.end(), options.args.begin(), options.args.end());
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  struct winsize size = {};
  size.ws_row = static_cast<unsigned short>(rows_);
  size.ws_col = static_cast<unsigned short>(columns_);
  // The size is passed to forkpty, so the game sees the chosen size from its first query.
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error("forkpty failed");
  if (pid_ == 0) {
    reset_child_signals();
    // Exit 126 means the chdir failed and 127 means the exec failed; wait_exit reports either as
    // the exit status.
    if (chdir(directory_.c_str()) != 0) _exit(126);
    execve(arguments[0].c_str(), argv.data(), envp.data());
    _exit(127);
  }
  running_ = true;
  // Non-blocking reads let pump's loop stop at EAGAIN instead of waiting for more output.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  vt_ = vterm_new(rows_, columns_);
  vterm_set_utf8(vt_, 1);
  // Whatever the emulator sends, whether keys from press or answers to the game's queries, goes to
  // the game through terminal_reply.
  vterm_output_set_callback(vt_, terminal_reply, this);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  vterm_screen_reset(screen_, 1);
}

Terminal::~Terminal() {
  if (running_) {
    // SIGKILL followed by a blocking reap ensures the child is collected before the descriptor and
    // emulator are freed.
    kill(pid_, SIGKILL);
    reap(true);
  }
  if (master_ >= 0) close(master_);
  if (vt_ != nullptr) vterm_free(vt_);
}

void Terminal::type(const std::string& keys) {
  size_t sent = 0;
  auto deadline = steady_clock::now() + milliseconds(5000);
  // A write fails once the game stops reading because its own output fills the pty. Pumping drains
  // that output so the game can go on. Bytes still unsent after 5 seconds are dropped without an
  // error.
  while (sent < keys.size() && steady_clock::now() < deadline) {
    ssize_t written = write(master_, keys.data() + sent, keys.size() - sent);
    if (written > 0) {
      sent += static_cast<size_t>(written);
      typed_ += static_cast<size_t>(written);
    } else {
      pump(milliseconds(10));  // the game is busy: let its output drain
    }
  }
}

void Terminal::press(const std::string& key) {
  struct Named {
    const char* name;
    VTermKey key;
  };
  static const Named named[] = {
      {"Up", VTERM_KEY_UP},         {"Down", VTERM_KEY_DOWN},           {"Left", VTERM_KEY_LEFT},
      {"Right", VTERM_KEY_RIGHT},   {"Home", VTERM_KEY_HOME},           {"End", VTERM_KEY_END},
      {"PageUp", VTERM_KEY_PAGEUP}, {"PageDown", VTERM_KEY_PAGEDOWN},   {"Insert", VTERM_KEY_INS},
      {"Delete", VTERM_KEY_DEL},    {"Backspace", VTERM_KEY_BACKSPACE}, {"Escape", VTERM_KEY_ESCAPE},
  };
  VTermKey code = VTERM_KEY_NONE;
  for (const Named& n : named) {
    if (key == n.name) code = n.key;
  }
  if (code == VTERM_KEY_NONE && key.size() >= 2 && key[0] == 'F') {
    // std::stoi throws on a non-number such as "Fx". Numbers outside 1 to 12, such as "F13", leave
    // code unset and reach the throw below.
    int number = std::stoi(key.substr(1));
    if (number >= 1 && number <= 12) code = static_cast<VTermKey>(VTERM_KEY_FUNCTION(number));
  }
  if (code == VTERM_KEY_NONE) throw std::invalid_argument("no such key: " + key);
  // The emulator writes the key's bytes to the game through its output callback.
  vterm_keyboard_key(vt_, code, VTERM_MOD_NONE);
}

void Terminal::resize(int rows, int columns) {
  // Output drawn at the old size is fed to the emulator first, so it is not later written into the
  // resized screen.
  pump(milliseconds(0));
  rows_ = rows;
  columns_ = columns;
  vterm_set_size(vt_, rows, columns);
  // Blank the emulator's screen, as some terminals do on a resize: only what the game draws
  // again shows, so a test cannot pass on what was left from before.
  const char blank[] = "\x1b[H\x1b[2J";
  vterm_input_write(vt_, blank, sizeof blank - 1);
  struct winsize size = {};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  // The kernel tells the game's process group with a SIGWINCH.
  if (ioctl(master_, TIOCSWINSZ, &size) != 0) throw std::runtime_error("cannot resize the terminal");
}

struct termios Terminal::modes() {
  struct termios modes = {};
  if (tcgetattr(master_, &modes) != 0) throw std::runtime_error("cannot read the terminal's modes");
  return modes;
}

bool Terminal::pump(milliseconds timeout) {
  if (master_ < 0) return false;
  struct pollfd fd = {master_, POLLIN, 0};
  int ready = poll(&fd, 1, static_cast<int>(timeout.count()));
  // Nothing to read within the timeout: a non-blocking reap still notices that the game has ended.
  if (ready <= 0) {
    reap(false);
    return false;
  }
  bool got = false;
  char buffer[4096];
  for (;;) {
    ssize_t length = read(master_, buffer, sizeof buffer);
    if (length > 0) {
      output_.append(buffer, static_cast<size_t>(length));
      vterm_input_write(vt_, buffer, static_cast<size_t>(length));
      got = true;
      continue;
    }
    if (length < 0 && errno == EAGAIN) break;
    // End of file or EIO: the game's side of the terminal is closed.
    reap(false);
    if (!got) {
      // The pause keeps loops that call pump, such as wait_exit, from spinning on a closed
      // terminal that returns EOF at once.
      struct timespec pause = {0, 5'000'000};
      nanosleep(&pause, nullptr);
    }
    break;
  }
  // Damage is flushed so that cell reads see everything fed in so far.
  vterm_screen_flush_damage(screen_);
  return got;
}

void Terminal::reap(bool block) {
  if (!running_) return;
  int status = 0;
  pid_t done = waitpid(pid_, &status, block ? 0 : WNOHANG);
  if (done == pid_) {
    running_ = false;
    // Only one of status_ and signal_ is set, according to how the child ended.
    if (WIFEXITED(status)) status_ = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) signal_ = WTERMSIG(status);
  }
}

bool Terminal::wait_until(const std::function<bool()>& condition, milliseconds timeout) {
  auto deadline = steady_clock::now() + timeout;
  for (;;) {
    // The condition is checked before any pumping, so one that already holds returns true at once.
    if (condition()) return true;
    auto left = std::chrono::duration_cast<milliseconds>(deadline - steady_clock::now());
    if (left.count() <= 0) return false;
    // Pumping in slices of at most 50 ms rechecks the condition often. For example, a 120 ms limit
    // pumps 50, 50 and then about 20 ms.
    pump(std::min(left, milliseconds(50)));
  }
}

bool Terminal::wait_for_text(int row, int column, const std::string& expected, int cursor_r, int cursor_c) {
  return wait_until([&] {
    // Exactly as many cells as expected fills are compared, so text after it on the row does not
    // matter.
    if (text(row, column, utf8_cells(expected)) != expected) return false;
    return cursor_r < 0 || (cursor_row() == cursor_r && cursor_column() == cursor_c);
  });
}

uint64_t Terminal::bytes_read() {
  std::ifstream io("/proc/" + std::to_string(pid_) + "/io");
  std::string name;
  uint64_t value = 0;
  while (io >> name >> value) {
    // The rchar line counts bytes read from any file. An unreadable file, such as after the
    // process is gone, yields 0.
    if (name == "rchar:") return value;
  }
  return 0;
}

bool Terminal::blocked_on_keyboard() {
  // The system call the game is blocked in, then its arguments: ppoll's third is its time
  // limit, which is none only while the game waits for the next key.
  std::ifstream call("/proc/" + std::to_string(pid_) + "/syscall");
  std::string number;
  std::string descriptors;
  std::string count;
  std::string limit;
  if (!(call >> number >> descriptors >> count >> limit)) return false;
  // The file holds the call number, then the arguments in hex. A third argument of 0x0 is a null
  // timeout pointer, meaning a wait without a limit.
  return number == std::to_string(SYS_ppoll) && limit == "0x0";
}

Terminal::KeysMark Terminal::mark_keys() { return {typed_, bytes_read()}; }

bool Terminal::wait_keys_taken(const KeysMark& mark, milliseconds timeout) {
  // The game reads the keyboard a byte at a time; it may have read files besides.
  return wait_until([&] { return bytes_read() - mark.read >= typed_ - mark.typed && blocked_on_keyboard(); },
                    timeout);
}

bool Terminal::exited() {
  reap(false);
  return !running_;
}

int Terminal::wait_exit(milliseconds timeout) {
  auto deadline = steady_clock::now() + timeout;
  while (running_ && steady_clock::now() < deadline) pump(milliseconds(20));
  if (running_) return -1;
  // Reads whatever the game wrote before exiting, until a pump brings nothing.
  while (pump(milliseconds(0))) {
  }
  return signal_ != 0 ? -1 : status_;
}

void Terminal::hang_up() {
  if (master_ >= 0) close(master_);
  // With master_ at -1, pump returns false at once and the destructor does not close the
  // descriptor again.
  master_ = -1;
}

std::string Terminal::cell(int row, int column) {
  VTermScreenCell screen_cell;
  VTermPos pos = {row, column};
  // A zero return means the position is outside the screen. Both that and an empty cell read as
  // one blank.
  if (vterm_screen_get_cell(screen_, pos, &screen_cell) == 0 || screen_cell.chars[0] == 0) return " ";
  std::string out;
  // Combining characters stored in the same cell follow the base character.
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && screen_cell.chars[i] != 0; i++)
    out += utf8(screen_cell.chars[i]);
  return out;
}

std::string Terminal::text(int row, int column, int length) {
  std::string out;
  // The end is clipped to the screen. For example, column 78 with length 5 on 80 columns gives
  // cells 78 and 79 only.
  int end = length < 0 ? columns_ : std::min(columns_, column + length);
  for (int c = column; c < end; c++) out += cell(row, c);
  return out;
}

std::string Terminal::row(int row) {
  std::string line = text(row);
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

int Terminal::cursor_row() {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.row;
}

int Terminal::cursor_column() {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col;
}

std::string Terminal::dump() {
  std::string out = "screen (cursor at row " + std::to_string(cursor_row()) + ", column " +
                    std::to_string(cursor_column()) + "):\n";
  for (int r = 0; r < rows_; r++) {
    char number[16];
    snprintf(number, sizeof number, "%2d|", r);
    std::string line = row(r);
    out += number + line + "\n";
    // A caret under the cursor's cell.
    if (r == cursor_row()) out += "   " + std::string(static_cast<size_t>(cursor_column()), ' ') + "^\n";
  }
  return out;
}
