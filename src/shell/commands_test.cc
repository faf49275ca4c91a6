// File names typed at S, L and D: a leading tilde stands for the home directory.
#include "shell/commands.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

namespace {

struct HomeCase {
  const char* typed;
  const char* home;  // null: HOME unset
  const char* expected;
};

TEST(ExpandHome, ReadsALeadingTildeAsAShellDoes) {
  const HomeCase cases[] = {
      {"~/x.sav", "/home/ann", "/home/ann/x.sav"},
      {"~", "/home/ann", "/home/ann"},
      {"~/", "/home/ann", "/home/ann/"},
      {"~/games/x.sav", "/home/ann", "/home/ann/games/x.sav"},
      // Only a leading tilde, and only before a slash or alone.
      {"x~/y", "/home/ann", "x~/y"},
      {"./~/x", "/home/ann", "./~/x"},
      {"~ann/x.sav", "/home/ann", "~ann/x.sav"},
      {"~x", "/home/ann", "~x"},
      {"", "/home/ann", ""},
      // Without a home the name is taken as typed.
      {"~/x.sav", nullptr, "~/x.sav"},
      {"~/x.sav", "", "~/x.sav"},
      {"~", nullptr, "~"},
  };
  const char* saved = getenv("HOME");
  std::string old_home = saved != nullptr ? saved : "";
  for (const HomeCase& c : cases) {
    if (c.home != nullptr) {
      setenv("HOME", c.home, 1);
    } else {
      unsetenv("HOME");
    }
    EXPECT_EQ(expand_home(c.typed), c.expected)
        << "'" << c.typed << "' with HOME " << (c.home != nullptr ? c.home : "unset");
  }
  if (saved != nullptr) {
    setenv("HOME", old_home.c_str(), 1);
  } else {
    unsetenv("HOME");
  }
}

}  // namespace
