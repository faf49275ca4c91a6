// The wrapped file calls behind file_calls.
#include "support/file_calls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>

extern "C" {
int __real_mkostemp(char* name, int flags);
int __real_fallocate(int fd, int mode, off_t offset, off_t length);
int __real_ftruncate(int fd, off_t length);
int __real_fsync(int fd);
int __real_rename(const char* from, const char* to);
}

namespace {

bool recording = false;
std::vector<file_calls::Call> calls;

// A failure to give in place of a call.
struct Failure {
  std::string name;
  std::string on;
  int error;
};
std::vector<Failure> failures;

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

// Records a call and tells whether it must fail; errno is set when it must.
bool record(const std::string& name, const std::string& on, int fd) {
  if (recording) calls.push_back({name, on, fd >= 0 && on == "file" ? contents_of(fd) : std::string()});
  for (const Failure& failure : failures) {
    if (failure.name == name && (failure.on.empty() || failure.on == on)) {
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

void fail(const std::string& name, const std::string& on, int error) {
  failures.push_back({name, on, error});
}

void clear_failures() { failures.clear(); }

}  // namespace file_calls

extern "C" {

int __wrap_mkostemp(char* name, int flags) {
  if (record("mkostemp", "directory", -1)) return -1;
  return __real_mkostemp(name, flags);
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

int __wrap_rename(const char* from, const char* to) {
  if (record("rename", to, -1)) return -1;
  return __real_rename(from, to);
}
}
