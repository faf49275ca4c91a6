// The saved-game file: its exact bytes, the loader's field rules and refusals, saves that
// fail, follow links or replace an earlier file without losing it, each kind of target as
// a plain write would treat it, and the order in which a save reaches the disk.
#include "savegame/savegame.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/acl.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "board/board.h"
#include "screen/messages.h"
#include "screen/terminal.h"
#include "support/case_name.h"
#include "support/file_calls.h"
#include "support/inspect.h"
#include "support/offscreen.h"
#include "support/read_failure.h"
#include "support/saved_games.h"
#include "tessary.h"
#include "words/word_list.h"

namespace {

using case_naming::PrintTo;

namespace fs = std::filesystem;

constexpr const char* letters = "CATSODOGXXXXXXXX";

// The file a game with CAT, DOG and GOD, of which DOG was found, is saved as.
constexpr const char* three_word_game =
    "4 4\r\n"
    "CATSODOGXXXXXXXX\r\n"
    "CAT\t0\r\n"
    "DOG\t1\r\n"
    "GOD\t0\r\n";

// Puts a game on the Board and in both lists, as play would have left it.
void set_game(const std::string& matrix, const std::vector<std::string>& words,
              const std::vector<std::string>& found) {
  set_board_letters(matrix.c_str(), board_rows, board_cols);
  list_free(word_list);
  word_list = list_of(words);
  list_free(player_list);
  player_list = list_of(found);
  game_in_progress = 1;
}

// The names in a directory, each symbolic link marked with a trailing @.
std::set<std::string> entries(const std::string& directory) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) {
    names.insert(entry.path().filename().string() + (entry.is_symlink() ? "@" : ""));
  }
  return names;
}

// The names under a directory and in its directories, each relative to it, each symbolic
// link marked with a trailing @.
std::set<std::string> tree(const std::string& directory) {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(directory)) {
    names.insert(entry.path().lexically_relative(directory).string() + (entry.is_symlink() ? "@" : ""));
  }
  return names;
}

// The extended attributes of a file system object (an ACL among them), name to value.
std::map<std::string, std::string> attributes_of(const std::string& path) {
  std::map<std::string, std::string> attributes;
  char names[4096];
  ssize_t size = llistxattr(path.c_str(), names, sizeof names);
  for (ssize_t at = 0; at < size; at += static_cast<ssize_t>(strlen(names + at)) + 1) {
    char value[4096];
    ssize_t length = lgetxattr(path.c_str(), names + at, value, sizeof value);
    attributes[names + at] = length < 0 ? "unreadable" : std::string(value, static_cast<size_t>(length));
  }
  return attributes;
}

// Gives a file system object an ACL of the given text form, of the given type; returns
// whether the file system holds it.
bool set_acl(const std::string& path, const char* text, acl_type_t type) {
  acl_t acl = acl_from_text(text);
  EXPECT_NE(acl, nullptr) << text;
  bool set = acl_set_file(path.c_str(), type, acl) == 0;
  acl_free(acl);
  return set;
}

// Up to length characters written from the start of the message line on, across the
// line's end as curses wraps them.
std::string message_text(int length) {
  std::string text = window_text(cmdwin, 2, 2, 78);
  text.resize(78, ' ');
  return (text + window_text(cmdwin, 3, 0, 80)).substr(0, static_cast<size_t>(length));
}

class SaveGameFile : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_game_state();
    open_offscreen();
  }

  void TearDown() override {
    close_offscreen();
    reset_game_state();
    file_calls::clear_failures();
    // Directories a test made read-only must let their files go.
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(directory, ignored)) {
      if (entry.symlink_status(ignored).type() == fs::file_type::directory) chmod(entry.path().c_str(), 0700);
    }
  }

  std::string path(const std::string& name) const { return directory + "/" + name; }

  TempDirectory temporary;
  const std::string directory = temporary.path();
};

TEST_F(SaveGameFile, SavesExactBytesAndLoadsTheSameGameBack) {
  set_game(letters, {"GOD", "CAT", "DOG"}, {"DOG"});
  std::string file = path("game.sav");
  ASSERT_EQ(save_game_file(file.c_str()), 0) << message_line();
  EXPECT_EQ(read_file(file), three_word_game);
  EXPECT_EQ(message_line(), "");
  EXPECT_EQ(words_of(word_list), (std::vector<std::string>{"CAT", "DOG", "GOD"}))
      << "saving changed the game";

  reset_game_state();
  ASSERT_EQ(load_game_file(file.c_str()), 0) << message_line();
  EXPECT_EQ(board_letters(), letters);
  EXPECT_EQ(words_of(word_list), (std::vector<std::string>{"CAT", "DOG", "GOD"}));
  EXPECT_EQ(words_of(player_list), std::vector<std::string>{"DOG"});
  EXPECT_EQ(game_in_progress, 1);
}

TEST_F(SaveGameFile, GameWithoutWordsHasOnlyTwoLines) {
  set_game("ABCDEFGHIJKLMNOP", {}, {});
  std::string file = path("empty.sav");
  ASSERT_EQ(save_game_file(file.c_str()), 0) << message_line();
  EXPECT_EQ(read_file(file), "4 4\r\nABCDEFGHIJKLMNOP\r\n");
}

// One file for the loader, and what it must give.
struct LoadCase {
  const char* name;
  std::string bytes;
  std::string board;  // empty: the file is refused
  std::vector<std::string> words;
  std::vector<std::string> found;
};

class LoadRules : public SaveGameFile, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadRules, LoadsOrRefusesTheFile) {
  const LoadCase& c = GetParam();
  std::string file = write_file(path("case.sav"), c.bytes);
  // An ended game's lists are still held when a load begins.
  set_game("ZZZZZZZZZZZZZZZZ", {"OLD", "STALE"}, {"OLD"});
  game_in_progress = 0;
  int16_t result = load_game_file(file.c_str());
  if (c.board.empty()) {
    EXPECT_EQ(result, -1);
    EXPECT_EQ(message_line(), "Not a saved game file [" + file + "] !!");
    EXPECT_EQ(game_in_progress, 0);
  } else {
    ASSERT_EQ(result, 0) << message_line();
    EXPECT_EQ(message_line(), "");
    EXPECT_EQ(game_in_progress, 1);
    EXPECT_EQ(board_letters(), c.board);
  }
  EXPECT_EQ(words_of(word_list), c.words);
  EXPECT_EQ(words_of(player_list), c.found);
}

const std::string head = "4 4\r\nCATSODOGXXXXXXXX\r\n";

