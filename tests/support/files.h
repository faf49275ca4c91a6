// Files and directories for tests: writing fixtures, reading results back, and temporary
// directories that clean up after themselves.
#ifndef TESSARY_TESTS_SUPPORT_FILES_H
#define TESSARY_TESTS_SUPPORT_FILES_H

#include <string>

// Writes a file with the given bytes; returns its path.
std::string write_file(const std::string& path, const std::string& bytes);

// Reads a whole file; an absent file gives the empty string.
std::string read_file(const std::string& path);

// Makes a listening-free Unix socket at path, as a file system object that is no file;
// returns its descriptor, which the caller closes.
int make_socket(const std::string& path);

// A new empty directory under $TMPDIR (else /tmp), removed with everything in it at the end
// of its scope.
class TempDirectory {
 public:
  TempDirectory();
  ~TempDirectory();
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  const std::string& path() const { return path_; }

  // The path of a name in the directory.
  std::string file(const std::string& name) const { return path_ + "/" + name; }

  // Copies a file into the directory under a name; returns the copy's path.
  std::string copy_in(const std::string& source, const std::string& name) const;

 private:
  std::string path_;
};

#endif
