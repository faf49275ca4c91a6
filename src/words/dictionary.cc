// Dictionary storage: words packed end to end, upper-cased and in ascending order, in blocks
// of dict_block_size zero-filled bytes, each block remembering its last word for the lookup.
#include "words/dictionary.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "screen/messages.h"
#include "screen/terminal.h"
#include "tessary.h"
#include "words/ascii.h"
#include "words/text_file.h"

namespace {

constexpr size_t line_buffer_size = 256;

// The lines of a dictionary file, read one at a time into the line buffer.
struct LineSource {
  TextReader* reader;
  char* line;         // line_buffer_size bytes
  bool in_long_line;  // the rest of a line longer than the buffer is being skipped
};

// Reads the next line into the buffer; returns the length of its text before the newline,
// 0 for a line that holds nothing to look at (empty, or part of a line too long for the
// buffer), or -1 at the end of the text or on a read error.
int next_line(LineSource* source) {
  int read = text_read_line(source->reader, source->line, line_buffer_size);
  if (read < 0) return -1;
  size_t length = static_cast<size_t>(read);
  bool complete = length > 0 && source->line[length - 1] == '\n';
  // A line cut short by a read error is no word: the text ends before it.
  if (!complete && source->reader->failed) return -1;
  bool was_long = source->in_long_line;
  // A piece that fills the buffer without a newline is part of an overlong line, which is
  // dropped whole rather than read as several words.
  source->in_long_line = !complete && length == line_buffer_size - 1;
  if (was_long || source->in_long_line) return 0;
  return static_cast<int>(complete ? length - 1 : length);
}

// Returns whether word a sorts below word b in byte order. A loop of its own: words are short
// and mostly share their first letters with the one before, so a library call costs more.
inline bool sorts_below(const char* a, const char* b) {
  while (*a != '\0' && *a == *b) {
    a++;
    b++;
  }
  return static_cast<unsigned char>(*a) < static_cast<unsigned char>(*b);
}

// Where the next stored word goes: the end of the Dictionary's last block.
struct Packer {
  char* write_position;  // just after the last word of the last block; null before a block
  size_t used;           // bytes of the last block taken by words and their zero bytes
  const char* previous;  // the word stored last; null before the first
  bool out_of_order;     // a word was stored after one that sorts above it
};

// Appends one zero-filled block to the Dictionary and points the packer at it; returns 0,
// or -1 after showing why not.
int begin_block(Packer* packer) {
  if (dictionary.block_count == INT16_MAX) {
    // block_count cannot count another record.
    show_message("Realloc() failed !!");
    return -1;
  }
  auto* grown =
      static_cast<DictBlock*>(realloc(dictionary.blocks, sizeof(DictBlock) * (dictionary.block_count + 1)));
  if (grown == nullptr) {
    show_message("Realloc() failed !!");
    return -1;
  }
  dictionary.blocks = grown;
  auto* text = static_cast<char*>(malloc(dict_block_size));
  if (text == nullptr) {
    show_message("Malloc() failed !!");
    return -1;
  }
  memset(text, 0, dict_block_size);
  DictBlock& block = dictionary.blocks[dictionary.block_count];
  block.text = text;
  block.last_word = text;
  block.word_count = 0;
  dictionary.block_count++;
  packer->write_position = text;
  packer->used = 0;
  return 0;
}

// Returns where a word of length letters goes: after the last word, or at the start of a
// new block when it does not fit the last one; null after showing why no block could be
// begun.
char* place_word(Packer* packer, size_t length) {
  // At least one zero byte must stay free at the end of a block.
  if (packer->used + length + 1 >= dict_block_size && begin_block(packer) != 0) return nullptr;
  return packer->write_position;
}

// Counts the word of length letters just written where place_word said as the last word.
void count_word(Packer* packer, size_t length) {
  DictBlock& block = dictionary.blocks[dictionary.block_count - 1];
  block.last_word = packer->write_position;
  block.word_count++;
  packer->previous = packer->write_position;
  packer->write_position += length + 1;
  packer->used += length + 1;
}

// Stores a word of letters upper-cased after the last one, noting when it sorts below it;
// returns 0, or -1 after showing why no block could be begun.
int store_word(Packer* packer, const char* word, size_t length) {
  char* stored = place_word(packer, length);
  if (stored == nullptr) return -1;
  for (size_t i = 0; i < length; i++) stored[i] = ascii_upper(word[i]);
  stored[length] = '\0';
  if (packer->previous != nullptr && sorts_below(stored, packer->previous)) packer->out_of_order = true;
  count_word(packer, length);
  return 0;
}

// Stores every acceptable line of the file with the packer; returns 0 at the end of the
// text, or -1 after showing why a block could not be begun.
int store_lines(LineSource* source, Packer* packer) {
  for (;;) {
    int length = next_line(source);
    if (length < 0) return 0;
    // The first line begins the first block, even when it is then skipped.
    if (packer->write_position == nullptr && begin_block(packer) != 0) return -1;
    if (length == 0 || word_acceptable(source->line, static_cast<int16_t>(length)) == 0) continue;
    if (store_word(packer, source->line, static_cast<size_t>(length)) != 0) return -1;
  }
}

// Frees the blocks of a Dictionary record and leaves it empty.
void free_blocks(Dictionary* words) {
  for (int i = 0; i < words->block_count; i++) free(words->blocks[i].text);
  free(words->blocks);
  words->blocks = nullptr;
  words->block_count = 0;
}

// A stored word, for the sort: its first eight bytes as one number that orders as they
// do, which settles most comparisons without reaching the text.
struct SortEntry {
  uint64_t head;  // the first byte highest; zero past the word's end
  const char* text;
  uint32_t length;
};

// Sorts the stored words and packs them into new blocks exactly as a sorted file of the
// same words would be packed; returns 0, or -1 after showing why not, the Dictionary then
// holding the sorted words that were packed before the failure.
int sort_dictionary() {
  uint32_t count = dict_word_count();
  auto* entries = static_cast<SortEntry*>(malloc(sizeof(SortEntry) * count));
  if (entries == nullptr) {
    // Words out of order would mislead the lookup: none are better.
    free_blocks(&dictionary);
    show_message("Malloc() failed !!");
    return -1;
  }
  uint32_t n = 0;
  for (int b = 0; b < dictionary.block_count; b++) {
    const char* text = dictionary.blocks[b].text;
    for (int i = 0; i < static_cast<uint16_t>(dictionary.blocks[b].word_count); i++) {
      auto length = static_cast<uint32_t>(strlen(text));
      uint64_t head = 0;
      for (uint32_t k = 0; k < 8; k++)
        head = head << 8 | (k < length ? static_cast<unsigned char>(text[k]) : 0);
      entries[n++] = {head, text, length};
      text += length + 1;
    }
  }
  std::sort(entries, entries + count, [](const SortEntry& a, const SortEntry& b) {
    return a.head != b.head ? a.head < b.head : strcmp(a.text, b.text) < 0;
  });
  Dictionary unsorted = dictionary;
  dictionary = {nullptr, 0};
  Packer packer = {nullptr, 0, nullptr, false};
  int result = begin_block(&packer);
  for (uint32_t i = 0; i < count && result == 0; i++) {
    // The words are upper case already, and now in order: a copy is all they need.
    char* place = place_word(&packer, entries[i].length);
    if (place == nullptr) {
      result = -1;
    } else {
      memcpy(place, entries[i].text, entries[i].length + 1);
      count_word(&packer, entries[i].length);
    }
  }
  free(entries);
  free_blocks(&unsorted);
  return result;
}

// Keeps the Dictionary's own copy of the path that was just loaded.
void remember_path(const char* path) {
  if (path == dict_path) return;
  char* copy = strdup(path);
  if (copy == nullptr) exit_fatal("tessary: out of memory while loading the dictionary");
  free(dict_path);
  dict_path = copy;
}

}  // namespace

