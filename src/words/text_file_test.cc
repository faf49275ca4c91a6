// The text-file rules: carriage returns dropped and byte 26 ending the text on reading,
// lines handed out in buffer-sized pieces, and "\n" written as CR LF.
#include "words/text_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/offscreen.h"
#include "support/read_failure.h"
#include "support/words_fixture.h"

namespace {

class TextFile : public testing::Test {
 protected:
  void TearDown() override { read_failure::disarm(); }

  // Reads a file of the given bytes to its end with a buffer of the given size; returns
  // every piece, each checked against the count text_read_line returned.
  std::vector<std::string> read_pieces(const std::string& bytes, size_t size = 256) {
    std::string path = write_file(directory_ + "/text", bytes);
    TextReader reader;
    EXPECT_EQ(text_open_read(&reader, path.c_str()), 0);
    std::vector<std::string> pieces;
    std::vector<char> buffer(size);
    for (int read; (read = text_read_line(&reader, buffer.data(), size)) >= 0;) {
      EXPECT_EQ(static_cast<size_t>(read), strlen(buffer.data()));
      pieces.emplace_back(buffer.data());
    }
    // The end stays the end.
    EXPECT_EQ(text_read_line(&reader, buffer.data(), size), -1);
    text_close_read(&reader);
    return pieces;
  }

  TempDirectory temporary_;
  const std::string directory_ = temporary_.path();
};

TEST_F(TextFile, ReadingSplitsLinesDropsCarriageReturnsAndStopsAtByte26) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> pieces;
  };
  const Case cases[] = {
      {"plain lines", "cat\ndog\n", {"cat\n", "dog\n"}},
      {"CR LF line ends", "cat\r\ndog\r\n", {"cat\n", "dog\n"}},
      {"CR anywhere", "\rc\ra\r\rt\r\n\r", {"cat\n"}},
      {"line of CRs only", "cat\n\r\r\ndog\n", {"cat\n", "\n", "dog\n"}},
      {"empty lines", "\n\ncat\n", {"\n", "\n", "cat\n"}},
      {"final line without newline", "cat\nzebra", {"cat\n", "zebra"}},
      {"byte 26 after a line", std::string("cat\n\x1a") + "dog\n", {"cat\n"}},
      {"byte 26 inside a line", std::string("ca\x1at\ndog\n"), {"ca"}},
      {"byte 26 first", std::string("\x1a") + "cat\n", {}},
      {"empty file", "", {}},
      {"bytes above 127 kept", "caf\xc3\xa9\n", {"caf\xc3\xa9\n"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read_pieces(c.bytes), c.pieces) << c.name;
  }
}

TEST_F(TextFile, LineLongerThanTheBufferComesInPieces) {
  std::string line(300, 'a');
  std::vector<std::string> pieces = read_pieces(line + "\ncat\n", 256);
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[0], std::string(255, 'a'));
  EXPECT_EQ(pieces[1], std::string(45, 'a') + "\n");
  EXPECT_EQ(pieces[2], "cat\n");
}

TEST_F(TextFile, CarriageReturnsTakeNoRoomInTheBuffer) {
  std::string line;
  for (int i = 0; i < 10; i++) line += "ab\r";
  // Twenty letters and the newline fill a buffer of 22 exactly.
  EXPECT_EQ(read_pieces(line + "\n", 22), std::vector<std::string>{"abababababababababab\n"});
}

// The pieces a text reader must hand out, worked out byte by byte.
std::vector<std::string> expected_pieces(const std::string& bytes, size_t size) {
  std::vector<std::string> pieces;
  std::string piece;
  for (char c : bytes) {
    if (c == 26) break;
    if (c == '\r') continue;
    piece += c;
    if (c == '\n' || piece.size() == size - 1) {
      pieces.push_back(piece);
      piece.clear();
    }
  }
  if (!piece.empty()) pieces.push_back(piece);
  return pieces;
}

TEST_F(TextFile, SpecialBytesAtEveryPlaceOfALargeFileAreReadAlike) {
  // Files of several kilobytes, so lines, carriage returns and byte 26 fall on both sides
  // of wherever the reader's read-ahead ends.
  std::mt19937 random(2024);
  const char alphabet[] = "abcdefgh\n\n\r";
  for (int round = 0; round < 16; round++) {
    size_t length = 3000 + random() % 7000;
    std::string bytes;
    for (size_t i = 0; i < length; i++) bytes += alphabet[random() % (sizeof alphabet - 1)];
    if (round % 3 == 0) bytes[random() % length] = 26;
    if (round % 4 == 0) bytes.insert(random() % length, std::string(700, 'z'));
    for (size_t size : {2u, 17u, 256u}) {
      SCOPED_TRACE("round " + std::to_string(round) + ", buffer of " + std::to_string(size));
      ASSERT_EQ(read_pieces(bytes, size), expected_pieces(bytes, size));
    }
  }
}

TEST_F(TextFile, LinesAcrossTheReadAheadBoundaryAreWhole) {
  // Carriage returns, line ends and byte 26 right at the 4096th and 4097th bytes.
  for (size_t at = 4090; at < 4100; at++) {
    for (const std::string& tail :
         {std::string("\r\nab\n"), std::string("\nab\r\n"), std::string("\x1a\nab\n")}) {
      std::string bytes = std::string(at % 200, 'x') + "\n";
      while (bytes.size() < at) bytes += "word\n";
      bytes.resize(at, 'y');
      bytes += tail;
      SCOPED_TRACE("tail at " + std::to_string(at));
      ASSERT_EQ(read_pieces(bytes), expected_pieces(bytes, 256));
    }
  }
}

