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
  // Every character is a letter, so clearing bit 5 upper-cases it.
  for (size_t i = 0; i < length; i++) stored[i] = static_cast<char>(word[i] & ~0x20);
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

// A stored word to sort: its first letters as a number that sorts as they do, and where the
// word lies.
struct SortEntry {
  uint64_t key;
  uint32_t at;      // the block number times 65536, plus the word's offset in its text
  uint32_t length;  // the word's letters
};

// Letters that a key holds: five bits each, A as 1 and Z as 26, 0 past the end. The five
// low bits of an upper-case letter's code are that number.
constexpr int key_letters = 12;

// Returns the entry for the sort of a stored word, which lies at offset in a block's text;
// at tells where that is.
SortEntry sort_entry(const char* text, uint32_t offset, uint32_t at) {
  const char* word = text + offset;
  uint64_t key = 0;
  uint32_t length = 0;
  if (offset + key_letters <= dict_block_size) {
    // A key's worth of bytes can be read within the text, so the loop need not stop where
    // the word ends, a branch that a shuffled file would make unpredictable.
    uint64_t live = 1;
    for (int i = 0; i < key_letters; i++) {
      auto c = static_cast<uint64_t>(word[i]);
      live &= c != 0;
      key = key << 5 | (c & 31 & (0 - live));
      length += static_cast<uint32_t>(live);
    }
  } else {
    for (; length < key_letters && word[length] != '\0'; length++) {
      key = key << 5 | (static_cast<uint64_t>(word[length]) & 31);
    }
    key <<= 5 * (key_letters - length);
  }
  if (length == key_letters) length += static_cast<uint32_t>(strlen(word + length));
  return {key, at, length};
}

// Returns the text of the word an entry stands for, in the given blocks.
const char* entry_word(const DictBlock* blocks, const SortEntry& entry) {
  return blocks[entry.at >> 16].text + (entry.at & 0xffff);
}

// Sorts entries by their keys, least significant digit first, using spare as room for
// count more entries, and then puts the words longer than a key in order; returns the one
// of the two arrays that holds the sorted entries. Sorting keys rather than comparing words
// keeps the sort free of unpredictable branches, which on a shuffled file cost more than
// the rest of the work.
SortEntry* sort_entries(SortEntry* entries, SortEntry* spare, uint32_t count, const DictBlock* blocks) {
  constexpr int digit_bits = 12;
  constexpr uint32_t digit_mask = (1u << digit_bits) - 1;
  for (int shift = 0; shift < key_letters * 5; shift += digit_bits) {
    uint32_t counts[digit_mask + 1] = {};
    for (uint32_t i = 0; i < count; i++) counts[(entries[i].key >> shift) & digit_mask]++;
    // A digit that every key shares leaves the order as it is: words shorter than a key
    // share their last digits.
    if (counts[(entries[0].key >> shift) & digit_mask] == count) continue;
    uint32_t start = 0;
    for (uint32_t& slot : counts) {
      uint32_t next = start + slot;
      slot = start;
      start = next;
    }
    for (uint32_t i = 0; i < count; i++) spare[counts[(entries[i].key >> shift) & digit_mask]++] = entries[i];
    std::swap(entries, spare);
  }
  // Equal keys with a last letter belong to words longer than a key, which the letters
  // after the key put in order.
  for (uint32_t i = 0, j; i < count; i = j) {
    for (j = i + 1; j < count && entries[j].key == entries[i].key;) j++;
    if (j - i > 1 && (entries[i].key & 31) != 0) {
      std::sort(entries + i, entries + j, [blocks](const SortEntry& a, const SortEntry& b) {
        return strcmp(entry_word(blocks, a) + key_letters, entry_word(blocks, b) + key_letters) < 0;
      });
    }
  }
  return entries;
}

// Sorts the stored words and packs them into new blocks exactly as a sorted file of the
// same words would be packed; returns 0, or -1 after showing why not, the Dictionary then
// holding the sorted words that were packed before the failure.
int sort_dictionary() {
  uint32_t count = dict_word_count();
  // The entries and as many again of room for the sort, in one allocation.
  auto* entries = static_cast<SortEntry*>(malloc(sizeof(SortEntry) * count * 2));
  if (entries == nullptr) {
    // Words out of order would mislead the lookup: none are better.
    free_blocks(&dictionary);
    show_message("Malloc() failed !!");
    return -1;
  }
  uint32_t n = 0;
  for (int b = 0; b < dictionary.block_count; b++) {
    const char* text = dictionary.blocks[b].text;
    uint32_t offset = 0;
    for (int w = 0; w < dictionary.blocks[b].word_count; w++) {
      entries[n] = sort_entry(text, offset, static_cast<uint32_t>(b) << 16 | offset);
      offset += entries[n++].length + 1;
    }
  }
  Dictionary unsorted = dictionary;
  const SortEntry* sorted = sort_entries(entries, entries + count, count, unsorted.blocks);
  dictionary = {nullptr, 0};
  Packer packer = {nullptr, 0, nullptr, false};
  int result = begin_block(&packer);
  for (uint32_t i = 0; i < count && result == 0; i++) {
    // The words are upper case already, and now in order: a copy is all they need.
    char* place = place_word(&packer, sorted[i].length);
    if (place == nullptr) {
      result = -1;
    } else {
      memcpy(place, entry_word(unsorted.blocks, sorted[i]), sorted[i].length + 1);
      count_word(&packer, sorted[i].length);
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
    show_message(path_message("Cannot read dictionary file [%s] !!", path).c_str());
    return -1;
  }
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