INSTANTIATE_TEST_SUITE_P(
    SaveGameFile, LoadRules,
    ::testing::Values(
        LoadCase{"LowerCaseWordIsUpperCasedInBothLists", head + "cat\t1\r\n", letters, {"CAT"}, {"CAT"}},
        LoadCase{
            "WordWithoutFlagIsDropped", head + "CAT\t0\r\nDOG\r\nGOD \r\nEMU\t\r\n", letters, {"CAT"}, {}},
        LoadCase{"OnlyTheFlagsFirstCharacterCounts",
                 head + "CAT\t10\r\nDOG\t01\r\nGOD\t2\r\nEMU\t1x\r\n",
                 letters,
                 {"CAT", "DOG", "EMU", "GOD"},
                 {"CAT", "EMU"}},
        LoadCase{"BlanksAndTabsSeparateFieldsAndLeadBlanksAreSkipped",
                 head + "CAT 1\r\n \t DOG \t 0\r\nGOD\t1\tthird field\r\n",
                 letters,
                 {"CAT", "DOG", "GOD"},
                 {"CAT", "GOD"}},
        LoadCase{"DuplicateLinesInAnyOrderAreHeldOnceAndSorted",
                 head + "GOD\t0\r\nCAT\t1\r\nGOD\t0\r\nCAT\t1\r\n",
                 letters,
                 {"CAT", "GOD"},
                 {"CAT"}},
        LoadCase{"WordMarkedFoundAndNotFoundIsInBothLists",
                 head + "CAT\t0\r\nCAT\t1\r\n",
                 letters,
                 {"CAT"},
                 {"CAT"}},
        LoadCase{"OnlyTheFirstSixteenLettersOfLineTwoCount",
                 "4 4\r\nCATSODOGXXXXXXXXQRS\r\nCAT\t1\r\n",
                 letters,
                 {"CAT"},
                 {"CAT"}},
        LoadCase{"LineFeedOnlyLinesAreRead",
                 "4 4\nCATSODOGXXXXXXXX\nCAT\t1\nDOG\t0\n",
                 letters,
                 {"CAT", "DOG"},
                 {"CAT"}},
        LoadCase{"OnlyLinesOneAndTwoGiveAGameWithoutWords", head, letters, {}, {}},
        LoadCase{"LettersAreTakenUnchanged", "4 4\r\ncatsODOG12 ?!xyz\r\n", "catsODOG12 ?!xyz", {}, {}},
        LoadCase{"EmptyLinesAreSkipped", head + "\r\n\r\nCAT\t1\r\n\r\n", letters, {"CAT"}, {"CAT"}},
        LoadCase{"LastLineWithoutLineEndIsRead", head + "CAT\t0\r\nDOG\t1", letters, {"CAT", "DOG"}, {"DOG"}},
        LoadCase{"ByteTwentySixEndsTheFile",
                 head + "CAT\t1\r\n\x1a"
                        "DOG\t1\r\n",
                 letters,
                 {"CAT"},
                 {"CAT"}},
        LoadCase{"LineOneMayGiveAnyShapeOfSixteenOrMoreCells",
                 "2 8\r\nCATSODOGXXXXXXXX\r\nCAT\t1\r\n",
                 letters,
                 {"CAT"},
                 {"CAT"}},
        LoadCase{"LineOneLargerThanTheBoardTakesSixteenLetters",
                 "5 5\r\nCATSODOGXXXXXXXX\r\nCAT\t1\r\n",
                 letters,
                 {"CAT"},
                 {"CAT"}},
        LoadCase{"OverlongWordLineIsReadInPieces",
                 head + std::string(300, 'a') + "\t1\r\nCAT\t0\r\n",
                 letters,
                 {std::string(45, 'A'), "CAT"},
                 {std::string(45, 'A')}},
        LoadCase{"EmptyFileIsRefused", "", "", {}, {}},
        LoadCase{"LineOneWithOneNumberIsRefused", "4\r\nCATSODOGXXXXXXXX\r\nCAT\t1\r\n", "", {}, {}},
        LoadCase{"LineOneWithoutNumbersIsRefused", "four four\r\nCATSODOGXXXXXXXX\r\n", "", {}, {}},
        LoadCase{"ProductBelowSixteenIsRefused", "3 5\r\nCATSODOGXXXXXXXX\r\nCAT\t1\r\n", "", {}, {}},
        LoadCase{"NegativeNumbersAreRefused", "-4 -4\r\nCATSODOGXXXXXXXX\r\n", "", {}, {}},
        LoadCase{"ZeroRowsAreRefused", "0 16\r\nCATSODOGXXXXXXXX\r\n", "", {}, {}},
        LoadCase{"FileEndingAfterLineOneIsRefused", "4 4\r\n", "", {}, {}},
        LoadCase{"LineOneWithoutLineEndIsRefused", "4 4", "", {}, {}},
        LoadCase{"LineTwoOfFifteenCharactersIsRefused", "4 4\r\nCATSODOGXXXXXXX\r\nCAT\t1\r\n", "", {}, {}},
        LoadCase{"EmptyLineTwoIsRefused", "4 4\r\n\r\nCAT\t1\r\n", "", {}, {}},
        LoadCase{"ShortLineTwoAtTheEndOfTheFileIsRefused", "4 4\r\nCATS", "", {}, {}}),
    case_name<LoadCase>);

