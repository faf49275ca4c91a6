// The wrapped reads behind read_failure.
#include "support/read_failure.h"

#include <cstdio>

extern "C" {
size_t __real_fread(void* buffer, size_t size, size_t count, FILE* stream);
int __real_ferror(FILE* stream);
}

namespace {

long bytes_left = -1;                 // -1: never fail
const FILE* failed_stream = nullptr;  // the stream whose read was made to fail

}  // namespace

namespace read_failure {

void fail_after_bytes(long allowed) {
  bytes_left = allowed;
  failed_stream = nullptr;
}

void disarm() {
  bytes_left = -1;
  failed_stream = nullptr;
}

}  // namespace read_failure

extern "C" {

size_t __wrap_fread(void* buffer, size_t size, size_t count, FILE* stream) {
  if (bytes_left < 0 || size == 0) return __real_fread(buffer, size, count, stream);
  // The allowance counts whole items: with 10 bytes left and size 4, 2 items may be read, leaving
  // 2 bytes that no later read of size 4 can take, so the next one fails.
  size_t allowed = static_cast<size_t>(bytes_left) / size;
  if (allowed == 0) {
    // Remembering the stream makes ferror report an error on it afterwards, as it would after a
    // real failed read.
    failed_stream = stream;
    return 0;
  }
  size_t got = __real_fread(buffer, size, count < allowed ? count : allowed, stream);
  bytes_left -= static_cast<long>(got * size);
  return got;
}

// Any other stream, and every stream after disarm(), gets the real answer.
int __wrap_ferror(FILE* stream) { return stream == failed_stream ? 1 : __real_ferror(stream); }
}
