// Allocation failures on demand for unit tests: the test binary is linked with the
// allocator wrapped (--wrap=malloc and friends), so the game's own code is unchanged.
#ifndef TESSARY_TESTS_ALLOC_FAILURE_H
#define TESSARY_TESTS_ALLOC_FAILURE_H

namespace alloc_failure {

// Lets `allowed` more allocations succeed, then fails every one until disarm().
void fail_after(long allowed);

// Lets every allocation succeed again.
void disarm();

// The number of allocations made since the last fail_after or reset_count.
long count();

// Sets the count back to zero.
void reset_count();

}  // namespace alloc_failure

#endif
