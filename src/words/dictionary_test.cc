// Loading a dictionary file: which lines are stored and how, the packing into blocks, the
// messages, and what a failed load leaves behind.
#include "words/dictionary.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "support/alloc_failure.h"
#include "support/inspect.h"
#include "support/offscreen.h"
#include "support/read_failure.h"
#include "support/words_fixture.h"
#include "tessary.h"
#include "words/word_list.h"

namespace {

using Words = std::vector<std::string>;

class DictionaryLoad : public WordsTest {};

TEST_F(DictionaryLoad, StoresLinesOfLettersWithinTheLengthLimitsInUpperCase) {
  struct Case {
    std::string line;
    int16_t min;
    int16_t max;
    Words stored;
  };
  const Case cases[] = {
      {"cat", 2, 9, {"CAT"}},
      {"Cat", 2, 9, {"CAT"}},
      {"CAT", 2, 9, {"CAT"}},
      {"zEbRa", 2, 9, {"ZEBRA"}},
      {"ab", 2, 9, {"AB"}},
      {"abandonin", 2, 9, {"ABANDONIN"}},
      {"a", 2, 9, {}},
      {"abandoning", 2, 9, {}},
      {"", 2, 9, {}},
      {"can't", 2, 9, {}},
      {"e-mail", 2, 9, {}},
      {"x1", 2, 9, {}},
      {"two words", 2, 9, {}},
      {" cat", 2, 9, {}},
      {"cat ", 2, 9, {}},
      {"cat\t", 2, 9, {}},
      // The neighbours of the letter ranges in ASCII.
      {"c@t", 2, 9, {}},
      {"c[t", 2, 9, {}},
      {"c`t", 2, 9, {}},
      {"c{t", 2, 9, {}},
      {"caf\xe9", 2, 9, {}},
      {"na\xc3\xafve", 2, 9, {}},
      {std::string("c\0t", 3), 2, 9, {}},
      {"cat", 4, 5, {}},
      {"cats", 4, 5, {"CATS"}},
      {"catty", 4, 5, {"CATTY"}},
      {"cattle", 4, 5, {}},
      {"zz", 2, 2, {"ZZ"}},
      {"zzz", 2, 2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("line [" + c.line + "] with limits " + std::to_string(c.min) + "-" + std::to_string(c.max));
    min_word_len = c.min;
    max_word_len = c.max;
    ASSERT_EQ(load(c.line + "\n"), 0);
    EXPECT_EQ(stored_words(), c.stored);
    EXPECT_EQ(dict_word_count(), c.stored.size());
    // The first line begins a block whether or not it is stored.
    EXPECT_EQ(dictionary.block_count, 1);
  }
}

TEST_F(DictionaryLoad, KeepsEveryAcceptedLineDuplicatesIncluded) {
  ASSERT_EQ(load("ant\ncat\nCat\nCAT\na\nabandoning\ncan't\ne-mail\nx1\n\ndog\n"), 0);
  EXPECT_EQ(stored_words(), (Words{"ANT", "CAT", "CAT", "CAT", "DOG"}));
  EXPECT_EQ(dict_word_count(), 5u);
}

TEST_F(DictionaryLoad, FinalLineWithoutNewlineIsTakenWhole) {
  ASSERT_EQ(load("cat\nzebra"), 0);
  EXPECT_EQ(stored_words(), (Words{"CAT", "ZEBRA"}));
}

TEST_F(DictionaryLoad, CarriageReturnLineEndsLoadLikeNewlines) {
  ASSERT_EQ(load("cat\r\nDog\r\n\r\ne-mail\r\nemu\r\n"), 0);
  EXPECT_EQ(stored_words(), (Words{"CAT", "DOG", "EMU"}));
}

TEST_F(DictionaryLoad, ByteTwentySixEndsTheFile) {
  ASSERT_EQ(load(std::string("cat\ndog\n\x1a") + "emu\nzoo\n"), 0);
  EXPECT_EQ(stored_words(), (Words{"CAT", "DOG"}));
  // In the middle of a line it ends that line too.
  ASSERT_EQ(load(std::string("cat\ndo\x1ag\nemu\n")), 0);
  EXPECT_EQ(stored_words(), (Words{"CAT", "DO"}));
}

TEST_F(DictionaryLoad, LinesLongerThanTheLineBufferAreDiscardedWhole) {
  struct Case {
    const char* name;
    std::string middle;  // between the lines cat and fox
    Words stored;
  };
  const Case cases[] = {
      {"254 letters and newline: an ordinary line", std::string(254, 'a') + "\nemu\n", {"CAT", "EMU", "FOX"}},
      {"255 letters and newline", std::string(255, 'a') + "\nemu\n", {"CAT", "EMU", "FOX"}},
      {"letters after the 255th", std::string(255, 'a') + "emu\n", {"CAT", "FOX"}},
      {"newline as the 256th character", std::string(252, 'a') + "emu\n", {"CAT", "FOX"}},
      {"three buffers' worth", std::string(600, 'a') + "emu\n", {"CAT", "FOX"}},
      {"exactly three pieces, then more", std::string(765, 'a') + "emu\n", {"CAT", "FOX"}},
      {"carriage return line end", std::string(255, 'a') + "emu\r\n", {"CAT", "FOX"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(load("cat\n" + c.middle + "fox\n"), 0);
    EXPECT_EQ(stored_words(), c.stored);
  }
}

TEST_F(DictionaryLoad, OverlongLinesAtEitherEndOfTheFileAreDiscarded) {
  ASSERT_EQ(load(std::string(300, 'a') + "emu\ncat\n"), 0);
  EXPECT_EQ(stored_words(), Words{"CAT"});
  ASSERT_EQ(load("cat\n" + std::string(255, 'a') + "emu"), 0);
  EXPECT_EQ(stored_words(), Words{"CAT"});
}

TEST_F(DictionaryLoad, BlockHolds4095ThreeLetterWordsAndTheNextOpensASecondBlock) {
  Words words = sequence_words(4096, 3);
  ASSERT_EQ(load(lines_of(words)), 0);
  ASSERT_EQ(dictionary.block_count, 2);
  EXPECT_EQ(dictionary.blocks[0].word_count, 4095);
  EXPECT_EQ(dictionary.blocks[1].word_count, 1);
  EXPECT_EQ(std::string(dictionary.blocks[0].last_word), words[4094]);
  EXPECT_EQ(dictionary.blocks[0].last_word, dictionary.blocks[0].text + 4094 * 4);
  EXPECT_EQ(std::string(dictionary.blocks[1].text), words[4095]);
  EXPECT_EQ(dictionary.blocks[1].last_word, dictionary.blocks[1].text);
  // 16380 bytes used; the rest of the block stays zero.
  for (int i = 16379; i < dict_block_size; i++) EXPECT_EQ(dictionary.blocks[0].text[i], '\0') << i;
  EXPECT_EQ(dict_word_count(), 4096u);
  EXPECT_EQ(stored_words(), words);
}

TEST_F(DictionaryLoad, BlockHolds1638NineLetterWords) {
  Words words = sequence_words(1639, 9);
  ASSERT_EQ(load(lines_of(words)), 0);
  ASSERT_EQ(dictionary.block_count, 2);
  EXPECT_EQ(dictionary.blocks[0].word_count, 1638);
  EXPECT_EQ(std::string(dictionary.blocks[1].text), words[1638]);
  EXPECT_EQ(stored_words(), words);
}

TEST_F(DictionaryLoad, WordFitsWhenItLeavesOneZeroByteAtTheEndOfTheBlock) {
  struct Case {
    std::string last;
    int16_t blocks;
  };
  // 4094 three-letter words use 16376 bytes.
  const Case cases[] = {
      {"ZZZZZZ", 1},   // 16383 bytes used
      {"ZZZZZZZ", 2},  // would use all 16384
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.last);
    Words words = sequence_words(4094, 3);
    words.push_back(c.last);
    ASSERT_EQ(load(lines_of(words)), 0);
    EXPECT_EQ(dictionary.block_count, c.blocks);
    EXPECT_EQ(std::string(dictionary.blocks[c.blocks - 1].last_word), c.last);
    EXPECT_EQ(dictionary.blocks[0].text[dict_block_size - 1], '\0');
    EXPECT_EQ(stored_words(), words);
  }
}

TEST_F(DictionaryLoad, EveryAcceptedLineIsStoredAcrossManyBlocks) {
  Words words = sequence_words(26 * 26 * 26, 3);
  std::string text;
  for (size_t i = 0; i < words.size(); i++) {
    // Skipped lines between the words change nothing in the packing.
    if (i % 1000 == 0) text += "e-mail\n\n" + std::string(300, 'q') + "\n";
    // Lower case and carriage returns on every other line.
    text += i % 2 == 0 ? words[i] + "\n"
                       : std::string(1, static_cast<char>(words[i][0] + 32)) + words[i].substr(1) + "\r\n";
  }
  ASSERT_EQ(load(text, "d.txt"), 0);
  ASSERT_EQ(dictionary.block_count, 5);
  for (int b = 0; b < 4; b++) EXPECT_EQ(dictionary.blocks[b].word_count, 4095) << b;
  EXPECT_EQ(dictionary.blocks[4].word_count, 26 * 26 * 26 - 4 * 4095);
  EXPECT_EQ(dict_word_count(), words.size());
  EXPECT_EQ(stored_words(), words);
  EXPECT_EQ(message_line(), "Dictionary [" + path("d.txt") + "] loaded, with 17576 words.");
}

TEST_F(DictionaryLoad, EmptyFileLoadsNoWordsAndBeginsNoBlock) {
  std::string empty = file("empty.txt", "");
  ASSERT_EQ(load_dictionary(empty.c_str()), 0);
  EXPECT_EQ(message_line(), "Dictionary [" + empty + "] loaded, with 0 words.");
  EXPECT_EQ(dictionary.blocks, nullptr);
  EXPECT_EQ(dictionary.block_count, 0);
  EXPECT_EQ(dict_word_count(), 0u);
  EXPECT_STREQ(dict_path, empty.c_str());
}

TEST_F(DictionaryLoad, FileOfSkippedLinesLeavesOneEmptyBlockThatTheNextLoadFrees) {
  std::string skipped = file("skipped.txt", "a\ne-mail\n\nabandoning\n");
  ASSERT_EQ(load_dictionary(skipped.c_str()), 0);
  EXPECT_EQ(message_line(), "Dictionary [" + skipped + "] loaded, with 0 words.");
  ASSERT_NE(dictionary.blocks, nullptr);
  EXPECT_EQ(dictionary.block_count, 1);
  EXPECT_EQ(dictionary.blocks[0].word_count, 0);
  EXPECT_EQ(dictionary.blocks[0].text[0], '\0');
  ASSERT_EQ(load("cat\ndog\n"), 0);
  EXPECT_EQ(dictionary.block_count, 1);
  EXPECT_EQ(stored_words(), (Words{"CAT", "DOG"}));
}

TEST_F(DictionaryLoad, AnnouncesFreeingOnlyADictionaryThatBeganABlock) {
  struct Case {
    const char* name;
    const char* earlier;  // the file loaded before, or null for none
    bool freeing;
  };
  const Case cases[] = {
      {"no earlier load", nullptr, false},
      {"earlier empty file", "", false},
      {"earlier file of skipped lines", "a\ne-mail\n", true},
      {"earlier file of words", "cat\n", true},
  };
  std::string next = file("next.txt", "dog\n");
  record_screen_output();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_game_state();
    if (c.earlier != nullptr) {
      ASSERT_EQ(load(c.earlier), 0);
    }
    size_t before = screen_output().size();
    ASSERT_EQ(load_dictionary(next.c_str()), 0);
    // Both texts are replaced within the call, so they are looked for in what was sent.
    std::string sent = screen_output().substr(before);
    size_t freeing = sent.find("Freeing old dictionary...");
    size_t loading = sent.find("Loading dictionary [" + next + "]...");
    EXPECT_EQ(freeing != std::string::npos, c.freeing);
    EXPECT_NE(loading, std::string::npos);
    if (c.freeing) {
      EXPECT_LT(freeing, loading);
    }
    EXPECT_EQ(message_line(), "Dictionary [" + next + "] loaded, with 1 words.");
  }
}

TEST_F(DictionaryLoad, LongPathIsShortenedInItsMiddle) {
  std::string missing = path(std::string(150, 'n') + ".txt");
  ASSERT_EQ(load_dictionary(missing.c_str()), -1);
  // 43 columns of room: the first 20 characters of the path, "..." and its last 20.
  std::string expected = "Cannot open dictionary file [" + missing.substr(0, 20) + "..." +
                         missing.substr(missing.size() - 20) + "] !!";
  ASSERT_EQ(expected.size(), 76u);
  EXPECT_EQ(message_line(), expected);
}

TEST_F(DictionaryLoad, ReloadsFromItsOwnCopyOfThePath) {
  std::string good = file("five.txt", "abacus\nabbey\nabbot\nabbots\nan\n");
  char typed[256];
  snprintf(typed, sizeof typed, "%s", good.c_str());
  ASSERT_EQ(load_dictionary(typed), 0);
  // The typed buffer is reused for the next input; the Dictionary must not depend on it.
  memset(typed, 'x', sizeof typed - 1);
  ASSERT_STREQ(dict_path, good.c_str());
  ASSERT_EQ(load_dictionary(dict_path), 0);
  EXPECT_STREQ(dict_path, good.c_str());
  EXPECT_EQ(dict_word_count(), 5u);
  EXPECT_EQ(message_line(), "Dictionary [" + good + "] loaded, with 5 words.");
}

// A path that names no file to read, or what is not a file or a pipe with a writer, is
// refused at once, with nothing freed or read and no descriptor left open.
TEST_F(DictionaryLoad, FailedOpenKeepsTheDictionaryAndItsPath) {
  std::string fifo = path("pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string socket_path = path("socket");
  int sock = make_socket(socket_path);
  std::string missing = path("missing.txt");
  struct Case {
    const char* what;
    const char* path;
    std::string message;
  };
  auto cannot_open = [](const std::string& p) { return "Cannot open dictionary file [" + p + "] !!"; };
  const Case cases[] = {
      {"no path", nullptr, "Invalid dictionary path !!"},
      {"the empty path", "", "Invalid dictionary path !!"},
      {"a missing file", missing.c_str(), cannot_open(missing)},
      {"a missing directory", "/nonexistent/dictionary", cannot_open("/nonexistent/dictionary")},
      {"a directory", directory_.c_str(), cannot_open(directory_)},
      {"an endless device", "/dev/zero", cannot_open("/dev/zero")},
      {"an empty device", "/dev/null", cannot_open("/dev/null")},
      {"a pipe without a writer", fifo.c_str(), cannot_open(fifo)},
      {"a socket", socket_path.c_str(), cannot_open(socket_path)},
  };
  std::string good = file("five.txt", "abacus\nabbey\nabbot\nabbots\nan\n");
  ASSERT_EQ(load_dictionary(good.c_str()), 0);
  EXPECT_EQ(message_line(), "Dictionary [" + good + "] loaded, with 5 words.");
  const DictBlock* blocks = dictionary.blocks;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int descriptors = open_descriptors();
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(load_dictionary(c.path), -1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(message_line(), c.message);
    // Nothing was freed or read: the same blocks answer as before.
    EXPECT_EQ(dictionary.blocks, blocks);
    EXPECT_EQ(stored_words(), (Words{"ABACUS", "ABBEY", "ABBOT", "ABBOTS", "AN"}));
    EXPECT_EQ(dict_lookup("ABBOT"), 3);
    EXPECT_STREQ(dict_path, good.c_str());
    EXPECT_EQ(open_descriptors(), descriptors);
  }
  close(sock);
}

TEST_F(DictionaryLoad, PipeWhoseWriterIsThereLoads) {
  std::string fifo = path("pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A reader of the test's own lets the writer open without waiting; it goes once the
  // loader has the pipe open.
  int holder = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(holder, 0);
  int writer = open(fifo.c_str(), O_WRONLY);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(write(writer, "dog\n", 4), 4);
  std::thread rest([writer, holder] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    close(holder);
    EXPECT_EQ(write(writer, "cat\nemu\n", 8), 8);
    close(writer);
  });
  EXPECT_EQ(load_dictionary(fifo.c_str()), 0);
  rest.join();
  EXPECT_EQ(stored_words(), (Words{"CAT", "DOG", "EMU"}));
  EXPECT_EQ(message_line(), "Dictionary [" + fifo + "] loaded, with 3 words.");
  EXPECT_STREQ(dict_path, fifo.c_str());
}

// A read error ends the load with the words read before it, in order and looked up; the
// path stays that of the last file that loaded whole.
TEST_F(DictionaryLoad, ReadErrorKeepsTheWordsReadBeforeIt) {
  Words many = sequence_words(5000, 3);
  struct Case {
    const char* name;
    std::string text;
    long bytes;  // read before the error
    Words stored;
    int16_t block_count;
    const char* path = nullptr;  // a file of the system's instead of the text, failing by itself
  };
  const Case cases[] = {
      {"at the end of a line", "ant\nbee\ncat\n", 8, {"ANT", "BEE"}, 1},
      {"in the middle of a line, which is dropped", "ant\nbee\ncat\n", 6, {"ANT"}, 1},
      {"before anything", "ant\nbee\n", 0, {}, 0},
      {"in a file out of order, whose words are sorted",
       "emu\ncat\ndog\nant\n",
       12,
       {"CAT", "DOG", "EMU"},
       1},
      {"in a second block, several reads in", lines_of(many), 4100 * 4,
       Words(many.begin(), many.begin() + 4100), 2},
      // This process's own memory reads as an input-output error from its first byte, as a
      // file on a failing disk would.
      {"at the first read of a failing file", "", -1, {}, 0, "/proc/self/mem"},
  };
  std::string old = file("old.txt", "zebra\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(load_dictionary(old.c_str()), 0);
    std::string failing = c.path != nullptr ? c.path : file("failing.txt", c.text);
    int descriptors = open_descriptors();
    if (c.bytes >= 0) read_failure::fail_after_bytes(c.bytes);
    int16_t result = load_dictionary(failing.c_str());
    read_failure::disarm();
    EXPECT_EQ(result, -1);
    EXPECT_EQ(message_line(), "Cannot read dictionary file [" + failing + "] !!");
    EXPECT_EQ(stored_words(), c.stored);
    EXPECT_EQ(dictionary.block_count, c.block_count);
    EXPECT_TRUE(blocks_in_order());
    for (const std::string& word : c.stored) EXPECT_EQ(dict_lookup(word.c_str()), lookup_word) << word;
    EXPECT_EQ(dict_lookup("ZEBRA"), 0);
    // The path is that of the last file that loaded whole, which the word-length command
    // would read again.
    EXPECT_STREQ(dict_path, old.c_str());
    EXPECT_EQ(open_descriptors(), descriptors) << "the dictionary file was left open";
  }
}

TEST_F(DictionaryLoad, LeavesTheWordListsAlone) {
  word_list = list_insert("CAT", word_list);
  player_list = list_insert("CAT", player_list);
  ASSERT_EQ(load("dog\n"), 0);
  EXPECT_EQ(list_count(word_list), 1);
  EXPECT_EQ(list_contains("CAT", player_list), 1);
}

TEST(WordAcceptable, JudgesTheGivenLengthOfText) {
  struct Case {
    const char* text;
    int16_t length;
    int16_t filter;
    int16_t expected;
  };
  const Case cases[] = {
      {"cats", 3, 1, 1},         // only the first three characters count
      {"ca-t", 2, 1, 1},         //
      {"ca-t", 4, 1, 0},         //
      {"a", 1, 1, 0},            // below the minimum
      {"abandoning", 10, 1, 0},  // above the maximum
      {"cat", -1, 1, 0},         // signed: a negative length is below the minimum
      {"a", 1, 0, 1},            // without the filter any length of letters
      {"abandoning", 10, 0, 1},  //
      {"x1", 2, 0, 0},           //
  };
  for (const Case& c : cases) {
    length_filter = c.filter;
    EXPECT_EQ(word_acceptable(c.text, c.length), c.expected) << c.text << " " << c.length << " " << c.filter;
  }
  reset_game_state();
}

}  // namespace
