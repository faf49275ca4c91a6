// Installing the game: every file in its place below a staging directory and gone again after
// the uninstall, in the default layout and in another, and the installed game finding its own
// dictionary from any directory, wherever it was installed.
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
#include "support/case_name.h"
#include "support/files.h"
#include "terminal/harness.h"
#include "terminal/session.h"

namespace fs = std::filesystem;

namespace {

using case_naming::PrintTo;

const std::string source = TESSARY_SOURCE_DIR;
const std::string build = TESSARY_BUILD_DIR;
// A build of the game configured with other directories: a prefix of /usr, the game in bin
// and the data in lib/tessary.
const std::string other_build = TESSARY_OTHER_LAYOUT_BUILD;

// The directories of an install, below the prefix unless absolute.
struct Layout {
  std::string games = "games";
  std::string data = "share/games/tessary";
  std::string man = "share/man/man6";
};
const Layout debian_games;
const Layout other_layout = {"bin", "lib/tessary", "share/man/man6"};

// Where a directory of a layout lies once installed in prefix, below root.
std::string installed_path(const std::string& root, const std::string& prefix, const std::string& directory) {
  return root + (directory[0] == '/' ? directory : prefix + "/" + directory);
}

// Every file an install puts in place, as paths below root, with its permission bits.
std::map<std::string, fs::perms> installed_files(const std::string& root, const std::string& prefix,
                                                 const Layout& layout) {
  std::string games = installed_path(root, prefix, layout.games);
  std::string data = installed_path(root, prefix, layout.data);
  std::string man = installed_path(root, prefix, layout.man);
  return {
      {games + "/tessary", fs::perms(0755)},
      {data + "/words", fs::perms(0644)},
      {data + "/words.LICENSE", fs::perms(0644)},
      {man + "/tessary.6", fs::perms(0644)},
  };
}

// Runs cmake's install of a build into prefix, under destdir when it is not empty, without
// configuring the build again; returns the run.
ProgramRun install(const std::string& build_dir, const std::string& prefix, const std::string& destdir) {
  ProgramCall call;
  call.argv = {TESSARY_CMAKE, "--install", build_dir, "--prefix", prefix};
  if (!destdir.empty()) call.env = {{"DESTDIR", destdir}};
  return run_program(call);
}

// Runs the uninstall script for a prefix and layout, under destdir when it is not empty.
ProgramRun uninstall(const std::string& prefix, const Layout& layout, const std::string& destdir) {
  ProgramCall call;
  call.argv = {TESSARY_CMAKE,
               "-DCMAKE_INSTALL_PREFIX=" + prefix,
               "-DTESSARY_GAMES_DIR=" + layout.games,
               "-DTESSARY_DATA_DIR=" + layout.data,
               "-DTESSARY_MAN_DIR=" + layout.man,
               "-P",
               source + "/cmake/uninstall.cmake"};
  if (!destdir.empty()) call.env = {{"DESTDIR", destdir}};
  return run_program(call);
}

// The files (anything but directories) below a directory, as full paths.
std::set<std::string> files_below(const std::string& root) {
  std::set<std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_directory()) files.insert(entry.path().string());
  }
  return files;
}

// The keys of a map of installed files.
std::set<std::string> paths_of(const std::map<std::string, fs::perms>& files) {
  std::set<std::string> paths;
  for (const auto& [path, mode] : files) paths.insert(path);
  return paths;
}

// The message of the game loading a dictionary whose path it shows, shortened in the middle
// when it is too long for the message line.
std::string loaded_message(const std::string& dictionary) {
  const std::string words = read_file(dictionary);
  return message_quoting(
      "Dictionary [", dictionary,
      "] loaded, with " + std::to_string(std::count(words.begin(), words.end(), '\n')) + " words.");
}

// Starts an installed game in a new empty directory and waits until it has loaded the
// dictionary it should find beside it; then quits.
void expect_dictionary_found(const std::string& game, const std::string& dictionary) {
  TempDirectory elsewhere;
  TerminalOptions options;
  options.binary = game;
  options.directory = elsewhere.path();
  Terminal term(options);
  std::string message = loaded_message(fs::canonical(dictionary).string());
  EXPECT_TRUE(term.wait_for_text(place::message_row, place::line_column, message)) << message << "\n"
                                                                                   << term.dump();
  term.type("q");
  EXPECT_EQ(term.wait_exit(), 0) << term.dump();
}

struct StagedCase {
  const char* name;
  std::string build_dir;
  Layout layout;
};

class Staged : public ::testing::TestWithParam<StagedCase> {};

