// The saved-game file: its exact bytes, the loader's field rules and refusals, and saves
// that fail, follow links or replace an earlier file without losing it.
#include "savegame/savegame.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "board/board.h"
#include "screen/messages.h"
#include "support/inspect.h"
#include "support/offscreen.h"
#include "tessary.h"
#include "words/word_list.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* letters = "CATSODOGXXXXXXXX";

// The file a game with CAT, DOG and GOD, of which DOG was found, is saved as.
constexpr const char* three_word_game =
    "4 4\r\n"
    "CATSODOGXXXXXXXX\r\n"
    "CAT\t0\r\n"
    "DOG\t1\r\n"
    "GOD\t0\r\n";

WordList list_of(const std::vector<std::string>& words) {
  WordList list = nullptr;
  for (const auto& word : words) list = list_insert(word.c_str(), list);
  return list;
}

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

// Up to length characters written from the start of the message line on, across the
// line's end as curses wraps them.
std::string message_text(int length) {
  std::string text = window_text(cmdwin, 2, 2, 78);
  text.resize(78, ' ');
  return (text + window_text(cmdwin, 3, 0, 80)).substr(0, static_cast<size_t>(length));
}

// Names each case of a table after its name field.
template <typename Case>
std::string case_name(const ::testing::TestParamInfo<Case>& test) {
  return test.param.name;
}

class SaveGameFile : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_game_state();
    open_offscreen();
    directory = make_temp_dir();
  }

  void TearDown() override {
    close_offscreen();
    reset_game_state();
    std::error_code ignored;
    fs::remove_all(directory, ignored);
  }

  std::string path(const std::string& name) const { return directory + "/" + name; }

  std::string directory;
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

TEST_F(SaveGameFile, SaveReplacesALongerEarlierFileWhole) {
  std::string file = write_file(path("game.sav"), std::string(5000, 'z'));
  set_game(letters, {"CAT", "DOG", "GOD"}, {"DOG"});
  ASSERT_EQ(save_game_file(file.c_str()), 0) << message_line();
  EXPECT_EQ(read_file(file), three_word_game);
  EXPECT_EQ(entries(directory), std::set<std::string>{"game.sav"});
}

TEST_F(SaveGameFile, SaveTakesTheLongestFileNameTheSystemAllows) {
  std::string file = path(std::string(255, 'g'));
  set_game(letters, {"CAT", "DOG", "GOD"}, {"DOG"});
  ASSERT_EQ(save_game_file(file.c_str()), 0) << message_text(127);
  EXPECT_EQ(read_file(file), three_word_game);
  // And over an earlier file of that name.
  ASSERT_EQ(save_game_file(file.c_str()), 0) << message_text(127);
  EXPECT_EQ(read_file(file), three_word_game);
  EXPECT_EQ(entries(directory).size(), 1u);
}

// One file for the loader, and what it must give.
struct LoadCase {
  const char* name;
  std::string bytes;
  std::string board;  // empty: the file is refused
  std::vector<std::string> words;
  std::vector<std::string> found;
};

void PrintTo(const LoadCase& c, std::ostream* out) { *out << c.name; }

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

// A save that cannot be written, and what must be left at its path.
struct FailedSave {
  const char* name;
  std::string (*prepare)(const std::string& directory);  // returns the path to save to
};

void PrintTo(const FailedSave& c, std::ostream* out) { *out << c.name; }

class SaveFailure : public SaveGameFile, public ::testing::WithParamInterface<FailedSave> {};

