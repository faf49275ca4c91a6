// The file calls a save makes, recorded in order and failed on demand for unit tests: the
// test binary is linked with them wrapped (--wrap=fsync and friends), so the game's own
// code is unchanged.
#ifndef TESSARY_TESTS_FILE_CALLS_H
#define TESSARY_TESTS_FILE_CALLS_H

#include <string>
#include <vector>

namespace file_calls {

// One recorded call: its name ("mkostemp", "fallocate", "ftruncate", "fsync", "rename"),
// what it was made on, and for a call on an open regular file the file's bytes just
// before the call.
struct Call {
  std::string name;
  std::string on;        // "file", "directory" or "other" for a descriptor; the new name for rename
  std::string contents;  // the file's bytes when the call was made on a regular file
};

// Starts recording afresh.
void start();

// Stops recording; returns the calls made since start().
std::vector<Call> stop();

// Makes every later call named name on the kind of thing named on ("file", "directory",
// "other", or "" for any) fail with error, without making it, until clear_failures().
void fail(const std::string& name, const std::string& on, int error);

// Lets every call through again.
void clear_failures();

}  // namespace file_calls

#endif