TEST_P(Staged, InstallPutsEveryFileInItsPlaceTheGameFindsItsWordsAndUninstallTakesThemAway) {
  const StagedCase& c = GetParam();
  TempDirectory destdir;
  const std::string prefix = "/usr";
  ProgramRun run = install(c.build_dir, prefix, destdir.path());
  ASSERT_EQ(run.status, 0) << describe(run);

  const auto files = installed_files(destdir.path(), prefix, c.layout);
  EXPECT_EQ(files_below(destdir.path()), paths_of(files));
  for (const auto& [file, mode] : files) EXPECT_EQ(fs::status(file).permissions(), mode) << file;
  const std::string data = installed_path(destdir.path(), prefix, c.layout.data);
  EXPECT_EQ(read_file(data + "/words"), read_file(source + "/words"));
  EXPECT_EQ(read_file(data + "/words.LICENSE"), read_file(source + "/words.LICENSE"));
  // The manual page carries the build's version, and the dictionary's place from the game.
  std::string manual = read_file(installed_path(destdir.path(), prefix, c.layout.man) + "/tessary.6");
  EXPECT_NE(manual.find("\n.TH TESSARY 6 "), std::string::npos);
  EXPECT_NE(manual.find("\"Tessary " TESSARY_VERSION "\""), std::string::npos);
  EXPECT_EQ(manual.find('@'), std::string::npos) << "a placeholder was left in the manual page";
  std::string from_game =
      fs::relative(data + "/words", installed_path(destdir.path(), prefix, c.layout.games));
  std::string escaped;
  for (char ch : from_game) escaped += ch == '-' ? std::string("\\-") : std::string(1, ch);
  EXPECT_NE(manual.find("\n.B " + escaped + "\n"), std::string::npos) << escaped;

  // Staged files are a whole install: the game finds its dictionary from where it lies.
  expect_dictionary_found(installed_path(destdir.path(), prefix, c.layout.games) + "/tessary",
                          data + "/words");

  run = uninstall(prefix, c.layout, destdir.path());
  ASSERT_EQ(run.status, 0) << describe(run);
  EXPECT_EQ(files_below(destdir.path()), std::set<std::string>());
  EXPECT_FALSE(fs::exists(data));
  // Directories that other programs share stay.
  EXPECT_TRUE(fs::is_directory(installed_path(destdir.path(), prefix, c.layout.games)));
  EXPECT_TRUE(fs::is_directory(installed_path(destdir.path(), prefix, c.layout.man)));
}

const StagedCase staged_cases[] = {
    {"DebianGames", build, debian_games},
    {"OtherDirectories", other_build, other_layout},
};

INSTANTIATE_TEST_SUITE_P(Layouts, Staged, ::testing::ValuesIn(staged_cases),
                         [](const ::testing::TestParamInfo<StagedCase>& case_info) {
                           return case_info.param.name;
                         });

TEST(Install, UninstallKeepsFilesItDidNotInstall) {
  TempDirectory destdir;
  ProgramRun run = install(build, "/usr", destdir.path());
  ASSERT_EQ(run.status, 0) << describe(run);
  const std::string data = destdir.path() + "/usr/share/games/tessary";
  std::ofstream(data + "/my.words") << "CAT\n";

  run = uninstall("/usr", debian_games, destdir.path());
  ASSERT_EQ(run.status, 0) << describe(run);
  EXPECT_EQ(files_below(destdir.path()), std::set<std::string>{data + "/my.words"});
}

// The same build installed into a second prefix, with nothing configured or built again: the
// game there loads the dictionary installed beside it, not the first prefix's.
TEST(Install, IntoASecondPrefixFindsItsOwnDictionary) {
  TempDirectory first;
  TempDirectory second;
  const auto cache_time = fs::last_write_time(build + "/CMakeCache.txt");
  ProgramRun run = install(build, first.path(), "");
  ASSERT_EQ(run.status, 0) << describe(run);
  run = install(build, second.path(), "");
  ASSERT_EQ(run.status, 0) << describe(run);
  EXPECT_EQ(fs::last_write_time(build + "/CMakeCache.txt"), cache_time);

  expect_dictionary_found(second.path() + "/games/tessary", second.path() + "/share/games/tessary/words");
}

// A data directory given as an absolute path does not move with the prefix: the game and its
// manual page name that path itself, not one from wherever the game is installed.
TEST(Configure, AbsoluteDataDirectoryIsWhereTheGameLooks) {
  TempDirectory configured;
  ProgramCall call;
  call.argv = {TESSARY_CMAKE,
               "-S",
               source,
               "-B",
               configured.path(),
               "-DTESSARY_TESTS=OFF",
               "-DCMAKE_INSTALL_PREFIX=/usr",
               "-DTESSARY_GAMES_DIR=bin",
               "-DTESSARY_DATA_DIR=/var/games/tessary"};
  ProgramRun run = run_program(call);
  ASSERT_EQ(run.status, 0) << describe(run);
  EXPECT_NE(read_file(configured.path() + "/generated/shell/build_info.h")
                .find("dictionary_from_game = \"/var/games/tessary/words\";"),
            std::string::npos);
  EXPECT_NE(read_file(configured.path() + "/tessary.6").find("\n.B /var/games/tessary/words\n"),
            std::string::npos);
}

// The game installed into a prefix of its own for the length of a test.
class InstalledGame : public ::testing::Test {
 protected:
  void SetUp() override {
    ProgramRun run = install(build, prefix_.path(), "");
    ASSERT_EQ(run.status, 0) << describe(run);
  }
  TempDirectory prefix_;
};

struct DictionaryCase {
  const char* name;
  std::map<std::string, std::string> env;
  bool words_here;      // a "words" of three words in the working directory
  bool mine_here;       // a "mine.words" of two words in the working directory
  const char* message;  // null: the installed dictionary's
};

class InstalledDictionary : public InstalledGame, public ::testing::WithParamInterface<DictionaryCase> {};

TEST_P(InstalledDictionary, IsLoadedFromAnyDirectoryUnlessAnotherIsNamedOrHere) {
  const DictionaryCase& c = GetParam();
  TempDirectory directory;
  if (c.words_here) std::ofstream(directory.path() + "/words") << "CAT\nDOG\nGOD\n";
  if (c.mine_here) std::ofstream(directory.path() + "/mine.words") << "ANT\nBEE\n";
  const std::string dictionary = fs::canonical(prefix_.path() + "/share/games/tessary/words");
  const std::string words = read_file(dictionary);
  std::string message = c.message != nullptr ? message_line(c.message) : loaded_message(dictionary);

  TerminalOptions options;
  options.binary = prefix_.path() + "/games/tessary";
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
