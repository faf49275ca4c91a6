// The plain lookup: a walk over the blocks, then over the chosen block's words.
#include "support/block_scan.h"

#include <cstring>

#include "tessary.h"

int16_t block_scan_lookup(const char* letters) {
  // An empty dictionary, or letters that sort before the first block, find nothing.
  if (dictionary.block_count == 0) return 0;
  size_t n = strlen(letters);
  if (strncmp(letters, dictionary.blocks[0].text, n) < 0) return 0;
  for (int b = 0; b < dictionary.block_count; b++) {
    const DictBlock& block = dictionary.blocks[b];
    // Only n characters are compared, so letters "ca" still fit a block whose last word is "cat":
    // strncmp gives 0, not more than 0.
    if (block.word_count == 0 || strncmp(letters, block.text, n) < 0 ||
        strncmp(letters, block.last_word, n) > 0)
      continue;
    int16_t result = 0;
    const char* word = block.text;
    // The words of a block lie one after another, each ending in a NUL; the scan stops once both
    // bits are set.
    for (int w = 0; w < block.word_count && result != 3; w++, word += strlen(word) + 1) {
      int compared = strncmp(letters, word, n);
      if (compared < 0) break;
      if (compared == 0) result |= strlen(word) == n ? 1 : 2;
    }
    return result;
  }
  return 0;
}
