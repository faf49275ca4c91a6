// The wrapped allocator behind alloc_failure.
#include "support/alloc_failure.h"

#include <cstddef>

extern "C" {
// With the linker's --wrap, these names reach the C library's own functions.
void* __real_malloc(size_t size);
void* __real_realloc(void* pointer, size_t size);
void* __real_calloc(size_t count, size_t size);
char* __real_strdup(const char* text);
}

namespace {

// Counts down the allocations still allowed; 0 fails every call.
long allowed_allocations = -1;  // -1: never fail
long made_allocations = 0;

// Counts one allocation and tells whether it must fail.
bool must_fail() {
  // Every call is counted, failing or not. With fail_after(2), the first two calls succeed as the
  // budget goes 2, 1, 0, and each later one fails.
  made_allocations++;
  if (allowed_allocations < 0) return false;
  if (allowed_allocations == 0) return true;
  allowed_allocations--;
  return false;
}

}  // namespace

namespace alloc_failure {

// Also restarts the count, so count() then gives the allocations made under this limit.
void fail_after(long allowed) {
  allowed_allocations = allowed;
  made_allocations = 0;
}

void disarm() { allowed_allocations = -1; }

long count() { return made_allocations; }

void reset_count() { made_allocations = 0; }

}  // namespace alloc_failure

extern "C" {

void* __wrap_malloc(size_t size) { return must_fail() ? nullptr : __real_malloc(size); }

void* __wrap_realloc(void* pointer, size_t size) {
  return must_fail() ? nullptr : __real_realloc(pointer, size);
}

void* __wrap_calloc(size_t count, size_t size) { return must_fail() ? nullptr : __real_calloc(count, size); }

char* __wrap_strdup(const char* text) { return must_fail() ? nullptr : __real_strdup(text); }
}
