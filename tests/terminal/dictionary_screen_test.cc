// The dictionary as the player meets it: the start-up load's messages, D of names that are
// not word lists or not there, of a pipe and of a file that cannot be read, and a word list
// out of order.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>

#include "support/case_name.h"
#include "support/files.h"
#include "terminal/harness.h"
#include "terminal/screen_map.h"
#include "terminal/session.h"

namespace {

using case_naming::PrintTo;

using namespace place;

// Starts the game on a dictionary path and checks the message line once the menu is up.
void expect_start_up_message(const std::string& dictionary, const std::string& message) {
  TerminalOptions options;
  options.env["TESSARYDICT"] = dictionary;
  Terminal term(options);
  ASSERT_TRUE(wait_for_menu_key(term)) << term.dump();
  EXPECT_EQ(term.text(message_row, line_column, line_width), message_line(message)) << term.dump();
  term.type("q");
  EXPECT_EQ(term.wait_exit(), 0) << term.dump();
}

// A dictionary path given at start-up that is refused, and the message it gives.
struct StartUpRefusal {
  const char* name;
  const char* path;
  const char* message;
};

class StartUpDictionary : public ::testing::TestWithParam<StartUpRefusal> {};

// The start-up load of a refused path shows its message under the menu.
TEST_P(StartUpDictionary, RefusedPathIsNamedInTheMessage) {
  expect_start_up_message(GetParam().path, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(DictionaryScreen, StartUpDictionary,
                         ::testing::Values(StartUpRefusal{"EmptyPathIsRefused", "",
                                                          "Invalid dictionary path !!"},
                                           StartUpRefusal{"MissingFileIsNamedInTheMessage", "no-such-words",
                                                          "Cannot open dictionary file [no-such-words] !!"}),
                         case_name<StartUpRefusal>);

TEST(DictionaryScreen, BundledWordsLoadWithOneWordPerLine) {
  std::string words = bundled_words_path();
  std::ifstream in(words);
  ASSERT_TRUE(in) << words;
  unsigned long lines = 0;
  for (std::string line; std::getline(in, line);) lines++;
  ASSERT_GT(lines, 0u);
  // However deep the source tree, the message shows the count.
  TerminalOptions options;
  options.env["TESSARYDICT"] = words;
  Terminal term(options);
  ASSERT_TRUE(wait_for_menu_key(term)) << term.dump();
  EXPECT_EQ(term.text(message_row, line_column, line_width),
            message_quoting("Dictionary [", words, "] loaded, with " + std::to_string(lines) + " words."))
      << term.dump();
  term.type("q");
  EXPECT_EQ(term.wait_exit(), 0) << term.dump();
}

TEST(DictionaryScreen, LoadingMessageStaysWhileThePipeIsRead) {
  // A named pipe whose writer is there but has written nothing holds the load at its first
  // read until the test writes the words.
  TempDirectory directory;
  const std::string fifo = directory.path() + "/dict.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The game opens only a pipe that already has a writer; a reader of the test's own lets
  // the writer open first, and goes once the game reads. Neither end may pass to the game,
  // or the pipe would never end.
  int holder = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  int pipe = open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(pipe, 0);
  TerminalOptions options;
  options.directory = directory.path();
  options.env["TESSARYDICT"] = "dict.fifo";
  Terminal term(options);
  const std::string loading = "Loading dictionary [dict.fifo]...";
  EXPECT_TRUE(term.wait_for_text(message_row, line_column, message_line(loading), message_row,
                                 line_column + static_cast<int>(loading.size())))
      << term.dump();
  close(holder);
  const std::string words = "cat\ndog\n";
  EXPECT_EQ(write(pipe, words.data(), words.size()), static_cast<ssize_t>(words.size()));
  close(pipe);
  ASSERT_TRUE(wait_for_menu_key(term)) << term.dump();
  EXPECT_EQ(term.text(message_row, line_column, line_width),
            message_line("Dictionary [dict.fifo] loaded, with 2 words."))
      << term.dump();
  term.type("q");
  EXPECT_EQ(term.wait_exit(), 0) << term.dump();
}

// Waits until the message line holds exactly the text and the menu waits for a key.
bool wait_for_message_at_menu(Terminal& term, const std::string& text) {
  return term.wait_for_text(message_row, line_column, message_line(text), menu_key_row, menu_key_column);
}

// Gives the D command a file name: waits for its prompt, types the name, waits for its echo
// and enters it.
void enter_dictionary_name(Terminal& term, const std::string& name) {
  term.type("d");
  answer_prompt(term, file_prompt, name + "\n");
}

// Plays a game with P on the cat-and-dog matrix, checks that it starts with how many words
// it holds and none found, then leaves play and cancels the game, back at the menu.
void expect_game_words(Terminal& term, int words) {
  term.type("p");
  ASSERT_TRUE(wait_for(term, std::vector<At>{message("Done.")} + counters(words, 0), entry_row, entry_column))
      << "expected " << words << " words\n"
      << term.dump();
  term.type("q\n");
  ASSERT_TRUE(wait_for_menu_key(term)) << term.dump();
  term.type("c");
  ASSERT_TRUE(wait_for_message_at_menu(term, "")) << term.dump();
}

// A name given to D that cannot be opened as a word list, and what the test makes of it.
struct DRefusal {
  const char* name;
  const char* path;  // as typed, relative to the game's directory
  enum { nothing, directory, fifo } made;
};

class RefusedDictionary : public ::testing::TestWithParam<DRefusal> {};

// D of the path fails at once with its message, the old words serve the next game and W
// reloads the dictionary last loaded, not the refused one.
TEST_P(RefusedDictionary, FailsAtOnceAndTheOldWordsServeTheNextGame) {
  const DRefusal& c = GetParam();
  TempDirectory directory;
  Terminal term(cat_dog_game(directory));
  ASSERT_TRUE(wait_for_menu_key(term)) << term.dump();
  std::string made = directory.path() + "/" + c.path;
  if (c.made == DRefusal::directory) {
    ASSERT_EQ(mkdir(made.c_str(), 0700), 0);
  }
  if (c.made == DRefusal::fifo) {
    ASSERT_EQ(mkfifo(made.c_str(), 0600), 0);
  }
  ASSERT_NO_FATAL_FAILURE(enter_dictionary_name(term, c.path));
  EXPECT_TRUE(wait_for_message_at_menu(term, "Cannot open dictionary file [" + std::string(c.path) + "] !!"))
      << term.dump();
  // CAT, CATS, DOG and DOGS of the five words in "words" lie on the matrix.
  ASSERT_NO_FATAL_FAILURE(expect_game_words(term, 4));
  term.type("w");
  ASSERT_NO_FATAL_FAILURE(answer_prompt(term, minimum_prompt, "2\n"));
  ASSERT_NO_FATAL_FAILURE(answer_prompt(term, maximum_prompt, "9\n"));
  EXPECT_TRUE(wait_for_message_at_menu(term, "Dictionary [words] loaded, with 5 words.")) << term.dump();
  term.type("q");
  EXPECT_EQ(term.wait_exit(), 0) << term.dump();
}

// Each name is refused without reading: a file that is not there, a directory, a pipe that
// no writer holds, and a device that would never end.
INSTANTIATE_TEST_SUITE_P(DictionaryScreen, RefusedDictionary,
                         ::testing::Values(DRefusal{"MissingFile", "missing.words", DRefusal::nothing},
                                           DRefusal{"Directory", "folder", DRefusal::directory},
                                           DRefusal{"PipeWithoutWriter", "dict.fifo", DRefusal::fifo},
                                           DRefusal{"DeviceThatNeverEnds", "/dev/zero", DRefusal::nothing}),
                         case_name<DRefusal>);

TEST(DictionaryScreen, DOfAPipeWhoseWriterIsThereLoadsWhatItWrites) {
  TempDirectory directory;
  Terminal term(cat_dog_game(directory));
  ASSERT_TRUE(wait_for_menu_key(term)) << term.dump();
  const std::string fifo = directory.path() + "/dict.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A reader of the test's own lets the writer open first; it goes once the game reads.
  int holder = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  int writer = open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  ASSERT_NO_FATAL_FAILURE(enter_dictionary_name(term, "dict.fifo"));
  const std::string loading = "Loading dictionary [dict.fifo]...";
  EXPECT_TRUE(term.wait_for_text(message_row, line_column, message_line(loading)));
  close(holder);
  // Out of order, as a pipe may well bring them.
  const std::string words = "dogs\ncat\n";
  EXPECT_EQ(write(writer, words.data(), words.size()), static_cast<ssize_t>(words.size()));
  close(writer);
  EXPECT_TRUE(wait_for_message_at_menu(term, "Dictionary [dict.fifo] loaded, with 2 words.")) << term.dump();
  ASSERT_NO_FATAL_FAILURE(expect_game_words(term, 2));
  term.type("q");
  EXPECT_EQ(term.wait_exit(), 0) << term.dump();
}

TEST(DictionaryScreen, DOfAFileThatCannotBeReadLeavesNoWordsUntilTheLastWholeFileIsReloaded) {
  TempDirectory directory;
  Terminal term(cat_dog_game(directory));
  ASSERT_TRUE(wait_for_menu_key(term)) << term.dump();
  // The game's own memory fails to read from its first byte, as a failing disk does.
  ASSERT_NO_FATAL_FAILURE(enter_dictionary_name(term, "/proc/self/mem"));
  EXPECT_TRUE(wait_for_message_at_menu(term, "Cannot read dictionary file [/proc/self/mem] !!"))
      << term.dump();
  // The old words were given up when the file opened: the next game finds nothing.
  term.type("p");
  const std::string question = "No words found, try another ? ";
  ASSERT_TRUE(term.wait_for_text(message_row, line_column, message_line(question), message_row,
                                 line_column + static_cast<int>(question.size())))
      << term.dump();
  term.type("n");
  ASSERT_TRUE(wait_for_message_at_menu(term, "Try different word lengths or new matrix")) << term.dump();
  // The word-length command reads again the last file that loaded whole.
  term.type("w");
  const std::pair<std::string, std::string> answers[] = {{"Enter MINIMUM word length (range=2-9): ", "2\n"},
                                                         {"Enter MAXIMUM word length (range=2-9): ", "9\n"}};
  for (const auto& [prompt, answer] : answers) {
    ASSERT_TRUE(term.wait_for_text(message_row, line_column, message_line(prompt), message_row,
                                   line_column + static_cast<int>(prompt.size())))
        << term.dump();
    term.type(answer);
  }
  EXPECT_TRUE(wait_for_message_at_menu(term, "Dictionary [words] loaded, with 5 words.")) << term.dump();
  ASSERT_NO_FATAL_FAILURE(expect_game_words(term, 4));
  term.type("q");
  EXPECT_EQ(term.wait_exit(), 0) << term.dump();
}

TEST(DictionaryScreen, WordListOutOfOrderFindsEveryWord) {
  TempDirectory directory;
  TerminalOptions options = cat_dog_game(directory);
  // The five words backwards, in mixed case.
  std::ofstream(directory.path() + "/backwards.words") << "zebra\nDOGS\ndog\nCats\ncat\n";
  options.env["TESSARYDICT"] = "backwards.words";
  Terminal term(options);
  EXPECT_TRUE(wait_for_message_at_menu(term, "Dictionary [backwards.words] loaded, with 5 words."))
      << term.dump();
  ASSERT_NO_FATAL_FAILURE(expect_game_words(term, 4));
  term.type("q");
  EXPECT_EQ(term.wait_exit(), 0) << term.dump();
}

}  // namespace
