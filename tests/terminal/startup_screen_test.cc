// The screen after start-up, cell by cell, and leaving with Q.
#include <gtest/gtest.h>

#include "terminal/harness.h"

namespace {

TEST(StartupScreen, ShowsTitleAndMenu) {
  Terminal term;
  ASSERT_TRUE(term.wait_for_text(19, 15, "          Select a letter: ", 19, 42)) << term.dump();
  EXPECT_EQ(term.text(0, 34, 11), "  Tessary  ") << term.dump();
  term.type("q");
  EXPECT_EQ(term.wait_exit(), 0) << term.dump();
}

}  // namespace
