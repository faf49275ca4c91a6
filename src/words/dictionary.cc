// Dictionary storage: words packed end to end, upper-cased, in blocks of dict_block_size
// zero-filled bytes, each block remembering its last word for the lookup.
#include "words/dictionary.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "screen/messages.h"
#include "screen/terminal.h"
#include "tessary.h"
#include "words/text_file.h"

namespace {

constexpr size_t line_buffer_size = 256;

// Compares the n letters with the start of a stored word, as strncmp does.
int compare_start(const char* letters, size_t n, const char* word) { return strncmp(letters, word, n); }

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
  bool was_long = source->in_long_line;
  // A piece that fills the buffer without a newline is part of an overlong line, which is
  // dropped whole rather than read as several words.
  source->in_long_line = !complete && length == line_buffer_size - 1;
  if (was_long || source->in_long_line) return 0;
  return static_cast<int>(complete ? length - 1 : length);
}

// Where the next stored word goes: the end of the Dictionary's last block.
struct Packer {
  char* write_position;  // just after the last word of the last block
  size_t used;           // bytes of the last block taken by words and their zero bytes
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

// Stores a word of letters upper-cased after the last one, in a new block when it does not
// fit the last; returns 0, or -1 after showing why no block could be begun.
int store_word(Packer* packer, const char* word, size_t length) {
  // At least one zero byte must stay free at the end of a block.
  if (packer->used + length + 1 >= dict_block_size && begin_block(packer) != 0) return -1;
  DictBlock& block = dictionary.blocks[dictionary.block_count - 1];
  char* stored = packer->write_position;
  // Every character is a letter, so clearing bit 5 upper-cases it.
  for (size_t i = 0; i < length; i++) stored[i] = static_cast<char>(word[i] & ~0x20);
  stored[length] = '\0';
  block.last_word = stored;
  block.word_count++;
  packer->write_position += length + 1;
  packer->used += length + 1;
  return 0;
}

// Stores every acceptable line of the file; returns 0 at the end of the text, or -1 after
// showing why a block could not be begun.
int store_lines(LineSource* source) {
  Packer packer = {nullptr, 0};
  for (;;) {
    int length = next_line(source);
    if (length < 0) return 0;
    // The first line begins the first block, even when it is then skipped.
    if (packer.write_position == nullptr && begin_block(&packer) != 0) return -1;
    if (length == 0 || word_acceptable(source->line, static_cast<int16_t>(length)) == 0) continue;
    if (store_word(&packer, source->line, static_cast<size_t>(length)) != 0) return -1;
  }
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
  for (int i = 0; i < dictionary.block_count; i++) free(dictionary.blocks[i].text);
  free(dictionary.blocks);
  dictionary.blocks = nullptr;
  dictionary.block_count = 0;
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

int16_t load_dictionary(const char* path) {
  if (path == nullptr || path[0] == '\0') {
    show_message("Invalid dictionary path !!");
    return -1;
  }
  TextReader reader;
  if (text_open_read(&reader, path) != 0) {
    show_message(path_message("Cannot open dictionary file [%s] !!", path).c_str());
    return -1;
  }
  if (dictionary.blocks != nullptr) {
    show_message("Freeing old dictionary...");
    free_dictionary();
  }
  show_message(path_message("Loading dictionary [%s]...", path).c_str());
  auto* line = static_cast<char*>(malloc(line_buffer_size));
  if (line == nullptr) {
    text_close_read(&reader);
    show_message("Malloc failed to allocate 256 bytes !\n");
    return -1;
  }
  dictionary.block_count = 0;
  LineSource source = {&reader, line, false};
  int stored = store_lines(&source);
  text_close_read(&reader);
  free(line);
  if (stored != 0) return -1;
  remember_path(path);
  show_message(path_message("Dictionary [%s] loaded, with %lu words.", path,
                            static_cast<unsigned long>(dict_word_count()))
                   .c_str());
  return 0;
}

int16_t dict_lookup(const char* letters) {
  if (dictionary.block_count == 0) return 0;
  size_t n = strlen(letters);
  if (compare_start(letters, n, dictionary.blocks[0].text) < 0) return 0;
  const DictBlock* chosen = nullptr;
  for (int i = 0; i < dictionary.block_count; i++) {
    const DictBlock& block = dictionary.blocks[i];
    if (block.word_count > 0 && compare_start(letters, n, block.text) >= 0 &&
        compare_start(letters, n, block.last_word) <= 0) {
      chosen = &block;
      break;
    }
  }
  if (chosen == nullptr) return 0;
  int16_t result = 0;
  const char* word = chosen->text;
  for (int i = 0; i < chosen->word_count; i++) {
    int compared = compare_start(letters, n, word);
    size_t word_length = strlen(word);
    if (compared == 0) result |= (word_length == n) ? lookup_word : lookup_prefix;
    if (compared < 0) break;
    if (result == (lookup_word | lookup_prefix)) break;
    word += word_length + 1;
  }
  return result;
}
