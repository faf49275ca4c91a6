// Dictionary storage: words packed end to end, upper-cased and in ascending order, in blocks
// of dict_block_size zero-filled bytes, each block remembering its last word for the lookup.
#include "words/dictionary.h"

#include <algorithm>
#include <bit>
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

// Where a stored word lies, for the sort.
struct WordPlace {
  uint32_t at;      // the block number times 65536, plus the word's offset in its text
  uint32_t length;  // the word's letters
};

// Letters that letters_key reads: five bits each, A as 1 and Z as 26, 0 past the end. The
// five low bits of an upper-case letter's code are that number.
constexpr int key_letters = 12;

// Eight bytes of a word as one number, the first byte lowest, with the bytes from the
// first zero byte on cleared; sets length to the letters before that zero byte (8: none).
uint64_t eight_letters(const char* bytes, uint32_t* length) {
  uint64_t v;
  memcpy(&v, bytes, sizeof v);
  // The lowest bit set marks the first zero byte: it is bit 7 of that byte.
  uint64_t zero = (v - 0x0101010101010101) & ~v & 0x8080808080808080;
  uint64_t first_zero = zero & (0 - zero);
  *length = first_zero == 0 ? 8 : static_cast<uint32_t>(std::countr_zero(first_zero)) / 8;
  return first_zero == 0 ? v : v & (first_zero - 1);
}

// Packs the five low bits of each of the eight bytes of v into 40 bits, the lowest byte
// highest.
uint64_t pack_five_bits(uint64_t v) {
  v &= 0x1f1f1f1f1f1f1f1f;
  // Pairs of bytes, then pairs of pairs, then the two halves: each time the earlier part,
  // lower in v, moves above the later one.
  v = (v & 0x00ff00ff00ff00ff) << 5 | ((v >> 8) & 0x00ff00ff00ff00ff);
  v = (v & 0x0000ffff0000ffff) << 10 | ((v >> 16) & 0x0000ffff0000ffff);
  return (v & 0xffffffff) << 20 | v >> 32;
}

// Returns the first key_letters letters of the stored word of length letters at offset in a
// block's text as a number in the top 60 of 64 bits, so that words that differ there
// compare as their numbers do.
uint64_t letters_key(const char* text, uint32_t offset, uint32_t length) {
  const char* word = text + offset;
  uint64_t key = 0;
  if (std::endian::native == std::endian::little && offset + 16 <= dict_block_size) {
    // Sixteen bytes can be read within the text: eight at a time, with masks rather than
    // branches on where the word ends, which a shuffled file makes unpredictable.
    uint32_t ignored = 0;
    uint64_t first = eight_letters(word, &ignored);
    uint64_t second = eight_letters(word + 8, &ignored);
    uint64_t beyond_eight = 0 - static_cast<uint64_t>(length > 8);
    key = pack_five_bits(first) << 20 | ((pack_five_bits(second) >> 20) & beyond_eight);
  } else {
    uint32_t taken = std::min<uint32_t>(length, key_letters);
    for (uint32_t i = 0; i < taken; i++) key = key << 5 | (static_cast<uint64_t>(word[i]) & 31);
    key <<= 5 * (key_letters - taken);
  }
  return key << 4;
}

// Returns the text of a word, in the given blocks.
const char* place_text(const DictBlock* blocks, WordPlace place) {
  return blocks[place.at >> 16].text + (place.at & 0xffff);
}

// Sorts values by their bits from low_bits up, least significant digit first, using spare
// as room for count more values; returns the one of the two arrays that holds them sorted.
// Sorting numbers by their digits rather than comparing words keeps the sort free of
// unpredictable branches, which on a shuffled file cost more than the rest of the work.
uint64_t* sort_values(uint64_t* values, uint64_t* spare, uint32_t count, int low_bits) {
  constexpr int digit_bits = 12;
  constexpr uint32_t digit_mask = (1u << digit_bits) - 1;
  constexpr int most_digits = (64 + digit_bits - 1) / digit_bits;
  int digits = (64 - low_bits + digit_bits - 1) / digit_bits;
  // Every digit's counts in one reading of the values.
  static uint32_t counts[most_digits][digit_mask + 1];
  memset(counts, 0, sizeof counts[0] * static_cast<size_t>(digits));
  for (uint32_t i = 0; i < count; i++) {
    for (int d = 0; d < digits; d++) counts[d][(values[i] >> (low_bits + d * digit_bits)) & digit_mask]++;
  }
  for (int d = 0; d < digits; d++) {
    int shift = low_bits + d * digit_bits;
    uint32_t* digit_counts = counts[d];
    // A digit that every value shares leaves the order as it is: words shorter than a key
    // share their last digits.
    if (digit_counts[(values[0] >> shift) & digit_mask] == count) continue;
    uint32_t start = 0;
    for (uint32_t slot = 0; slot <= digit_mask; slot++) {
      uint32_t next = start + digit_counts[slot];
      digit_counts[slot] = start;
      start = next;
    }
    for (uint32_t i = 0; i < count; i++) spare[digit_counts[(values[i] >> shift) & digit_mask]++] = values[i];
    std::swap(values, spare);
  }
  return values;
}

