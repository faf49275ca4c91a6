// Test support: every text the game shows on the debug line, kept in order. The test binary
// is linked with show_debug wrapped (--wrap), so the game's own code is unchanged.
#ifndef TESSARY_TESTS_DEBUG_TRACE_H
#define TESSARY_TESTS_DEBUG_TRACE_H

#include <string>
#include <vector>

namespace debug_trace {

// Starts keeping the texts shown on the debug line, forgetting any kept before.
void start();

// Stops keeping them; returns the texts shown since start, in the order shown.
std::vector<std::string> stop();

}  // namespace debug_trace

#endif
