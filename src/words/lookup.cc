// Lookups in the Dictionary's blocks. Every block is in ascending order and each block's words
// sort above the previous block's, so a search halves the blocks, then the bytes of one
// block: a byte in the middle of the words leads back to the start of its word.
#include <cstring>

#include "tessary.h"
#include "words/dictionary.h"

namespace {

// Below this many bytes a block's words are read in turn: with the benchmark's boards the
// finder then takes about a tenth less time.
constexpr long linear_search_bytes = 128;

// Compares the n letters with the start of a stored word, as strncmp does.
int compare_start(const char* letters, size_t n, const char* word) { return strncmp(letters, word, n); }

// Returns just past the zero byte of a block's last word.
const char* block_end(const DictBlock& block) { return block.last_word + strlen(block.last_word) + 1; }

// Returns the first block from low up to (not including) high whose last word is past,
// by a test that holds for no word before one it holds for; high when there is none.
template <typename Past>
int first_block_past(int low, int high, Past past) {
  while (low < high) {
    int middle = low + (high - low) / 2;
    if (past(dictionary.blocks[middle].last_word)) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return low;
}

// Returns the first word from low on, before end, that is past by the same kind of test;
// end when there is none.
template <typename Past>
const char* first_word_past(const char* low, const char* end, Past past) {
  const char* high = end;
  while (high - low > linear_search_bytes) {
    const char* word = low + (high - low) / 2;
    while (word > low && word[-1] != '\0') word--;
    if (past(word)) {
      high = word;
    } else {
      low = word + strlen(word) + 1;
    }
  }
  // A few words are read faster one after another than halved.
  while (low < high && !past(low)) low += strlen(low) + 1;
  return low;
}

// Scans the words from word on, before end, for the n letters as a whole word and as the
// start of a longer one; returns lookup_word and/or lookup_prefix. The scan ends at the
// first word that sorts after the letters, and once a longer word is seen: the whole word
// sorts before every longer word it begins, so it cannot come later.
int16_t scan_block(const char* word, const char* end, const char* letters, size_t n) {
  int16_t result = 0;
  while (word < end) {
    int compared = compare_start(letters, n, word);
    if (compared < 0) break;
    size_t length = strlen(word);
    if (compared == 0) result |= (length == n) ? lookup_word : lookup_prefix;
    if (result & lookup_prefix) break;
    word += length + 1;
  }
  return result;
}

// The place of the first word of the range that is past by the test, or the range's end.
void first_place_past(const DictRange* range, DictRange* place, auto past) {
  int block = first_block_past(range->first_block, range->end_block, past);
  const char* from = block == range->first_block ? range->first : dictionary.blocks[block].text;
  const char* to = block == range->end_block ? range->end : block_end(dictionary.blocks[block]);
  place->first_block = static_cast<int16_t>(block);
  place->first = first_word_past(from, to, past);
}

}  // namespace

int16_t dict_lookup(const char* letters) {
  if (dictionary.block_count == 0) return 0;
  size_t n = strlen(letters);
  // The first word that does not sort before the letters decides: only its block is read.
  auto not_below = [&](const char* word) { return compare_start(letters, n, word) <= 0; };
  int chosen = first_block_past(0, dictionary.block_count, not_below);
  if (chosen == dictionary.block_count) return 0;
  const DictBlock& block = dictionary.blocks[chosen];
  if (block.word_count == 0 || compare_start(letters, n, block.text) < 0) return 0;
  const char* end = block_end(block);
  return scan_block(first_word_past(block.text, end, not_below), end, letters, n);
}

void dict_range_all(DictRange* range) {
  int last = dictionary.block_count - 1;
  if (last < 0 || dictionary.blocks[last].word_count == 0) {
    // No word: an empty range at the start of nothing.
    *range = {0, 0, nullptr, nullptr};
    return;
  }
  *range = {0, static_cast<int16_t>(last), dictionary.blocks[0].text, block_end(dictionary.blocks[last])};
}

bool dict_range_empty(const DictRange* range) {
  return range->first_block == range->end_block && range->first == range->end;
}

int16_t dict_range_narrow(const DictRange* range, size_t length, char letter, DictRange* child) {
  auto wanted = static_cast<unsigned char>(letter);
  // The range's words share their first length letters, so the next byte alone orders them;
  // a word that ends there has a zero byte, which sorts first.
  auto next_byte = [length](const char* word) { return static_cast<unsigned char>(word[length]); };
  child->end_block = range->end_block;
  child->end = range->end;
  if (dict_range_empty(range)) {
    *child = *range;
    return 0;
  }
  first_place_past(range, child, [&](const char* word) { return next_byte(word) >= wanted; });
  if (dict_range_empty(child) || next_byte(child->first) != wanted) {
    child->end_block = child->first_block;
    child->end = child->first;
    return 0;
  }
  DictRange after = *child;
  first_place_past(child, &after, [&](const char* word) { return next_byte(word) > wanted; });
  child->end_block = after.first_block;
  child->end = after.first;
  // The whole word sorts first among the words it begins.
  return child->first[length + 1] == '\0' ? lookup_word : 0;
}
