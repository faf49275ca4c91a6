// The fuzz targets' private directory and its files.
#include "scratch_files.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/files.h"

std::string scratch_path(const char* name) {
  // Made on first use; removed with the static objects when the run ends.
  static TempDirectory directory;
  return directory.file(name);
}

void write_scratch(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  out.close();
  if (!out) {
    fprintf(stderr, "cannot write %s\n", path.c_str());
    abort();
  }
}

std::string read_scratch(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    fprintf(stderr, "cannot read %s\n", path.c_str());
    abort();
  }
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void fail_check(const char* file, int line, const char* what) {
  fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
  abort();
}
