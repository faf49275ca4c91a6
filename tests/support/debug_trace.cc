// The wrapped show_debug behind debug_trace: it keeps the text, then shows it as usual.
#include "support/debug_trace.h"

#include <cstdint>

extern "C" {
// show_debug(const char*) by its linker name.
int16_t __real__Z10show_debugPKc(const char* text);
}

namespace {

bool keeping = false;           // between start and stop
std::vector<std::string> kept;  // the texts shown since start

}  // namespace

namespace debug_trace {

void start() {
  kept.clear();
  keeping = true;
}

std::vector<std::string> stop() {
  keeping = false;
  std::vector<std::string> texts;
  texts.swap(kept);
  return texts;
}

}  // namespace debug_trace

// show_debug as the game calls it: keeps the text when asked to, then shows it.
extern "C" int16_t __wrap__Z10show_debugPKc(const char* text) {
  if (keeping) kept.emplace_back(text);
  return __real__Z10show_debugPKc(text);
}