TEST_F(SaveGameFile, EmptyOrNullPathTouchesNothing) {
  for (const char* name : {"", static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(name == nullptr ? "null path" : "empty path");
    set_game(letters, {"CAT", "DOG"}, {"DOG"});
    game_in_progress = 0;
    EXPECT_EQ(save_game_file(name), -1);
    EXPECT_EQ(message_line(), "No file !!");
    EXPECT_EQ(load_game_file(name), -1);
    EXPECT_EQ(message_line(), "No file !!");
    EXPECT_EQ(words_of(word_list), (std::vector<std::string>{"CAT", "DOG"}));
    EXPECT_EQ(words_of(player_list), std::vector<std::string>{"DOG"});
    EXPECT_EQ(game_in_progress, 0);
  }
  EXPECT_TRUE(entries(directory).empty());
}

TEST_F(SaveGameFile, LoadingAMissingFileEmptiesBothLists) {
  set_game(letters, {"CAT", "DOG"}, {"DOG"});
  std::string file = path("missing.sav");
  EXPECT_EQ(load_game_file(file.c_str()), -1);
  EXPECT_EQ(message_line(), "Can't open file [" + file + "] for reading !!");
  EXPECT_EQ(word_list, nullptr);
  EXPECT_EQ(player_list, nullptr);
  EXPECT_EQ(game_in_progress, 1) << "a load that cannot open its file leaves the flag alone";
}

// Hang-ups that come while a save writes its new file, after its first write and before
// the rename, and what the file holds when the game has ended.
struct HangUpCase {
  const char* name;
  int hang_ups;
  bool holds_game;  // else the earlier file, whole
};

class SaveHangUp : public SaveGameFile, public ::testing::WithParamInterface<HangUpCase> {};

TEST_P(SaveHangUp, EndsTheGameOnlyWithTheFileWhole) {
  const HangUpCase& c = GetParam();
  std::string earlier = "4 4\r\nEARLIERGAMEXXXXX\r\nOLD\t1\r\n";
  std::string file = write_file(path("game.sav"), earlier);
  set_game(letters, {"CAT", "DOG", "GOD"}, {"DOG"});
  // The game catches its ending signals once it has a terminal, so the save runs in a child
  // given one of its own.
  int master = -1;
  struct winsize size = {25, 80, 0, 0};
  pid_t child = forkpty(&master, nullptr, nullptr, &size);
  ASSERT_GE(child, 0);
  if (child == 0) {
    setenv("TERM", "xterm", 1);
    unsetenv("LINES");
    unsetenv("COLUMNS");
    signal(SIGHUP, SIG_DFL);
    open_terminal();
    int hang_ups = c.hang_ups;
    file_calls::on_call("fsync", "file", [hang_ups] {
      for (int i = 0; i < hang_ups; i++) raise(SIGHUP);
    });
    save_game_file(file.c_str());
    _exit(0);
  }
  std::string output;
  char buffer[4096];
  for (;;) {
    struct pollfd ready = {master, POLLIN, 0};
    if (poll(&ready, 1, 30000) != 1) break;
    ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;  // EIO once the child's side has closed
    output.append(buffer, static_cast<size_t>(n));
  }
  close(master);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "the hang-up did not end the game";
  EXPECT_NE(output.find("tessary: ended by signal SIGHUP"), std::string::npos) << output;
  EXPECT_EQ(read_file(file), c.holds_game ? std::string(three_word_game) : earlier);
  EXPECT_EQ(entries(directory), std::set<std::string>{"game.sav"}) << "a file was left beside the game";
}

INSTANTIATE_TEST_SUITE_P(SaveGameFile, SaveHangUp,
                         ::testing::Values(HangUpCase{"OneHangUpWaitsForTheSave", 1, true},
                                           HangUpCase{"SecondHangUpEndsAtOnceAndKeepsTheEarlierFile", 2,
                                                      false}),
                         case_name<HangUpCase>);

TEST_F(SaveGameFile, ReadErrorPartWayRefusesTheLoad) {
  // The error comes in the word lines, after the Board and some words were read.
  std::string file = write_file(path("game.sav"), large_saved_game(letters, 2000, 10));
  set_game(letters, {"OLD"}, {"OLD"});
  game_in_progress = 0;
  read_failure::fail_after_bytes(5000);
  int16_t result = load_game_file(file.c_str());
  read_failure::disarm();
  EXPECT_EQ(result, -1);
  EXPECT_EQ(message_line(), quoted_message("Couldn't read file [%s] !!", file.c_str()));
  EXPECT_EQ(game_in_progress, 0);
  EXPECT_EQ(word_list, nullptr);
  EXPECT_EQ(player_list, nullptr);
}

TEST_F(SaveGameFile, NewFileBesideTheTargetIsNamedAfterItWithinTheLongestName) {
  // A name of two-byte characters cut at 235 bytes would end inside one.
  std::string accented;
  while (accented.size() < 250) accented += "\xc3\xa9";
  for (const std::string& name : {std::string("game.sav"), std::string(255, 'g'), accented}) {
    SCOPED_TRACE(name.size());
    std::string file = path(name);
    write_file(file, "an earlier file");
    set_game(letters, {"CAT"}, {});
    std::set<std::string> during;
    file_calls::on_call("renameat", "", [&] { during = entries(directory); });
    ASSERT_EQ(save_game_file(file.c_str()), 0) << message_text(127);
    file_calls::clear_failures();
    during.erase(name);
    ASSERT_EQ(during.size(), 1u) << "no new file beside the target when it was renamed";
    std::string beside = *during.begin();
    EXPECT_LE(beside.size(), 255u);
    size_t suffix = beside.rfind(".tessary-save-");
    ASSERT_NE(suffix, std::string::npos) << beside;
    EXPECT_EQ(beside.size() - suffix, strlen(".tessary-save-") + 6) << beside;
    EXPECT_EQ(name.substr(0, suffix), beside.substr(0, suffix)) << "not the target's name shortened";
    EXPECT_NE(static_cast<unsigned char>(beside[suffix - 1]), 0xc3) << "a character was cut in two";
    EXPECT_EQ(entries(directory), std::set<std::string>{name});
    fs::remove(file);
  }
}

TEST_F(SaveGameFile, AppendOnlyDirectoryIsWrittenInPlaceAndKeepsNoNewFile) {
  std::string kept = path("kept");
  fs::create_directory(kept);
  std::string file = write_file(kept + "/game.sav", "4 4\r\nEARLIERGAMEXXXXX\r\n" + std::string(100, 'z'));
  int fd = open(kept.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  int flags = 0;
  if (ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
    close(fd);
    GTEST_SKIP() << "the file system has no file flags";
  }
  int append_only = flags | FS_APPEND_FL;
  if (ioctl(fd, FS_IOC_SETFLAGS, &append_only) != 0) {
    close(fd);
    GTEST_SKIP() << "cannot make a directory append-only here (root on a file system with flags)";
  }
  set_game(letters, {"CAT", "DOG", "GOD"}, {"DOG"});
  file_calls::start();
  int16_t result = save_game_file(file.c_str());
  std::vector<file_calls::Call> calls = file_calls::stop();
  std::set<std::string> names = entries(kept);
  ioctl(fd, FS_IOC_SETFLAGS, &flags);
  close(fd);
  EXPECT_EQ(result, 0) << message_line();
  EXPECT_EQ(read_file(file), three_word_game);
  EXPECT_EQ(names, std::set<std::string>{"game.sav"});
  for (const file_calls::Call& call : calls)
    EXPECT_NE(call.name, "openat") << "a new file was made beside it";
}

// A path too long for the message line: the message must still fit the line, the path
// shortened in its middle, and end as usual.
struct LongPathCase {
  const char* name;
  const char* before;  // the message up to the path
  const char* after;   // the message after the path
  bool save;
  bool existing;  // the file exists and holds no saved game
};

class LongPathMessage : public SaveGameFile, public ::testing::WithParamInterface<LongPathCase> {};

TEST_P(LongPathMessage, IsShortenedToFitTheMessage) {
  const LongPathCase& c = GetParam();
  std::string file = c.existing ? write_file(path(std::string(200, 'n') + ".sav"), "not a game\r\n")
                                : path(std::string(150, 'd') + "/" + std::string(150, 'f') + ".sav");
  set_game(letters, {"CAT"}, {});
  int16_t result = c.save ? save_game_file(file.c_str()) : load_game_file(file.c_str());
  EXPECT_EQ(result, -1);
  std::string text = message_line();
  std::string before = c.before;
  std::string after = c.after;
  ASSERT_EQ(text.substr(0, before.size()), before) << text;
  ASSERT_EQ(text.substr(text.size() - after.size()), after) << text;
  // Nothing of the message runs on to the debug line.
  EXPECT_EQ(debug_line(), "");
  std::string shown = text.substr(before.size(), text.size() - before.size() - after.size());
  size_t dots = shown.find("...");
  ASSERT_NE(dots, std::string::npos) << text;
  EXPECT_EQ(file.substr(0, dots), shown.substr(0, dots)) << text;
  std::string tail = shown.substr(dots + 3);
  EXPECT_GT(tail.size(), 10u) << text;
  EXPECT_EQ(file.substr(file.size() - tail.size()), tail) << text;
}

INSTANTIATE_TEST_SUITE_P(SaveGameFile, LongPathMessage,
                         ::testing::Values(LongPathCase{"SaveThatCannotOpen", "Can't open file [",
                                                        "] for writing !!", true, false},
                                           LongPathCase{"LoadThatCannotOpen", "Can't open file [",
                                                        "] for reading !!", false, false},
                                           LongPathCase{"LoadOfAFileThatIsNoGame", "Not a saved game file [",
                                                        "] !!", false, true}),
                         case_name<LongPathCase>);

// --- Kinds of target ----------------------------------------------------------

// A saved game with two words, left at a path before a save: what a refused save keeps.
constexpr const char* earlier_game = "4 4\r\nEARLIERGAMEXXXXX\r\nOLD\t1\r\nSTALE\t0\r\n";

constexpr uid_t nobody = 65534;
constexpr gid_t nogroup = 65534;
constexpr uid_t other_user = 4242;  // neither the saver nor root

// Who saves or loads: the user running the tests, or a user who is not root (that same
// user when it is not root, else nobody), since root may write any file.
enum class Saver { self, unprivileged };

uid_t uid_of(Saver saver) { return saver == Saver::unprivileged && geteuid() == 0 ? nobody : geteuid(); }
gid_t gid_of(Saver saver) { return saver == Saver::unprivileged && geteuid() == 0 ? nogroup : getegid(); }

// The bytes a save of the Board and both lists must write, worked out apart from the game.
std::string saved_form(const std::vector<std::string>& words, const std::vector<std::string>& found) {
  std::set<std::string> sorted(words.begin(), words.end());
  std::set<std::string> marked(found.begin(), found.end());
  std::string bytes = std::string("4 4\r\n") + letters + "\r\n";
  for (const std::string& word : sorted) bytes += word + (marked.count(word) ? "\t1\r\n" : "\t0\r\n");
  return bytes;
}

// A target made ready for a case.
struct Target {
  std::string path;                   // the name typed
  std::vector<std::string> names;     // every name of the file the case checks afterwards
  std::string bytes;                  // what the file held before
  int held = -1;                      // a pipe's reading end or a socket, held by the test
  const char* unsupported = nullptr;  // why the file system cannot hold this target
  // The links that must stay links, each with its text.
  std::vector<std::pair<std::string, std::string>> links = {};
};

// Makes a file with the given bytes, owner and mode.
Target make_file(const std::string& file, const std::string& bytes, uid_t owner, gid_t group, mode_t mode) {
  write_file(file, bytes);
  EXPECT_EQ(chown(file.c_str(), owner, group), 0) << file;
  EXPECT_EQ(chmod(file.c_str(), mode), 0) << file;
  return {file, {file}, bytes};
}

// Makes a named pipe owned by the saver.
Target make_pipe(const std::string& file) {
  EXPECT_EQ(mkfifo(file.c_str(), 0600), 0) << file;
  chmod(file.c_str(), 0600);
  return {file, {file}, ""};
}

// Makes the directory saves and, unless mode is -1, an earlier game in it of that mode:
// the file saves/game.sav, to be saved to.
Target file_in_saves(const std::string& directory, Saver saver, int mode) {
  fs::create_directory(directory + "/saves");
  std::string file = directory + "/saves/game.sav";
  if (mode < 0) return {file, {file}, ""};
  return make_file(file, earlier_game, uid_of(saver), gid_of(saver), static_cast<mode_t>(mode));
}

// Makes the directory saves, the file (an earlier game of mode 0640 when it exists) and the
// links, each a name and its text, all relative to the test directory; the first link is
// the target's path.
Target linked_file(const std::string& directory, Saver saver, const char* file, bool exists,
                   const std::vector<std::pair<const char*, const char*>>& links) {
  fs::create_directory(directory + "/saves");
  std::string real = directory + "/" + file;
  Target made =
      exists ? make_file(real, earlier_game, uid_of(saver), gid_of(saver), 0640) : Target{real, {real}, ""};
  for (const auto& [name, text] : links) {
    fs::create_symlink(text, directory + "/" + name);
    made.links.push_back({directory + "/" + name, text});
  }
  made.path = made.links.front().first;
  return made;
}

// Makes a socket owned by the saver, held open by the test.
Target make_socket_target(const std::string& file) {
  Target made = {file, {file}, ""};
  made.held = make_socket(file);
  EXPECT_EQ(chmod(file.c_str(), 0600), 0) << file;
  return made;
}

// What the target holds afterwards.
enum class Holds { earlier, game, pipe, socket };

// Who owns the target afterwards.
enum class Owner { saver, other };

// A save or a load of one kind of target, and everything about it afterwards.
struct TargetCase {
  const char* name;
  bool load = false;  // L rather than S
  Saver saver = Saver::self;
  bool needs_root = false;  // only root may make the target or save over it
  Target (*prepare)(const std::string& directory, Saver saver);
  int words = 3;                           // words of the game saved (3: CAT, DOG and GOD)
  bool reader_leaves = false;              // the test reads a little of the pipe, then closes it
  bool reads_after_save = false;           // the test reads all the pipe holds once the save has ended
  mode_t mask = 022;                       // the umask during the save
  rlim_t file_size_limit = RLIM_INFINITY;  // the largest file the saver may write
  int16_t result;
  const char* message;  // %s stands for the path typed
  Holds holds;
  mode_t mode;                     // unless like_plain_create
  bool like_plain_create = false;  // the file's mode and ACL are what a plain create of a
                                   // file in its directory, under the same umask, gets
  Owner owner = Owner::saver;
  nlink_t links = 1;
  bool at_once = false;              // answered within a second
  bool plain_write_decides = false;  // when a plain write is refused (by the system's rules
                                     // for links in shared directories), so is the save
  int loaded_words = 0;              // words held after a load
  int loaded_found = 0;              // of which found
};

// What a save or a load did, as the process that made it saw it.
struct Outcome {
  bool unreachable = false;          // the saver could not reach the target's directory
  bool plain_write_refused = false;  // an open for writing, as a shell's redirection makes it, failed
  int result = 0;
  std::string message;
  int in_progress = 0;
  size_t words = 0;
  size_t found = 0;
  long long milliseconds = 0;
};

// Saves or loads path as the case says in a child process of the saver's, under the case's
// umask and file-size limit; the test keeps reader open and, when the reader is to leave,
// reads 1000 bytes of the pipe and closes it while the child saves. Returns what the child
// saw and what the reader received.
Outcome save_or_load_as(const TargetCase& c, const std::string& path, int reader, std::string* received) {
  Saver saver = c.saver;
  bool load = c.load;
  bool reader_leaves = c.reader_leaves;
  bool probe = c.plain_write_decides;
  int report[2];
  EXPECT_EQ(pipe(report), 0);
  pid_t child = fork();
  if (child == 0) {
    close(report[0]);
    // The test's own reading end would keep the pipe read after the test closes it.
    if (reader >= 0) close(reader);
    signal(SIGPIPE, SIG_IGN);  // as the game runs: a reader that leaves fails the save only
    std::string text;
    if (uid_of(saver) != geteuid() &&
        (setgroups(0, nullptr) != 0 || setgid(gid_of(saver)) != 0 || setuid(uid_of(saver)) != 0)) {
      _exit(3);
    }
    // A directory that does not exist is the case's own refusal, not the saver's reach.
    if (access(fs::path(path).parent_path().c_str(), X_OK) != 0 && errno == EACCES) {
      text = "unreachable\n";
    } else {
      if (probe) {
        // The target exists, so this open neither makes nor changes anything.
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY, 0666);
        text = fd < 0 ? "refused\n" : "allowed\n";
        if (fd >= 0) close(fd);
      }
      umask(c.mask);
      if (c.file_size_limit != RLIM_INFINITY) {
        // The write itself then fails part-way, as on a full disk.
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {c.file_size_limit, c.file_size_limit};
        setrlimit(RLIMIT_FSIZE, &limit);
      }
      alarm(30);  // a save that waits for ever ends the child, and the case fails
      auto start = std::chrono::steady_clock::now();
      int result = load ? load_game_file(path.c_str()) : save_game_file(path.c_str());
      auto elapsed = std::chrono::steady_clock::now() - start;
      text += std::to_string(result) + "\n" + std::to_string(game_in_progress) + "\n" +
              std::to_string(words_of(word_list).size()) + "\n" +
              std::to_string(words_of(player_list).size()) + "\n" +
              std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()) + "\n" +
              message_line() + "\n";
    }
    ssize_t written = write(report[1], text.data(), text.size());
    _exit(written == static_cast<ssize_t>(text.size()) ? 0 : 4);
  }
  close(report[1]);
  if (reader >= 0 && reader_leaves) {
    // Until the save opens the pipe, a read would find it ended; poll waits for bytes.
    char buffer[1000];
    size_t got = 0;
    struct pollfd ready = {reader, POLLIN, 0};
    while (got < sizeof buffer && poll(&ready, 1, 30000) == 1) {
      ssize_t n = read(reader, buffer + got, sizeof buffer - got);
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    EXPECT_EQ(got, sizeof buffer) << "the save did not write to the pipe";
    received->assign(buffer, got);
    close(reader);
  }
  std::string text;
  char buffer[512];
  for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<size_t>(n));
  close(report[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the child "
      << (WIFSIGNALED(status) ? "was ended by signal " + std::to_string(WTERMSIG(status))
                              : "exited with " + std::to_string(WEXITSTATUS(status)));
  Outcome outcome;
  std::istringstream lines(text);
  std::string first;
  std::getline(lines, first);
  if (first == "unreachable") {
    outcome.unreachable = true;
    return outcome;
  }
  if (first == "refused" || first == "allowed") {
    outcome.plain_write_refused = first == "refused";
    std::getline(lines, first);
  }
  outcome.result = atoi(first.c_str());
  lines >> outcome.in_progress >> outcome.words >> outcome.found >> outcome.milliseconds;
  lines.ignore(1);
  std::getline(lines, outcome.message);
  return outcome;
}

class SaveTarget : public SaveGameFile, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(SaveTarget, IsSavedOrRefusedAsAPlainWriteWouldBe) {
  const TargetCase& c = GetParam();
  if (c.needs_root && geteuid() != 0) GTEST_SKIP() << "only root can save this target as the case says";
  // Every user may pass through the test's directory; what lies in it decides the rest.
  ASSERT_EQ(chmod(directory.c_str(), 0755), 0);
  Target target = c.prepare(directory, c.saver);
  if (target.unsupported != nullptr) GTEST_SKIP() << target.unsupported;
  std::string parent = fs::path(target.path).parent_path();
  std::set<std::string> before = tree(directory);
  std::map<std::string, std::map<std::string, std::string>> attributes;
  for (const std::string& name : target.names) attributes[name] = attributes_of(name);

  std::vector<std::string> words =
      c.words == 3 ? std::vector<std::string>{"CAT", "DOG", "GOD"} : descending_words(c.words);
  std::vector<std::string> found = {words[1]};
  set_game(letters, words, found);
  if (c.load) game_in_progress = 0;
  std::string received;
  Outcome outcome = save_or_load_as(c, target.path, target.held, &received);
  if (c.reads_after_save) {
    char buffer[512];
    for (ssize_t n; (n = read(target.held, buffer, sizeof buffer)) > 0;)
      received.append(buffer, static_cast<size_t>(n));
  }
  if (target.held >= 0 && !c.reader_leaves) close(target.held);
  if (outcome.unreachable) GTEST_SKIP() << "user " << uid_of(c.saver) << " cannot reach " << parent;
  bool refused = c.plain_write_decides && outcome.plain_write_refused;
  Holds holds = refused ? Holds::earlier : c.holds;

  EXPECT_EQ(outcome.result, refused ? -1 : c.result);
  char message[512];
  snprintf(message, sizeof message, refused ? "Can't open file [%s] for writing !!" : c.message,
           target.path.c_str());
  EXPECT_EQ(outcome.message, message);
  if (c.at_once) {
    EXPECT_LT(outcome.milliseconds, 1000) << "the answer took " << outcome.milliseconds << " ms";
  }
  if (c.load) {
    EXPECT_EQ(outcome.words, static_cast<size_t>(c.loaded_words));
    EXPECT_EQ(outcome.found, static_cast<size_t>(c.loaded_found));
    EXPECT_EQ(outcome.in_progress, c.result == 0 ? 1 : 0);
  } else {
    EXPECT_EQ(outcome.in_progress, 1) << "the game ended with the save";
    EXPECT_EQ(outcome.words, words.size());
    EXPECT_EQ(outcome.found, found.size());
  }
  std::string game = saved_form(words, found);
  if (c.reader_leaves) {
    EXPECT_EQ(received, game.substr(0, received.size())) << "the reader got something other than the game";
  }
  if (c.reads_after_save) {
    EXPECT_EQ(received, game) << "the pipe did not carry the whole game";
  }

  mode_t mode = c.mode;
  std::map<std::string, std::string> plain_attributes;
  if (c.like_plain_create) {
    std::string plain = fs::path(target.names.front()).parent_path() / "plain";
    mode_t old_mask = umask(c.mask);
    int fd = open(plain.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    umask(old_mask);
    ASSERT_GE(fd, 0) << plain;
    close(fd);
    struct stat status;
    ASSERT_EQ(stat(plain.c_str(), &status), 0);
    mode = status.st_mode & 07777;
    plain_attributes = attributes_of(plain);
    fs::remove(plain);
  }

  for (const std::string& name : target.names) {
    SCOPED_TRACE(name);
    struct stat status;
    ASSERT_EQ(lstat(name.c_str(), &status), 0);
    if (holds == Holds::pipe) {
      EXPECT_TRUE(S_ISFIFO(status.st_mode)) << "the pipe was replaced";
    } else if (holds == Holds::socket) {
      EXPECT_TRUE(S_ISSOCK(status.st_mode)) << "the socket was replaced";
    } else {
      ASSERT_TRUE(S_ISREG(status.st_mode));
      EXPECT_EQ(read_file(name), holds == Holds::game ? game : target.bytes);
    }
    if (c.like_plain_create) {
      EXPECT_EQ(attributes_of(name), plain_attributes) << "the ACL differs from a plain create's";
    } else {
      EXPECT_EQ(attributes_of(name), attributes[name]) << "the extended attributes or the ACL changed";
    }
    EXPECT_EQ(status.st_mode & 07777, mode) << std::oct << (status.st_mode & 07777);
    EXPECT_EQ(status.st_uid, c.owner == Owner::other ? other_user : uid_of(c.saver));
    EXPECT_EQ(status.st_nlink, c.links);
  }
  for (const auto& [link, text] : target.links) {
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link))) << link << " is no longer a link";
    EXPECT_EQ(fs::read_symlink(link).string(), text);
  }
  // Only a target made by the save is new; nothing else is left beside it or lost.
  for (const std::string& name : target.names) {
    std::string inside = fs::path(name).lexically_relative(directory);
    if (!inside.empty() && inside.rfind("..", 0) != 0) before.insert(inside);
  }
  EXPECT_EQ(tree(directory), before) << "the save left a file beside its target or lost one";
}

