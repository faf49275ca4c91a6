// Files for the fuzz targets: the loaders take paths, so every input becomes a file in a
// directory of this run's own, removed when the run ends.
#ifndef TESSARY_FUZZ_SCRATCH_FILES_H
#define TESSARY_FUZZ_SCRATCH_FILES_H

#include <cstddef>
#include <cstdint>
#include <string>

// The path of a file named name in the run's private directory, made on first use.
std::string scratch_path(const char* name);

// Writes the bytes to path, replacing the file; aborts when that cannot be done.
void write_scratch(const std::string& path, const uint8_t* data, size_t size);

// Reads a whole file; aborts when it cannot be read.
std::string read_scratch(const std::string& path);

// Reports a broken expectation on standard error and aborts, so the fuzzer keeps the input.
[[noreturn]] void fail_check(const char* file, int line, const char* what);

#define FUZZ_CHECK(condition)                                     \
  do {                                                            \
    if (!(condition)) fail_check(__FILE__, __LINE__, #condition); \
  } while (0)

#endif