TEST_P(SaveFailure, ReportsTheFailureAndLeavesNoNewFile) {
  std::string file = GetParam().prepare(directory);
  std::set<std::string> before = entries(directory);
  set_game(letters, {"CAT", "DOG", "GOD"}, {"DOG"});
  EXPECT_EQ(save_game_file(file.c_str()), -1);
  EXPECT_EQ(message_line(), "Can't open file [" + file + "] for writing !!");
  EXPECT_EQ(entries(directory), before) << "a failed save changed what the directory holds";
  EXPECT_EQ(game_in_progress, 1);
  EXPECT_EQ(words_of(word_list).size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(
    SaveGameFile, SaveFailure,
    ::testing::Values(FailedSave{"DeviceWithNoSpace",
                                 [](const std::string&) -> std::string { return "/dev/full"; }},
                      FailedSave{"DirectoryThatDoesNotExist",
                                 [](const std::string& d) -> std::string { return d + "/missing/game.sav"; }},
                      FailedSave{"PathNamingADirectory",
                                 [](const std::string& d) -> std::string {
                                   fs::create_directory(d + "/saves");
                                   return d + "/saves";
                                 }},
                      FailedSave{"LoopOfLinks",
                                 [](const std::string& d) -> std::string {
                                   fs::create_symlink("second.sav", d + "/first.sav");
                                   fs::create_symlink("first.sav", d + "/second.sav");
                                   return d + "/first.sav";
                                 }},
                      FailedSave{"LinkToADeviceWithNoSpace",
                                 [](const std::string& d) -> std::string {
                                   fs::create_symlink("/dev/full", d + "/full.sav");
                                   return d + "/full.sav";
                                 }}),
    case_name<FailedSave>);

TEST_F(SaveGameFile, FailedWriteKeepsTheEarlierFileWhole) {
  std::string earlier = "4 4\r\nEARLIERGAMEXXXXX\r\nOLD\t1\r\nSTALE\t0\r\n";
  std::string file = write_file(path("game.sav"), earlier);
  set_game(letters, {"CAT", "DOG", "GOD"}, {"DOG"});
  // A file-size limit below the game's size makes the write itself fail part-way.
  struct rlimit old_limit;
  getrlimit(RLIMIT_FSIZE, &old_limit);
  struct rlimit small = old_limit;
  small.rlim_cur = 20;
  auto old_handler = signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  int16_t result = save_game_file(file.c_str());
  setrlimit(RLIMIT_FSIZE, &old_limit);
  signal(SIGXFSZ, old_handler);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(message_line(), "Can't open file [" + file + "] for writing !!");
  EXPECT_EQ(read_file(file), earlier);
  EXPECT_EQ(entries(directory), std::set<std::string>{"game.sav"});
}

// A symbolic link to save through, and the file it finally names.
struct LinkCase {
  const char* name;
  const char* link;    // the path saved to, relative to the test directory
  const char* target;  // the file that must receive the game
  bool target_exists;  // whether the target holds an earlier file
  std::vector<std::pair<const char*, const char*>> links;  // link name, link text
};

void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.name; }

class SaveThroughLink : public SaveGameFile, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(SaveThroughLink, WritesTheLinkedFileAndKeepsTheLink) {
  const LinkCase& c = GetParam();
  fs::create_directory(path("saves"));
  if (c.target_exists) {
    write_file(path(c.target), "an earlier file");
    chmod(path(c.target).c_str(), 0640);
  }
  for (const auto& [name, text] : c.links) fs::create_symlink(text, path(name));
  std::set<std::string> expected_entries = entries(path("saves"));
  expected_entries.insert(fs::path(c.target).filename().string());
  set_game(letters, {"CAT", "DOG", "GOD"}, {"DOG"});
  ASSERT_EQ(save_game_file(path(c.link).c_str()), 0) << message_line();
  EXPECT_EQ(read_file(path(c.target)), three_word_game);
  for (const auto& [name, text] : c.links) {
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(path(name)))) << name << " is no longer a link";
    EXPECT_EQ(fs::read_symlink(path(name)).string(), text);
  }
  struct stat status;
  ASSERT_EQ(stat(path(c.target).c_str(), &status), 0);
  if (c.target_exists) {
    EXPECT_EQ(status.st_mode & 07777, 0640u);
  }
  EXPECT_EQ(entries(path("saves")), expected_entries) << "a temporary file was left beside the target";
}