INSTANTIATE_TEST_SUITE_P(
    SaveGameFile, SaveTarget,
    ::testing::Values(
        TargetCase{.name = "LinkToAFileTheSaverMayNotWriteIsRefused",
                   .saver = Saver::unprivileged,
                   .needs_root = true,
                   .prepare =
                       [](const std::string& d, Saver s) {
                         // The saver's own directory holds the link; the file it leads to is
                         // another user's, in a directory the saver may only read.
                         fs::create_directory(d + "/home");
                         EXPECT_EQ(chown((d + "/home").c_str(), uid_of(s), gid_of(s)), 0);
                         fs::create_directory(d + "/locked");
                         Target made =
                             make_file(d + "/locked/game.sav", earlier_game, other_user, other_user, 0644);
                         fs::create_symlink("../locked/game.sav", d + "/home/game.sav");
                         return Target{d + "/home/game.sav", {made.path}, made.bytes};
                       },
                   .result = -1,
                   .message = "Can't open file [%s] for writing !!",
                   .holds = Holds::earlier,
                   .mode = 0644,
                   .owner = Owner::other},
        TargetCase{.name = "LinkPlantedInASharedDirectoryIsFollowedOnlyWhereAPlainWriteIs",
                   .needs_root = true,
                   .prepare =
                       [](const std::string& d, Saver s) {
                         // Another user's link in a sticky directory that everyone may write,
                         // to a file of the saver's elsewhere: the system decides, by its rules
                         // for such links, whether a plain write may follow it.
                         fs::create_directory(d + "/shared");
                         chmod((d + "/shared").c_str(), 01777);
                         Target made = make_file(d + "/real.sav", earlier_game, uid_of(s), gid_of(s), 0644);
                         fs::create_symlink("../real.sav", d + "/shared/game.sav");
                         EXPECT_EQ(lchown((d + "/shared/game.sav").c_str(), other_user, other_user), 0);
                         return Target{d + "/shared/game.sav", {made.path}, made.bytes};
                       },
                   .result = 0,
                   .message = "",
                   .holds = Holds::game,
                   .mode = 0644,
                   .plain_write_decides = true},
        TargetCase{.name = "FileWithAnAclEntryAndAUserAttributeKeepsBoth",
                   .prepare =
                       [](const std::string& d, Saver s) {
                         Target made = make_file(d + "/game.sav", earlier_game, uid_of(s), gid_of(s), 0640);
                         // The mask gives the group's bits: read and write.
                         if (!set_acl(made.path, "u::rw-,u:4242:rw-,g::r--,m::rw-,o::---", ACL_TYPE_ACCESS) ||
                             setxattr(made.path.c_str(), "user.origin", "a test", 6, 0) != 0) {
                           made.unsupported = "the file system holds no ACL or user attribute";
                         }
                         return made;
                       },
                   .result = 0,
                   .message = "",
                   .holds = Holds::game,
                   .mode = 0660},
        TargetCase{.name = "ReadOnlyFileIsRefusedAndKept",
                   .saver = Saver::unprivileged,
                   .prepare =
                       [](const std::string& d, Saver s) {
                         // In the saver's own directory, where a new file could be put in its place.
                         fs::create_directory(d + "/home");
                         EXPECT_EQ(chown((d + "/home").c_str(), uid_of(s), gid_of(s)), 0);
                         return make_file(d + "/home/game.sav", earlier_game, uid_of(s), gid_of(s), 0444);
                       },
                   .result = -1,
                   .message = "Can't open file [%s] for writing !!",
                   .holds = Holds::earlier,
                   .mode = 0444},
        TargetCase{.name = "WritableFileInReadOnlyDirectoryIsWrittenInPlace",
                   .saver = Saver::unprivileged,
                   .prepare =
                       [](const std::string& d, Saver s) {
                         fs::create_directory(d + "/shared");
                         Target made =
                             make_file(d + "/shared/game.sav", earlier_game, uid_of(s), gid_of(s), 0640);
                         chmod((d + "/shared").c_str(), 0555);
                         return made;
                       },
                   .result = 0,
                   .message = "",
                   .holds = Holds::game,
                   .mode = 0640},
        TargetCase{.name = "OtherUsersFileInStickyDirectoryKeepsItsOwner",
                   .saver = Saver::unprivileged,
                   .needs_root = true,
                   .prepare =
                       [](const std::string& d, Saver) {
                         fs::create_directory(d + "/sticky");
                         chmod((d + "/sticky").c_str(), 01777);
                         return make_file(d + "/sticky/game.sav", earlier_game, other_user, other_user, 0666);
                       },
                   .result = 0,
                   .message = "",
                   .holds = Holds::game,
                   .mode = 0666,
                   .owner = Owner::other,
                   // The system may refuse another user's file there even to a plain write.
                   .plain_write_decides = true},
        TargetCase{.name = "OtherUsersFileSavedByRootKeepsItsOwner",
                   .needs_root = true,
                   .prepare =
                       [](const std::string& d, Saver) {
                         return make_file(d + "/game.sav", earlier_game, other_user, other_user, 0640);
                       },
                   .result = 0,
                   .message = "",
                   .holds = Holds::game,
                   .mode = 0640,
                   .owner = Owner::other},
        TargetCase{.name = "HardLinkedFileIsSeenNewByBothNames",
                   .prepare =
                       [](const std::string& d, Saver s) {
                         Target made = make_file(d + "/game.sav", earlier_game, uid_of(s), gid_of(s), 0644);
                         fs::create_hard_link(made.path, d + "/copy.sav");
                         made.names.push_back(d + "/copy.sav");
                         return made;
                       },
                   .result = 0,
                   .message = "",
                   .holds = Holds::game,
                   .mode = 0644,
                   .links = 2},
        TargetCase{.name = "PipeWithoutReaderIsRefusedAtOnce",
                   .prepare = [](const std::string& d, Saver) { return make_pipe(d + "/game.pipe"); },
                   .result = -1,
                   .message = "Can't open file [%s] for writing !!",
                   .holds = Holds::pipe,
                   .mode = 0600,
                   .at_once = true},
        TargetCase{.name = "PipeWithoutWriterIsNotLoadedAndRefusedAtOnce",
                   .load = true,
                   .prepare = [](const std::string& d, Saver) { return make_pipe(d + "/game.pipe"); },
                   .result = -1,
                   .message = "Can't open file [%s] for reading !!",
                   .holds = Holds::pipe,
                   .mode = 0600,
                   .at_once = true},
        TargetCase{.name = "ReaderLeavingMidSaveFailsTheSaveAndNotTheGame",
                   .prepare =
                       [](const std::string& d, Saver) {
                         Target made = make_pipe(d + "/game.pipe");
                         made.held = open(made.path.c_str(), O_RDONLY | O_NONBLOCK);
                         // A small pipe makes the game's 3000 lines fill it long before the end.
                         fcntl(made.held, F_SETPIPE_SZ, 4096);
                         fcntl(made.held, F_SETFL, fcntl(made.held, F_GETFL) & ~O_NONBLOCK);
                         return made;
                       },
                   .words = 3000,
                   .reader_leaves = true,
                   .result = -1,
                   .message = "Can't open file [%s] for writing !!",
                   .holds = Holds::pipe,
                   .mode = 0600},
        TargetCase{.name = "GameOfMoreWordsThanTheCountersHoldIsNotLoaded",
                   .load = true,
                   .prepare =
                       [](const std::string& d, Saver s) {
                         return make_file(d + "/big.sav", large_saved_game(letters, 32768, 10), uid_of(s),
                                          gid_of(s), 0644);
                       },
                   .result = -1,
                   .message = "Not a saved game file [%s] !!",
                   .holds = Holds::earlier,
                   .mode = 0644},
        TargetCase{
            .name = "GameOfAsManyWordsAsTheCountersHoldLoads",
            .load = true,
            .prepare =
                [](const std::string& d, Saver s) {
                  return make_file(d + "/big.sav", large_saved_game(letters, 32767, 10), uid_of(s), gid_of(s),
                                   0644);
                },
            .result = 0,
            .message = "",
            .holds = Holds::earlier,
            .mode = 0644,
            .loaded_words = 32767,
            .loaded_found = 3277},
        TargetCase{
            .name = "LongerEarlierFileIsReplacedWhole",
            .prepare =
                [](const std::string& d, Saver s) {
                  return make_file(d + "/game.sav", std::string(5000, 'z'), uid_of(s), gid_of(s), 0644);
                },
            .result = 0,
            .message = "",
            .holds = Holds::game,
            .mode = 0644},
        TargetCase{
            .name = "NewFileWithTheLongestNameTheSystemAllowsIsMade",
            .prepare =
                [](const std::string& d, Saver) {
                  std::string file = d + "/" + std::string(255, 'g');
                  return Target{file, {file}, ""};
                },
            .result = 0,
            .message = "",
            .holds = Holds::game,
            .mode = 0644},
        TargetCase{
            .name = "EarlierFileWithTheLongestNameTheSystemAllowsIsReplaced",
            .prepare =
                [](const std::string& d, Saver s) {
                  return make_file(d + "/" + std::string(255, 'g'), earlier_game, uid_of(s), gid_of(s), 0644);
                },
            .result = 0,
            .message = "",
            .holds = Holds::game,
            .mode = 0644},
        TargetCase{
            .name = "WriteThatFailsPartWayKeepsTheEarlierFileWhole",
            .prepare =
                [](const std::string& d, Saver s) {
                  return make_file(d + "/game.sav", earlier_game, uid_of(s), gid_of(s), 0644);
                },
            // Below the game's size.
            .file_size_limit = 20,
            .result = -1,
            .message = "Can't open file [%s] for writing !!",
            .holds = Holds::earlier,
            .mode = 0644},
        TargetCase{
            .name = "DeviceWithNoSpaceIsRefused",
            .prepare =
                [](const std::string&, Saver) {
                  return Target{"/dev/full", {}, ""};
                },
            .result = -1,
            .message = "Can't open file [%s] for writing !!",
            .holds = Holds::earlier,
            .mode = 0},
        TargetCase{
            .name = "LinkToADeviceWithNoSpaceIsRefusedAndKept",
            .prepare =
                [](const std::string& d, Saver) {
                  fs::create_symlink("/dev/full", d + "/full.sav");
                  return Target{d + "/full.sav", {}, "", -1, nullptr, {{d + "/full.sav", "/dev/full"}}};
                },
            .result = -1,
            .message = "Can't open file [%s] for writing !!",
            .holds = Holds::earlier,
            .mode = 0},
        TargetCase{
            .name = "DirectoryThatDoesNotExistIsRefused",
            .prepare =
                [](const std::string& d, Saver) {
                  return Target{d + "/missing/game.sav", {}, ""};
                },
            .result = -1,
            .message = "Can't open file [%s] for writing !!",
            .holds = Holds::earlier,
            .mode = 0},
        TargetCase{
            .name = "PathNamingADirectoryIsRefused",
            .prepare =
                [](const std::string& d, Saver) {
                  fs::create_directory(d + "/saves");
                  return Target{d + "/saves", {}, ""};
                },
            .result = -1,
            .message = "Can't open file [%s] for writing !!",
            .holds = Holds::earlier,
            .mode = 0},
        TargetCase{
            .name = "LoopOfLinksIsRefusedAndKept",
            .prepare =
                [](const std::string& d, Saver) {
                  fs::create_symlink("second.sav", d + "/first.sav");
                  fs::create_symlink("first.sav", d + "/second.sav");
                  return Target{d + "/first.sav",
                                {},
                                "",
                                -1,
                                nullptr,
                                {{d + "/first.sav", "second.sav"}, {d + "/second.sav", "first.sav"}}};
                },
            .result = -1,
            .message = "Can't open file [%s] for writing !!",
            .holds = Holds::earlier,
            .mode = 0},
        TargetCase{
            .name = "RelativeLinkIntoADirectoryIsFollowedAndKept",
            .prepare =
                [](const std::string& d, Saver s) {
                  return linked_file(d, s, "saves/real.sav", true, {{"game.sav", "saves/real.sav"}});
                },
            .result = 0,
            .message = "",
            .holds = Holds::game,
            .mode = 0640},
        TargetCase{
            .name = "LinkInsideADirectoryIsReadFromThere",
            .prepare =
                [](const std::string& d, Saver s) {
                  return linked_file(d, s, "saves/real.sav", true, {{"saves/link.sav", "real.sav"}});
                },
            .result = 0,
            .message = "",
            .holds = Holds::game,
            .mode = 0640},
        TargetCase{
            .name = "LinkToAFileNotYetMadeMakesTheFile",
            .prepare =
                [](const std::string& d, Saver s) {
                  return linked_file(d, s, "saves/new.sav", false, {{"game.sav", "saves/new.sav"}});
                },
            .result = 0,
            .message = "",
            .holds = Holds::game,
            .mode = 0644},
        TargetCase{
            .name = "ChainOfLinksIsFollowedAndKept",
            .prepare =
                [](const std::string& d, Saver s) {
                  return linked_file(d, s, "saves/real.sav", true,
                                     {{"first.sav", "second.sav"}, {"second.sav", "saves/real.sav"}});
                },
            .result = 0,
            .message = "",
            .holds = Holds::game,
            .mode = 0640},
        TargetCase{
            .name = "AbsoluteLinkIsFollowedAndKept",
            .prepare =
                [](const std::string& d, Saver s) {
                  Target made = make_file(d + "/real.sav", earlier_game, uid_of(s), gid_of(s), 0640);
                  fs::create_symlink(made.path, d + "/game.sav");
                  made.links.push_back({d + "/game.sav", made.path});
                  made.path = d + "/game.sav";
                  return made;
                },
            .result = 0,
            .message = "",
            .holds = Holds::game,
            .mode = 0640},
        TargetCase{.name = "EarlierGroupReadableFileKeepsItsMode",
                   .prepare = [](const std::string& d, Saver s) { return file_in_saves(d, s, 0640); },
                   .result = 0,
                   .message = "",
                   .holds = Holds::game,
                   .mode = 0640},
        TargetCase{.name = "EarlierOthersOnlyFileKeepsItsModeUnderAPrivateMask",
                   .prepare = [](const std::string& d, Saver s) { return file_in_saves(d, s, 0604); },
                   .mask = 077,
                   .result = 0,
                   .message = "",
                   .holds = Holds::game,
                   .mode = 0604},
        TargetCase{.name = "EarlierReadOnlyFileSavedByRootKeepsItsMode",
                   // Only root may save over a file without its write permission.
                   .needs_root = true,
                   .prepare = [](const std::string& d, Saver s) { return file_in_saves(d, s, 0444); },
                   .result = 0,
                   .message = "",
                   .holds = Holds::game,
                   .mode = 0444},
        TargetCase{.name = "NewFileUnderTheUsualMask",
                   .prepare = [](const std::string& d, Saver s) { return file_in_saves(d, s, -1); },
                   .mask = 022,
                   .result = 0,
                   .message = "",
                   .holds = Holds::game,
                   .mode = 0644},
        TargetCase{.name = "NewFileUnderAPrivateMask",
                   .prepare = [](const std::string& d, Saver s) { return file_in_saves(d, s, -1); },
                   .mask = 077,
                   .result = 0,
                   .message = "",
                   .holds = Holds::game,
                   .mode = 0600},
        TargetCase{
            .name = "NewFileUnderADefaultAclGetsWhatAPlainCreateGets",
            .prepare =
                [](const std::string& d, Saver s) {
                  Target made = file_in_saves(d, s, -1);
                  // A default ACL sets aside the umask; the group's bits are the mask,
                  // read and write.
                  if (!set_acl(d + "/saves", "u::rw-,u:4242:rw-,g::r--,m::rw-,o::---", ACL_TYPE_DEFAULT)) {
                    made.unsupported = "the file system holds no ACL";
                  }
                  return made;
                },
            .mask = 077,
            .result = 0,
            .message = "",
            .holds = Holds::game,
            .mode = 0,
            .like_plain_create = true},
        TargetCase{
            .name = "PipeWithAReaderIsWrittenInPlace",
            .prepare =
                [](const std::string& d, Saver) {
                  Target made = make_pipe(d + "/game.pipe");
                  // Opening the reading end first lets the save open the pipe without waiting.
                  made.held = open(made.path.c_str(), O_RDONLY | O_NONBLOCK);
                  EXPECT_GE(made.held, 0);
                  return made;
                },
            .reads_after_save = true,
            .result = 0,
            .message = "",
            .holds = Holds::pipe,
            .mode = 0600},
        TargetCase{
            .name = "SocketIsRefusedBySave",
            .prepare = [](const std::string& d, Saver) { return make_socket_target(d + "/game.socket"); },
            .result = -1,
            .message = "Can't open file [%s] for writing !!",
            .holds = Holds::socket,
            .mode = 0600},
        TargetCase{
            .name = "SocketIsRefusedByLoad",
            .load = true,
            .prepare = [](const std::string& d, Saver) { return make_socket_target(d + "/game.socket"); },
            .result = -1,
            .message = "Can't open file [%s] for reading !!",
            .holds = Holds::socket,
            .mode = 0600}),
    case_name<TargetCase>);