TEST_F(TextFile, OnlyFilesAndPipesWithAWriterAreOpened) {
  std::string fifo = directory_ + "/pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string socket_path = directory_ + "/socket";
  int sock = make_socket(socket_path);
  struct Case {
    const char* what;
    std::string path;
  };
  const Case refused[] = {
      {"a missing file", directory_ + "/absent"}, {"a directory", directory_},
      {"an endless device", "/dev/zero"},         {"a socket", socket_path},
      {"a pipe without a writer", fifo},
  };
  for (const Case& c : refused) {
    TextReader reader;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(text_open_read(&reader, c.path.c_str()), -1) << c.what;
    EXPECT_EQ(reader.file, nullptr) << c.what;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << c.what;
  }
  close(sock);
  TextReader reader;
  ASSERT_EQ(text_open_read(&reader, write_file(directory_ + "/plain", "CAT\n").c_str()), 0);
  text_close_read(&reader);
}

TEST_F(TextFile, PipeWithAWriterIsReadToItsEnd) {
  for (bool written_before_open : {true, false}) {
    SCOPED_TRACE(written_before_open ? "written before the open" : "nothing written before the open");
    std::string fifo = directory_ + (written_before_open ? "/early" : "/late");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A reader of our own lets the writer open without waiting; it goes once the text
    // reader is open too.
    int holder = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(holder, 0);
    int writer = open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    if (written_before_open) {
      ASSERT_EQ(write(writer, "CAT\n", 4), 4);
    }
    TextReader reader;
    ASSERT_EQ(text_open_read(&reader, fifo.c_str()), 0);
    close(holder);
    // The reads wait for the writer rather than taking an empty pipe for the end.
    std::thread late([writer, written_before_open] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      std::string rest = written_before_open ? "DOG\n" : "CAT\nDOG\n";
      EXPECT_EQ(write(writer, rest.data(), rest.size()), static_cast<ssize_t>(rest.size()));
      close(writer);
    });
    std::vector<std::string> lines;
    char line[256];
    while (text_read_line(&reader, line, sizeof line) >= 0) lines.emplace_back(line);
    late.join();
    EXPECT_EQ(lines, (std::vector<std::string>{"CAT\n", "DOG\n"}));
    EXPECT_FALSE(reader.failed);
    text_close_read(&reader);
  }
}

TEST_F(TextFile, ReadErrorEndsTheTextAndIsToldApartFromItsEnd) {
  std::string plain = write_file(directory_ + "/plain", "CAT\nDOG\n");
  struct Case {
    const char* what;
    std::string path;
    long bytes;  // read before an error is made to happen; -1: none
    std::vector<std::string> lines;
    bool failed;
  };
  const Case cases[] = {
      {"a file read to its end", plain, -1, {"CAT\n", "DOG\n"}, false},
      {"a file whose read fails part-way", plain, 5, {"CAT\n", "D"}, true},
      // This process's own memory fails to read from its first byte.
      {"a file that cannot be read at all", "/proc/self/mem", -1, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextReader reader;
    ASSERT_EQ(text_open_read(&reader, c.path.c_str()), 0);
    if (c.bytes >= 0) read_failure::fail_after_bytes(c.bytes);
    std::vector<std::string> lines;
    char line[256];
    while (text_read_line(&reader, line, sizeof line) >= 0) lines.emplace_back(line);
    EXPECT_EQ(text_read_line(&reader, line, sizeof line), -1);
    read_failure::disarm();
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(reader.failed, c.failed);
    text_close_read(&reader);
  }
}

TEST_F(TextFile, WritingTurnsEachNewlineIntoCarriageReturnAndLineFeed) {
  std::string path = directory_ + "/written";
  FILE* file = fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(text_write(file, "CAT\nDOG\n"), 0);
  EXPECT_EQ(text_write(file, "\n"), 0);
  EXPECT_EQ(text_write(file, "EMU"), 0);
  EXPECT_EQ(text_close_write(file), 0);
  EXPECT_EQ(read_file(path), "CAT\r\nDOG\r\n\r\nEMU");
}

TEST_F(TextFile, WrittenTextReadsBackAsTheSameLines) {
  std::string path = directory_ + "/round";
  FILE* file = fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(text_write(file, "ABACUS\nABBEY\n\nZOO\n"), 0);
  ASSERT_EQ(text_close_write(file), 0);
  EXPECT_EQ(read_pieces(read_file(path)), (std::vector<std::string>{"ABACUS\n", "ABBEY\n", "\n", "ZOO\n"}));
}

TEST_F(TextFile, ClosingReportsTextLostToAFullDevice) {
  ASSERT_TRUE(full_device_present()) << "/dev/full is not a device on this machine";
  FILE* file = fopen("/dev/full", "wb");
  ASSERT_NE(file, nullptr);
  // The text stays in the stream's buffer until the close flushes it.
  EXPECT_EQ(text_write(file, "CAT\n"), 0);
  EXPECT_EQ(text_close_write(file), -1);
}

}  // namespace