// Sorts the stored words and packs them into new blocks exactly as a sorted file of the
// same words would be packed; returns 0, or -1 after showing why not, the Dictionary then
// holding the sorted words that were packed before the failure.
int sort_dictionary() {
  uint32_t count = dict_word_count();
  // Each word gets a value: its first letters above, its number in reading order below. The
  // values, as many again of room for their sort, and the words' places, in one allocation.
  auto* values = static_cast<uint64_t*>(malloc((2 * sizeof(uint64_t) + sizeof(WordPlace)) * count));
  if (values == nullptr) {
    // Words out of order would mislead the lookup: none are better.
    free_blocks(&dictionary);
    show_message("Malloc() failed !!");
    return -1;
  }
  auto* places = reinterpret_cast<WordPlace*>(values + 2 * count);
  int number_bits = std::bit_width(count);
  uint64_t number_mask = (uint64_t{1} << number_bits) - 1;
  uint32_t n = 0;
  for (int b = 0; b < dictionary.block_count; b++) {
    const char* text = dictionary.blocks[b].text;
    // First where each word lies, from the zero bytes found eight bytes at a time; then the
    // keys, each word on its own rather than waiting for the length of the one before.
    uint32_t first = n;
    int left = dictionary.blocks[b].word_count;
    uint32_t start = 0;
    for (uint32_t chunk = 0; left > 0; chunk += 8) {
      uint64_t bytes;
      memcpy(&bytes, text + chunk, sizeof bytes);
      // A zero byte shows as its top bit; letters are below 128 and never borrow into one.
      uint64_t zeros = (bytes - 0x0101010101010101) & ~bytes & 0x8080808080808080;
      for (; zeros != 0 && left > 0; zeros &= zeros - 1, left--, n++) {
        uint32_t end = chunk + static_cast<uint32_t>(std::countr_zero(zeros)) / 8;
        places[n] = {static_cast<uint32_t>(b) << 16 | start, end - start};
        start = end + 1;
      }
    }
    for (uint32_t m = first; m < n; m++) {
      values[m] = (letters_key(text, places[m].at & 0xffff, places[m].length) & ~number_mask) | m;
    }
  }
  Dictionary unsorted = dictionary;
  const DictBlock* blocks = unsorted.blocks;
  uint64_t* sorted = sort_values(values, values + count, count, number_bits);
  // Words whose values agree above the number agree on their first letters; the rest of
  // their letters puts them in order.
  for (uint32_t i = 0, j; i < count; i = j) {
    for (j = i + 1; j < count && (sorted[j] & ~number_mask) == (sorted[i] & ~number_mask);) j++;
    if (j - i > 1) {
      std::sort(sorted + i, sorted + j, [&](uint64_t x, uint64_t y) {
        return strcmp(place_text(blocks, places[x & number_mask]),
                      place_text(blocks, places[y & number_mask])) < 0;
      });
    }
  }
  // The places in sorted order, gathered first into the half of the values no longer
  // needed, so that packing reads them in turn rather than waiting on each.
  auto* in_order = reinterpret_cast<WordPlace*>(sorted == values ? values + count : values);
  for (uint32_t i = 0; i < count; i++) in_order[i] = places[sorted[i] & number_mask];
  dictionary = {nullptr, 0};
  Packer packer = {nullptr, 0, nullptr, false};
  int result = begin_block(&packer);
  for (uint32_t i = 0; i < count && result == 0; i++) {
    // The words are upper case already, and now in order: a copy is all they need.
    WordPlace word = in_order[i];
    char* place = place_word(&packer, word.length);
    if (place == nullptr) {
      result = -1;
    } else {
      memcpy(place, place_text(blocks, word), word.length + 1);
      count_word(&packer, word.length);
    }
  }
  free(values);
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