// --- The order of a save's steps, and its failures ---------------------------

// What stands at the path before a save.
enum class Before { nothing, file, linked_file };

// A save through the recorded file calls, one of them failing or none.
struct StepCase {
  const char* name;
  Before before;
  const char* failing_call = "";  // the call that fails, if any
  const char* failing_on = "";    // what it fails on: "file", "directory" or "" for any
  int error = 0;
  long bytes_written = -1;  // writes to the file fail with error after this many bytes
  int times = -1;           // how many calls (or writes) fail; -1: every one
  int16_t result;
  std::vector<std::string> calls;  // each call with what it was made on
  bool holds_game;                 // else the path holds what it held before
};

class SaveSteps : public SaveGameFile, public ::testing::WithParamInterface<StepCase> {};

TEST_P(SaveSteps, ReachTheDiskInOrderAndNeverFallBackAfterAFullDisk) {
  const StepCase& c = GetParam();
  // An earlier game longer than the new one, so that cutting the file to length shows.
  std::string earlier = std::string(earlier_game) + std::string(200, 'z') + "\r\n";
  std::string file = path("game.sav");
  if (c.before != Before::nothing) write_file(file, earlier);
  if (c.before == Before::linked_file) fs::create_hard_link(file, path("copy.sav"));
  std::set<std::string> names_before = entries(directory);
  set_game(letters, {"CAT", "DOG", "GOD"}, {"DOG"});
  if (c.failing_call[0] != '\0')
    file_calls::fail(c.failing_call, c.failing_on, c.error, c.bytes_written < 0 ? c.times : -1);
  if (c.bytes_written >= 0) file_calls::fail_writes_after(c.bytes_written, ENOSPC, c.times);

  file_calls::start();
  int16_t result = save_game_file(file.c_str());
  std::vector<file_calls::Call> calls = file_calls::stop();
  file_calls::clear_failures();

  EXPECT_EQ(result, c.result);
  if (c.result == save_damaged_file) {
    EXPECT_EQ(message_line(), quoted_message(save_damaged_message, file.c_str()));
  } else {
    EXPECT_EQ(message_line(), c.result == 0 ? "" : "Can't open file [" + file + "] for writing !!");
  }
  std::string before_bytes = c.before == Before::nothing ? "" : earlier;
  std::vector<std::string> made;
  std::set<std::string> seen;
  for (const file_calls::Call& call : calls) {
    made.push_back(call.name + (call.name == "renameat" ? "" : " " + call.on));
    // The first of each call on the file is a step of the save; later ones put old bytes back.
    if (call.on != "file" || !seen.insert(call.name).second || c.bytes_written >= 0) continue;
    SCOPED_TRACE(call.name);
    // Nothing is overwritten before room is reserved, the new game is written whole before
    // the file is cut to its length, and a sync sees the whole new game and nothing else.
    if (call.name == "fallocate") {
      EXPECT_EQ(call.contents, before_bytes);
    } else if (call.name == "ftruncate") {
      EXPECT_EQ(call.contents, three_word_game + before_bytes.substr(
                                                     std::min(before_bytes.size(), strlen(three_word_game))));
    } else if (call.name == "fsync") {
      EXPECT_EQ(call.contents, three_word_game);
    }
  }
  EXPECT_EQ(made, c.calls);
  if (c.holds_game) {
    EXPECT_EQ(read_file(file), three_word_game);
  } else if (c.result == save_damaged_file) {
    EXPECT_NE(read_file(file), earlier);
  } else {
    EXPECT_EQ(read_file(file), before_bytes);
  }
  if (c.before == Before::linked_file) {
    EXPECT_EQ(read_file(path("copy.sav")), read_file(file)) << "the two names no longer share the file";
  }
  std::set<std::string> names_after = names_before;
  // A file the save made goes again when the save fails.
  if (c.before == Before::nothing && c.result == 0) names_after.insert("game.sav");
  EXPECT_EQ(entries(directory), names_after) << "a temporary file was left or the target lost";
  EXPECT_EQ(game_in_progress, 1);
}

