// Text-file rules shared by the dictionary, the dumps and the saved games.
#include "words/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr char end_of_text = 26;  // Ctrl-Z ends a text file

// Finds the first carriage return or byte 26 at or after the next unread byte.
void find_special(TextReader* reader) {
  const char* start = reader->chunk + reader->next;
  size_t left = reader->filled - reader->next;
  const void* cr = memchr(start, '\r', left);
  if (cr != nullptr) left = static_cast<size_t>(static_cast<const char*>(cr) - start);
  const void* end = memchr(start, end_of_text, left);
  if (end != nullptr) left = static_cast<size_t>(static_cast<const char*>(end) - start);
  reader->special = reader->next + left;
}

// Reads the next chunk of the file; returns false at its end or on a read error, which
// ends the text alike.
bool fill_chunk(TextReader* reader) {
  reader->next = 0;
  reader->filled = fread(reader->chunk, 1, sizeof reader->chunk, reader->file);
  if (reader->filled == 0 && ferror(reader->file)) reader->failed = true;
  find_special(reader);
  return reader->filled > 0;
}

// Opens a path for reading without waiting for anything; returns the descriptor, or -1
// when it names something other than a regular file or a pipe with a writer.
int open_without_waiting(TextReader* reader, const char* path) {
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat status;
  if (fstat(fd, &status) != 0 || !(S_ISREG(status.st_mode) || S_ISFIFO(status.st_mode))) {
    close(fd);
    errno = EINVAL;
    return -1;
  }
  if (S_ISFIFO(status.st_mode)) {
    // A pipe without a writer reads as ended at once; with a writer that has written
    // nothing yet the read would wait. What the first read brings is kept.
    ssize_t got = read(fd, reader->chunk, sizeof reader->chunk);
    if (got == 0 || (got < 0 && errno != EAGAIN)) {
      close(fd);
      errno = ENXIO;
      return -1;
    }
    if (got > 0) reader->filled = static_cast<size_t>(got);
  }
  // Later reads wait for the writer, as reads of a file do.
  make_blocking(fd);
  return fd;
}

}  // namespace

void make_blocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK); }

int text_open_read(TextReader* reader, const char* path) {
  reader->file = nullptr;
  reader->ended = false;
  reader->failed = false;
  reader->next = 0;
  reader->filled = 0;
  int fd = open_without_waiting(reader, path);
  if (fd < 0) return -1;
  reader->file = fdopen(fd, "rb");
  if (reader->file == nullptr) {
    close(fd);
    return -1;
  }
  find_special(reader);
  return 0;
}

int text_read_line(TextReader* reader, char* buffer, size_t size) {
  size_t stored = 0;
  while (!reader->ended && stored + 1 < size) {
    if (reader->next == reader->filled && !fill_chunk(reader)) {
      reader->ended = true;
      break;
    }
    const char* start = reader->chunk + reader->next;
    size_t span = reader->filled - reader->next;
    if (span > size - 1 - stored) span = size - 1 - stored;
    const char* newline = static_cast<const char*>(memchr(start, '\n', span));
    if (newline != nullptr) span = static_cast<size_t>(newline - start) + 1;
    if (reader->next + span <= reader->special) {
      // The common case: nothing to drop, nothing that ends the text.
      memcpy(buffer + stored, start, span);
      stored += span;
      reader->next += span;
      if (newline != nullptr) break;
      continue;
    }
    // Carriage returns take no room, so the piece goes on with the bytes after them.
    size_t i = 0;
    for (; i < span; i++) {
      if (start[i] == end_of_text) {
        reader->ended = true;
        break;
      }
      if (start[i] != '\r') buffer[stored++] = start[i];
    }
    reader->next += i;
    find_special(reader);
    if (newline != nullptr && !reader->ended) break;
  }
  buffer[stored] = '\0';
  if (stored == 0 && reader->ended) return -1;
  return static_cast<int>(stored);
}

void text_close_read(TextReader* reader) {
  if (reader->file != nullptr) fclose(reader->file);
  reader->file = nullptr;
}

int text_write(FILE* file, const char* text) {
  for (const char* p = text; *p != '\0'; p++) {
    if (*p == '\n' && putc('\r', file) == EOF) return -1;
    if (putc(*p, file) == EOF) return -1;
  }
  return 0;
}

int text_close_write(FILE* file) {
  int flushed = fflush(file);
  int failed = ferror(file);
  int closed = fclose(file);
  return (flushed != 0 || failed != 0 || closed != 0) ? -1 : 0;
}
