// The program's text files: carriage returns are dropped and a byte 26 ends the file on
// reading; each "\n" becomes carriage return and line feed on writing.
#ifndef TESSARY_WORDS_TEXT_FILE_H
#define TESSARY_WORDS_TEXT_FILE_H

#include <cstddef>
#include <cstdio>

// A file opened for reading as text.
struct TextReader {
  FILE* file;        // the open file, read as bytes
  bool ended;        // a byte 26, the end of the file or a read error has been met
  bool failed;       // the text ended on a read error, not at its end
  size_t next;       // first byte of chunk not handed out yet
  size_t filled;     // bytes of chunk read from the file
  size_t special;    // first carriage return or byte 26 at or after next; filled if none
  char chunk[4096];  // bytes read ahead, so lines are found with memchr, not byte by byte
};

// Opens a path for reading as text; returns 0, or -1 when it cannot be opened. Only a
// regular file or a named pipe that a writer already holds is opened: a directory, a
// device or a socket is refused, and so is a pipe without a writer, rather than waiting.
int text_open_read(TextReader* reader, const char* path);

// Reads the next line, or its next piece when it is longer than size - 1 characters, into
// buffer, newline included when it was reached, and zero-terminates it. Returns the number
// of characters stored, or -1 at the end of the text (failed tells a read error apart).
int text_read_line(TextReader* reader, char* buffer, size_t size);

// Closes a reader.
void text_close_read(TextReader* reader);

// Writes a text, each "\n" as carriage return and line feed; returns 0, or -1 on a write error.
int text_write(FILE* file, const char* text);

// Flushes and closes a file written as text; returns 0, or -1 when anything written was lost.
int text_close_write(FILE* file);

// Makes later reads and writes of a descriptor opened without waiting wait, as they do
// on a plain file.
void make_blocking(int fd);

#endif