INSTANTIATE_TEST_SUITE_P(
    SaveGameFile, SaveThroughLink,
    ::testing::Values(
        LinkCase{"RelativeLinkIntoADirectory",
                 "game.sav",
                 "saves/real.sav",
                 true,
                 {{"game.sav", "saves/real.sav"}}},
        LinkCase{"LinkInsideADirectoryIsReadFromThere",
                 "saves/link.sav",
                 "saves/real.sav",
                 true,
                 {{"saves/link.sav", "real.sav"}}},
        LinkCase{
            "LinkToAFileNotYetMade", "game.sav", "saves/new.sav", false, {{"game.sav", "saves/new.sav"}}},
        LinkCase{"ChainOfLinks",
                 "first.sav",
                 "saves/real.sav",
                 true,
                 {{"first.sav", "second.sav"}, {"second.sav", "saves/real.sav"}}}),
    case_name<LinkCase>);

TEST_F(SaveGameFile, AbsoluteLinkIsFollowed) {
  std::string target = write_file(path("real.sav"), "an earlier file");
  fs::create_symlink(target, path("game.sav"));
  set_game(letters, {"CAT", "DOG", "GOD"}, {"DOG"});
  ASSERT_EQ(save_game_file(path("game.sav").c_str()), 0) << message_line();
  EXPECT_EQ(read_file(target), three_word_game);
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(path("game.sav"))));
}

// The permissions a save leaves on its file.
struct ModeCase {
  const char* name;
  int earlier_mode;  // -1: no earlier file
  mode_t mask;       // the umask during the save
  mode_t expected;
};

void PrintTo(const ModeCase& c, std::ostream* out) { *out << c.name; }

class SavePermissions : public SaveGameFile, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(SavePermissions, KeepsTheEarlierModeOrCreatesAsUsual) {
  const ModeCase& c = GetParam();
  std::string file = path("game.sav");
  if (c.earlier_mode >= 0) {
    write_file(file, "an earlier file");
    ASSERT_EQ(chmod(file.c_str(), static_cast<mode_t>(c.earlier_mode)), 0);
  }
  set_game(letters, {"CAT"}, {});
  mode_t old_mask = umask(c.mask);
  int16_t result = save_game_file(file.c_str());
  umask(old_mask);
  ASSERT_EQ(result, 0) << message_line();
  struct stat status;
  ASSERT_EQ(stat(file.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, c.expected) << std::oct << (status.st_mode & 07777);
}

INSTANTIATE_TEST_SUITE_P(SaveGameFile, SavePermissions,
                         ::testing::Values(ModeCase{"EarlierGroupReadable", 0640, 022, 0640},
                                           ModeCase{"EarlierOthersOnly", 0604, 077, 0604},
                                           ModeCase{"EarlierReadOnly", 0444, 022, 0444},
                                           ModeCase{"NewFileUnderUsualMask", -1, 022, 0644},
                                           ModeCase{"NewFileUnderPrivateMask", -1, 077, 0600}),
                         case_name<ModeCase>);

TEST_F(SaveGameFile, PipeIsWrittenInPlace) {
  std::string fifo = path("game.pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Opening the reading end first lets the save open the pipe without waiting.
  int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  set_game(letters, {"CAT", "DOG", "GOD"}, {"DOG"});
  EXPECT_EQ(save_game_file(fifo.c_str()), 0) << message_line();
  std::string received;
  char buffer[512];
  for (ssize_t n; (n = read(reader, buffer, sizeof buffer)) > 0;)
    received.append(buffer, static_cast<size_t>(n));
  close(reader);
  EXPECT_EQ(received, three_word_game);
  struct stat status;
  ASSERT_EQ(lstat(fifo.c_str(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode)) << "the pipe was replaced by a file";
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

void PrintTo(const LongPathCase& c, std::ostream* out) { *out << c.name; }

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

}  // namespace