// Steps one after the other.
std::vector<std::string> steps(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

const std::vector<std::string> rename_steps = {"openat directory", "fsync file", "linkat directory",
                                               "renameat"};
const std::vector<std::string> replace_steps = steps({rename_steps, {"fsync directory"}});
const std::vector<std::string> in_place_steps = {"fallocate file", "ftruncate file", "fsync file"};
// The old bytes put back after a failure in place: the file cut to its old length, synced.
const std::vector<std::string> restore_steps = {"ftruncate file", "fsync file"};

// A rename that the directory or the mount refuses, after which the save goes in place.
StepCase rename_refused(const char* name, int error) {
  return StepCase{.name = name,
                  .before = Before::file,
                  .failing_call = "renameat",
                  .error = error,
                  .result = 0,
                  .calls = steps({rename_steps, in_place_steps}),
                  .holds_game = true};
}

INSTANTIATE_TEST_SUITE_P(
    SaveGameFile, SaveSteps,
    ::testing::Values(StepCase{.name = "NewFileIsSyncedThenNamedThenRenamedThenItsDirectorySynced",
                               .before = Before::nothing,
                               .result = 0,
                               .calls = replace_steps,
                               .holds_game = true},
                      StepCase{.name = "EarlierFileIsReplacedTheSameWay",
                               .before = Before::file,
                               .result = 0,
                               .calls = replace_steps,
                               .holds_game = true},
                      StepCase{.name = "HardLinkedFileIsOverwrittenThenCutThenSynced",
                               .before = Before::linked_file,
                               .result = 0,
                               .calls = in_place_steps,
                               .holds_game = true},
                      StepCase{.name = "DirectoryThatCannotBeSyncedKeepsACompletedSave",
                               .before = Before::file,
                               .failing_call = "fsync",
                               .failing_on = "directory",
                               .error = EIO,
                               .result = 0,
                               .calls = replace_steps,
                               .holds_game = true},
                      StepCase{.name = "NewFileThatCannotBeSyncedDoesNotReplaceTheEarlier",
                               .before = Before::file,
                               .failing_call = "fsync",
                               .failing_on = "file",
                               .error = EIO,
                               .result = -1,
                               .calls = {"openat directory", "fsync file"},
                               .holds_game = false},
                      StepCase{.name = "FullDiskWhenMakingTheNewFileIsNotWrittenInPlace",
                               .before = Before::file,
                               .failing_call = "openat",
                               .error = ENOSPC,
                               .result = -1,
                               .calls = {"openat directory"},
                               .holds_game = false},
                      StepCase{.name = "FullDiskForANewNameLeavesNoFileThere",
                               .before = Before::nothing,
                               .failing_call = "openat",
                               .error = ENOSPC,
                               .result = -1,
                               .calls = {"openat directory"},
                               .holds_game = false},
                      StepCase{.name = "QuotaWhenSyncingIsNotWrittenInPlace",
                               .before = Before::file,
                               .failing_call = "fsync",
                               .failing_on = "file",
                               .error = EDQUOT,
                               .result = -1,
                               .calls = {"openat directory", "fsync file"},
                               .holds_game = false},
                      StepCase{.name = "FailedRenameIsNotWrittenInPlace",
                               .before = Before::file,
                               .failing_call = "renameat",
                               .error = EIO,
                               .result = -1,
                               .calls = rename_steps,
                               .holds_game = false},
                      StepCase{.name = "FailedNamingIsNotWrittenInPlace",
                               .before = Before::file,
                               .failing_call = "linkat",
                               .error = ENOSPC,
                               .result = -1,
                               .calls = {"openat directory", "fsync file", "linkat directory"},
                               .holds_game = false},
                      StepCase{.name = "NewNameTheDirectoryWillNotReplaceIsWrittenInPlace",
                               .before = Before::nothing,
                               .failing_call = "openat",
                               .error = EACCES,
                               .result = 0,
                               .calls = steps({{"openat directory"}, in_place_steps}),
                               .holds_game = true},
                      StepCase{.name = "DirectoryRefusingTheNewFileIsWrittenInPlace",
                               .before = Before::file,
                               .failing_call = "openat",
                               .error = EACCES,
                               .result = 0,
                               .calls = steps({{"openat directory"}, in_place_steps}),
                               .holds_game = true},
                      rename_refused("RenameRefusedIsWrittenInPlace", EPERM),
                      rename_refused("FileMountedOnItsOwnIsWrittenInPlace", EBUSY),
                      rename_refused("RenameAcrossDevicesIsWrittenInPlace", EXDEV),
                      StepCase{.name = "FileSystemWithoutUnnamedFilesGetsANamedOne",
                               .before = Before::file,
                               .failing_call = "openat",
                               .error = EOPNOTSUPP,
                               .times = 1,
                               .result = 0,
                               .calls = {"openat directory", "openat directory", "fsync file", "renameat",
                                         "fsync directory"},
                               .holds_game = true},
                      StepCase{.name = "NoRoomInPlaceLeavesTheFileUntouched",
                               .before = Before::linked_file,
                               .failing_call = "fallocate",
                               .error = ENOSPC,
                               .result = -1,
                               .calls = {"fallocate file"},
                               .holds_game = false},
                      StepCase{.name = "FileSystemThatCannotReserveRoomIsWrittenInPlace",
                               .before = Before::linked_file,
                               .failing_call = "fallocate",
                               .error = EOPNOTSUPP,
                               .result = 0,
                               .calls = in_place_steps,
                               .holds_game = true},
                      StepCase{.name = "SyncFailingInPlacePutsTheOldBytesAndLengthBack",
                               .before = Before::linked_file,
                               .failing_call = "fsync",
                               .error = EIO,
                               .times = 1,
                               .result = -1,
                               .calls = steps({in_place_steps, restore_steps}),
                               .holds_game = false},
                      StepCase{.name = "FullDiskPartWayInPlacePutsTheOldBytesBackOnEveryName",
                               .before = Before::linked_file,
                               .failing_call = "fallocate",
                               .error = EOPNOTSUPP,
                               .bytes_written = 10,
                               .times = 1,
                               .result = -1,
                               .calls = steps({{"fallocate file"}, restore_steps}),
                               .holds_game = false},
                      StepCase{.name = "OldBytesThatCannotBePutBackAreReportedAsDamage",
                               .before = Before::linked_file,
                               .failing_call = "fallocate",
                               .error = EOPNOTSUPP,
                               .bytes_written = 10,
                               .result = save_damaged_file,
                               .calls = {"fallocate file"},
                               .holds_game = false}),
    case_name<StepCase>);

}  // namespace
