// The file calls a save makes, recorded in order and failed on demand for unit tests: the
// test binary is linked with them wrapped (--wrap=fsync and friends), so the game's own
// code is unchanged.
#ifndef TESSARY_TESTS_FILE_CALLS_H
#define TESSARY_TESTS_FILE_CALLS_H

#include <functional>
#include <string>
#include <vector>

namespace file_calls {

// One recorded call: its name ("openat" when it creates a file, "linkat", "renameat",
// "fallocate", "ftruncate", "fsync"), what it was made on, and for a call on an open
// regular file the file's bytes just before the call.
struct Call {
  std::string name;
  std::string on;        // "file", "directory" or "other" for a descriptor or a directory
                         // given by one; the new name for renameat
  std::string contents;  // the file's bytes when the call was made on a regular file
};

// Starts recording afresh.
void start();

// Stops recording; returns the calls made since start().
std::vector<Call> stop();

// Makes the next `times` calls (-1: every later call) named name on the kind of thing
// named on ("file", "directory", "other", or "" for any) fail with error, without making
// them, until clear_failures().
void fail(const std::string& name, const std::string& on, int error, int times = -1);

// Lets writes to regular files put `allowed` more bytes in all (a short write where it
// stops part-way); then the next `times` writes (-1: every one) fail with error, until
// clear_failures().
void fail_writes_after(long allowed, int error, int times);

// Runs action each time a call named name is made on the kind of thing named on, just
// before the call, until clear_failures().
void on_call(const std::string& name, const std::string& on, std::function<void()> action);

// Lets every call through again and forgets every action.
void clear_failures();

}  // namespace file_calls

#endif