int16_t free_dictionary() {
  free_blocks(&dictionary);
  return 0;
}

int16_t word_acceptable(const char* text, int16_t length) {
  if (length_filter != 0 && (length > max_word_len || length < min_word_len)) return 0;
  for (int i = 0; i < length; i++) {
    if (!is_ascii_letter(static_cast<unsigned char>(text[i]))) return 0;
  }
  return 1;
}

uint32_t dict_word_count() {
  uint32_t sum = 0;
  for (int i = 0; i < dictionary.block_count; i++)
    sum += static_cast<uint16_t>(dictionary.blocks[i].word_count);
  return sum;
}

int16_t load_dictionary_named(const char* path, const char* name) {
  if (path == nullptr || path[0] == '\0') {
    show_message("Invalid dictionary path !!");
    return -1;
  }
  TextReader reader;
  if (text_open_read(&reader, path) != 0) {
    show_message(quoted_message("Cannot open dictionary file [%s] !!", name).c_str());
    return -1;
  }
  if (dictionary.blocks != nullptr) {
    show_message("Freeing old dictionary...");
    free_dictionary();
  }
  show_message(quoted_message("Loading dictionary [%s]...", name).c_str());
  auto* line = static_cast<char*>(malloc(line_buffer_size));
  if (line == nullptr) {
    text_close_read(&reader);
    show_message("Malloc failed to allocate 256 bytes !\n");
    return -1;
  }
  dictionary.block_count = 0;
  LineSource source = {&reader, line, false};
  Packer packer = {nullptr, 0, nullptr, false};
  int stored = store_lines(&source, &packer);
  bool read_failed = reader.failed;
  text_close_read(&reader);
  free(line);
  // The lookup relies on the order, so a file out of order is sorted once loaded; a sorted
  // file is stored exactly as it was read.
  if (packer.out_of_order && sort_dictionary() != 0) return -1;
  if (stored != 0) return -1;
  if (read_failed) {
    // The words read before the error stay in use, but the file did not load whole.
    show_message(quoted_message("Cannot read dictionary file [%s] !!", name).c_str());
    return -1;
  }
  remember_path(path);
  show_message(quoted_message("Dictionary [%s] loaded, with %lu words.", name,
                              static_cast<unsigned long>(dict_word_count()))
                   .c_str());
  return 0;
}

int16_t load_dictionary(const char* path) { return load_dictionary_named(path, path); }
