// The wrapped file calls behind file_calls.
#include "support/file_calls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <sstream>

extern "C" {
int __real_openat(int directory, const char* name, int flags, ...);
int __real_linkat(int from_directory, const char* from, int to_directory, const char* to, int flags);
int __real_renameat(int from_directory, const char* from, int to_directory, const char* to);
ssize_t __real_write(int fd, const void* data, size_t size);
int __real_fallocate(int fd, int mode, off_t offset, off_t length);
int __real_ftruncate(int fd, off_t length);
int __real_fsync(int fd);
}

namespace {

bool recording = false;
std::vector<file_calls::Call> calls;

// A failure to give in place of a call.
struct Failure {
  std::string name;
  std::string on;
  int error;
  int left;  // calls still to fail; -1: every one
};
std::vector<Failure> failures;

// An action to run before a call.
struct Action {
  std::string name;
  std::string on;
  std::function<void()> run;
};
std::vector<Action> actions;

// Bytes that writes to regular files may still put (-1: no limit), and how many writes
// fail after them, with what.
long write_allowance = -1;
int failing_writes = 0;
int write_error = 0;

// Names what a descriptor is open on.
std::string kind_of(int fd) {
  struct stat status;
  if (fstat(fd, &status) != 0) return "other";
  if (S_ISREG(status.st_mode)) return "file";
  if (S_ISDIR(status.st_mode)) return "directory";
  return "other";
}

// The bytes of the regular file open on fd, read through a descriptor of its own so that
// a file open only for writing can be read too.
std::string contents_of(int fd) {
  std::ifstream in("/proc/self/fd/" + std::to_string(fd), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Records a call, runs its actions and tells whether it must fail; errno is set when it must.
bool record(const std::string& name, const std::string& on, int fd) {
  if (recording) calls.push_back({name, on, fd >= 0 && on == "file" ? contents_of(fd) : std::string()});
  for (const Action& action : actions) {
    if (action.name == name && (action.on.empty() || action.on == on)) action.run();
  }
  for (Failure& failure : failures) {
    if (failure.name == name && (failure.on.empty() || failure.on == on) && failure.left != 0) {
      if (failure.left > 0) failure.left--;
      errno = failure.error;
      return true;
    }
  }
  return false;
}

}  // namespace

namespace file_calls {

void start() {
  calls.clear();
  recording = true;
}

std::vector<Call> stop() {
  recording = false;
  return calls;
}

void fail(const std::string& name, const std::string& on, int error, int times) {
  failures.push_back({name, on, error, times});
}

void fail_writes_after(long allowed, int error, int times) {
  write_allowance = allowed;
  write_error = error;
  failing_writes = times;
}

void on_call(const std::string& name, const std::string& on, std::function<void()> action) {
  actions.push_back({name, on, std::move(action)});
}

void clear_failures() {
  failures.clear();
  actions.clear();
  write_allowance = -1;
  failing_writes = 0;
}

}  // namespace file_calls

extern "C" {

int __wrap_openat(int directory, const char* name, int flags, ...) {
  mode_t mode = 0;
  if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
    va_list arguments;
    va_start(arguments, flags);
    mode = static_cast<mode_t>(va_arg(arguments, int));
    va_end(arguments);
    // Only a call that makes a file is a step of a save.
    if (record("openat", kind_of(directory), -1)) return -1;
  }
  return __real_openat(directory, name, flags, mode);
}

int __wrap_linkat(int from_directory, const char* from, int to_directory, const char* to, int flags) {
  if (record("linkat", kind_of(to_directory), -1)) return -1;
  return __real_linkat(from_directory, from, to_directory, to, flags);
}

int __wrap_renameat(int from_directory, const char* from, int to_directory, const char* to) {
  if (record("renameat", to, -1)) return -1;
  return __real_renameat(from_directory, from, to_directory, to);
}

ssize_t __wrap_write(int fd, const void* data, size_t size) {
  if (write_allowance >= 0 && kind_of(fd) == "file") {
    if (write_allowance == 0 && failing_writes != 0) {
      if (failing_writes > 0 && --failing_writes == 0) write_allowance = -1;
      errno = write_error;
      return -1;
    }
    if (static_cast<size_t>(write_allowance) < size && write_allowance > 0)
      size = static_cast<size_t>(write_allowance);
    ssize_t written = __real_write(fd, data, size);
    if (written > 0 && write_allowance > 0) write_allowance -= written;
    return written;
  }
  return __real_write(fd, data, size);
}

int __wrap_fallocate(int fd, int mode, off_t offset, off_t length) {
  if (record("fallocate", kind_of(fd), fd)) return -1;
  return __real_fallocate(fd, mode, offset, length);
}

int __wrap_ftruncate(int fd, off_t length) {
  if (record("ftruncate", kind_of(fd), fd)) return -1;
  return __real_ftruncate(fd, length);
}

int __wrap_fsync(int fd) {
  if (record("fsync", kind_of(fd), fd)) return -1;
  return __real_fsync(fd);
}
}
