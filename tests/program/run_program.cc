// Runs a program with pipes on its output streams and, when asked, a pseudo-terminal on its input.
#include "program/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

#include "terminal/harness.h"

extern char** environ;

namespace {

// The child's environment: ours without the game's settings and the size overrides, plus
// the call's own.
std::vector<std::string> child_environment(const std::map<std::string, std::string>& extra) {
  // Drops LINES and COLUMNS so the 25x80 pseudo-terminal size is what the child sees, and drops
  // every TESSARY* setting from our own environment. Names that the call sets itself are skipped
  // here and appended once below, so with TERM in both, only the call's TERM reaches the child.
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; entry++) {
    std::string item = *entry;
    std::string name = item.substr(0, item.find('='));
    if (name == "LINES" || name == "COLUMNS" || name.rfind("TESSARY", 0) == 0 || extra.count(name) != 0) {
      continue;
    }
    env.push_back(item);
  }
  for (const auto& [name, value] : extra) env.push_back(name + "=" + value);
  return env;
}

// Whether two sets of terminal modes are the same in every field a program would change.
bool same_modes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
         a.c_cflag == b.c_cflag && memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

}  // namespace

ProgramRun run_program(const ProgramCall& call) {
  // Checking before fork makes a bad path throw here, rather than showing up as a child that exits
  // with 127.
  if (call.argv.empty() || access(call.argv[0].c_str(), X_OK) != 0) {
    throw std::runtime_error("not an executable: " + (call.argv.empty() ? "" : call.argv[0]));
  }
  int master = -1;
  int slave = -1;
  termios before = {};
  if (call.input == Input::terminal) {
    winsize size = {};
    size.ws_row = 25;
    size.ws_col = 80;
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty failed");
    // The slave's modes are taken before the child can change them; they are compared with the
    // modes at the end.
    tcgetattr(slave, &before);
    // A non-blocking master lets the read loop and the final drain stop with EAGAIN instead of
    // waiting for bytes that never come.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  }
  int out[2];
  int err[2];
  if (pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe failed");

  std::vector<std::string> env = child_environment(call.env);
  // The char* arrays are built before fork from strings that outlive execve; argv is copied
  // because data() on the const call's strings would not give char*.
  std::vector<char*> envp;
  for (auto& item : env) envp.push_back(item.data());
  envp.push_back(nullptr);
  std::vector<std::string> arguments = call.argv;
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    reset_child_signals();
    // A new session has no controlling terminal, which TIOCSCTTY needs before it can make the
    // slave one.
    setsid();
    // With Input::null, slave is still -1, so it is replaced by /dev/null below.
    int input = slave;
    if (call.input == Input::terminal) {
      ioctl(slave, TIOCSCTTY, 0);
    } else {
      input = open("/dev/null", O_RDONLY);
    }
    // Writes to /dev/full fail with ENOSPC, which is how a full disk is tested.
    int output = call.output == Output::full_device ? open("/dev/full", O_WRONLY) : out[1];
    dup2(input, 0);
    dup2(output, 1);
    dup2(err[1], 2);
    // Leaves the child only descriptors 0 to 2, so the master, the read ends and the original
    // write ends are not carried into the program.
    for (int fd = 3; fd < 1024; fd++) close(fd);
    // The exit status tells the two failures apart: 126 when the directory cannot be entered, 127
    // when execve fails.
    if (!call.directory.empty() && chdir(call.directory.c_str()) != 0) _exit(126);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  // Without closing our write ends, the pipes would never reach end of file and the loop would run
  // to the deadline.
  close(out[1]);
  close(err[1]);

  ProgramRun run;
  // sinks is indexed like fds: output, error, terminal.
  std::string* sinks[] = {&run.out, &run.err, &run.terminal};
  pollfd fds[] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {master, POLLIN, 0}};
  // Only the two pipes are counted, because the terminal never ends the loop.
  int open_streams = 2;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  int status = 0;
  bool ended = false;
  while (!ended || open_streams > 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      break;
    }
    if (!ended && waitpid(pid, &status, WNOHANG) == pid) ended = true;
    // The 20 ms timeout brings the loop back to waitpid and the deadline even when nothing is
    // written; the master is left out when there is none.
    if (poll(fds, master >= 0 ? 3 : 2, 20) <= 0) continue;
    for (int i = 0; i < 3; i++) {
      if (fds[i].fd < 0 || (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
      char buffer[4096];
      ssize_t length = read(fds[i].fd, buffer, sizeof buffer);
      if (length > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(length));
      } else if (length == 0 || (errno != EINTR && errno != EAGAIN)) {
        // The end of a pipe; the terminal stays open on our side, so it is only read.
        if (i < 2) {
          close(fds[i].fd);
          fds[i].fd = -1;
          open_streams--;
        } else {
          fds[i].fd = -1;
        }
      }
    }
  }
  // The only way out while the child still runs is the deadline, after SIGKILL, so the child is
  // reaped here and reported as -1.
  if (!ended) {
    waitpid(pid, &status, 0);
    run.status = -1;
  } else {
    // A death by signal also gives -1.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  for (int i = 0; i < 2; i++) {
    if (fds[i].fd >= 0) close(fds[i].fd);
  }
  if (master >= 0) {
    char buffer[4096];
    ssize_t length;
    // Collects what the child wrote to the terminal after the last poll; this stops at EAGAIN
    // because the master is non-blocking.
    while ((length = read(master, buffer, sizeof buffer)) > 0)
      run.terminal.append(buffer, static_cast<size_t>(length));
    termios after = {};
    tcgetattr(slave, &after);
    run.terminal_modes_kept = same_modes(before, after);
    close(slave);
    close(master);
  }
  return run;
}

std::string describe(const ProgramRun& run) {
  return "status " + std::to_string(run.status) + "\n--- standard output:\n" + run.out +
         "--- standard error:\n" + run.err + "--- terminal:\n" + run.terminal + "---\n";
}
