// A working directory of a terminal test's own, for the files the game is to find there.
#ifndef TESSARY_TESTS_TERMINAL_TEMP_DIRECTORY_H
#define TESSARY_TESTS_TERMINAL_TEMP_DIRECTORY_H

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

// A new empty directory, removed with everything in it at the end of its scope.
class TempDirectory {
 public:
  TempDirectory() {
    char name[] = "/tmp/tessary-dir-XXXXXX";
    if (mkdtemp(name) == nullptr) throw std::runtime_error("cannot make a directory");
    path_ = name;
  }
  ~TempDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  // Copies a file into the directory under a new name; returns the copy's path.
  std::string copy_in(const std::string& source, const std::string& name) const {
    std::filesystem::copy_file(source, path_ + "/" + name);
    return path_ + "/" + name;
  }

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

#endif
