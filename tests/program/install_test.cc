// Installing the game: every file in its place below a staging directory and gone again after
// the uninstall, and the installed game finding its own dictionary from any directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <set>
#include <string>

#include "program/run_program.h"
#include "support/files.h"
#include "terminal/harness.h"
#include "terminal/session.h"

namespace fs = std::filesystem;

namespace {

const std::string prefix = TESSARY_INSTALL_PREFIX;
const std::string source = TESSARY_SOURCE_DIR;

// Every file an install puts below the prefix, and its permission bits.
const std::map<std::string, fs::perms> installed_files = {
    {"games/tessary", fs::perms(0755)},
    {"share/games/tessary/words", fs::perms(0644)},
    {"share/games/tessary/words.LICENSE", fs::perms(0644)},
    {"share/man/man6/tessary.6", fs::perms(0644)},
};

// Runs cmake's install of this build, under destdir when it is not empty; returns the run.
ProgramRun install(const std::string& destdir) {
  ProgramCall call;
  call.argv = {TESSARY_CMAKE, "--install", TESSARY_BUILD_DIR};
  if (!destdir.empty()) call.env = {{"DESTDIR", destdir}};
  return run_program(call);
}

// Runs the uninstall script for this build's prefix, under destdir when it is not empty.
ProgramRun uninstall(const std::string& destdir) {
  ProgramCall call;
  call.argv = {TESSARY_CMAKE, "-DCMAKE_INSTALL_PREFIX=" + prefix, "-P", source + "/cmake/uninstall.cmake"};
  if (!destdir.empty()) call.env = {{"DESTDIR", destdir}};
  return run_program(call);
}

// The files (anything but directories) below a directory, as paths relative to it.
std::set<std::string> files_below(const std::string& root) {
  std::set<std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_directory()) files.insert(fs::relative(entry.path(), root).string());
  }
  return files;
}

// The paths an install under a staging directory is expected to leave there.
std::set<std::string> expected_below_destdir() {
  std::set<std::string> files;
  for (const auto& [file, mode] : installed_files) files.insert(prefix.substr(1) + "/" + file);
  return files;
}

TEST(Install, UnderDestdirPutsEveryFileInItsPlaceAndUninstallTakesThemAway) {
  TempDirectory destdir;
  ProgramRun run = install(destdir.path());
  ASSERT_EQ(run.status, 0) << describe(run);

  EXPECT_EQ(files_below(destdir.path()), expected_below_destdir());
  const std::string root = destdir.path() + prefix + "/";
  for (const auto& [file, mode] : installed_files) {
    EXPECT_EQ(fs::status(root + file).permissions(), mode) << file;
  }
  EXPECT_EQ(read_file(root + "share/games/tessary/words"), read_file(source + "/words"));
  EXPECT_EQ(read_file(root + "share/games/tessary/words.LICENSE"), read_file(source + "/words.LICENSE"));
  // The manual page carries the build's version.
  std::string manual = read_file(root + "share/man/man6/tessary.6");
  EXPECT_NE(manual.find("\n.TH TESSARY 6 "), std::string::npos);
  EXPECT_NE(manual.find("\"Tessary " TESSARY_VERSION "\""), std::string::npos);
  EXPECT_EQ(manual.find('@'), std::string::npos) << "a placeholder was left in the manual page";

  run = uninstall(destdir.path());
  ASSERT_EQ(run.status, 0) << describe(run);
  EXPECT_EQ(files_below(destdir.path()), std::set<std::string>());
  EXPECT_FALSE(fs::exists(root + "share/games/tessary"));
  // Directories that other programs share stay.
  EXPECT_TRUE(fs::is_directory(root + "games"));
  EXPECT_TRUE(fs::is_directory(root + "share/man/man6"));
}

TEST(Install, UninstallKeepsFilesItDidNotInstall) {
  TempDirectory destdir;
  ProgramRun run = install(destdir.path());
  ASSERT_EQ(run.status, 0) << describe(run);
  const std::string data = destdir.path() + prefix + "/share/games/tessary";
  std::ofstream(data + "/my.words") << "CAT\n";

  run = uninstall(destdir.path());
  ASSERT_EQ(run.status, 0) << describe(run);
  EXPECT_EQ(files_below(destdir.path()),
            std::set<std::string>{prefix.substr(1) + "/share/games/tessary/my.words"});
}

// The game installed below this build's prefix, where it looks for its dictionary, for the
// length of a test.
class InstalledGame : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(prefix);
    ProgramRun run = install("");
    ASSERT_EQ(run.status, 0) << describe(run);
  }
  void TearDown() override { fs::remove_all(prefix); }
};

struct DictionaryCase {
  const char* name;
  std::map<std::string, std::string> env;
  bool words_here;      // a "words" of three words in the working directory
  bool mine_here;       // a "mine.words" of two words in the working directory
  const char* message;  // null: the installed dictionary's
};

// Names the case in test listings.
void PrintTo(const DictionaryCase& c, std::ostream* out) { *out << c.name; }

class InstalledDictionary : public InstalledGame, public ::testing::WithParamInterface<DictionaryCase> {};

TEST_P(InstalledDictionary, IsLoadedFromAnyDirectoryUnlessAnotherIsNamedOrHere) {
  const DictionaryCase& c = GetParam();
  TempDirectory directory;
  if (c.words_here) std::ofstream(directory.path() + "/words") << "CAT\nDOG\nGOD\n";
  if (c.mine_here) std::ofstream(directory.path() + "/mine.words") << "ANT\nBEE\n";
  const std::string dictionary = prefix + "/share/games/tessary/words";
  const std::string words = read_file(dictionary);
  // A deep build tree's prefix is shortened in the middle to fit the message line.
  std::string message =
      c.message != nullptr
          ? message_line(c.message)
          : message_quoting(
                "Dictionary [", dictionary,
                "] loaded, with " + std::to_string(std::count(words.begin(), words.end(), '\n')) + " words.");

  TerminalOptions options;
  options.binary = prefix + "/games/tessary";
  options.directory = directory.path();
  options.env = c.env;
  // The dump key shows which words were loaded, whatever part of the message is in view.
  options.env["TESSARYDEBUG"] = "256";
  Terminal term(options);
  EXPECT_TRUE(term.wait_for_text(place::message_row, place::line_column, message)) << message << "\n"
                                                                                   << term.dump();
  if (c.message == nullptr) {
    std::string expected;
    for (char ch : words) expected += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    term.type("1");
    std::string dumped;
    EXPECT_TRUE(term.wait_until([&] {
      return (dumped = read_file(directory.path() + "/dict.wds")) == expected;
    })) << "dict.wds holds "
        << dumped.size() << " bytes, not " << expected.size();
  }
  term.type("q");
  EXPECT_EQ(term.wait_exit(), 0) << term.dump();
}

const DictionaryCase dictionary_cases[] = {
    {"InstalledWhenNothingElse", {}, false, false, nullptr},
    {"WordsHereFirst", {}, true, false, "Dictionary [words] loaded, with 3 words."},
    {"VariableFirst",
     {{"TESSARYDICT", "mine.words"}},
     true,
     true,
     "Dictionary [mine.words] loaded, with 2 words."},
    {"EmptyVariableLoadsNothing", {{"TESSARYDICT", ""}}, false, false, "Invalid dictionary path !!"},
};

INSTANTIATE_TEST_SUITE_P(Choices, InstalledDictionary, ::testing::ValuesIn(dictionary_cases),
                         [](const ::testing::TestParamInfo<DictionaryCase>& case_info) {
                           return case_info.param.name;
                         });

}  // namespace
