// Text-file rules shared by the dictionary, the dumps and the saved games.
#include "words/text_file.h"

namespace {

constexpr int end_of_text = 26;  // Ctrl-Z ends a text file

}  // namespace

int text_open_read(TextReader* reader, const char* path) {
  reader->file = fopen(path, "rb");
  reader->ended = false;
  return reader->file != nullptr ? 0 : -1;
}

int text_read_line(TextReader* reader, char* buffer, size_t size) {
  size_t stored = 0;
  while (!reader->ended && stored + 1 < size) {
    int c = getc_unlocked(reader->file);
    if (c == EOF || c == end_of_text) {
      reader->ended = true;
      break;
    }
    if (c == '\r') continue;
    buffer[stored++] = static_cast<char>(c);
    if (c == '\n') break;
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
