// Loads any bytes as a dictionary file, with the length filter on and then off, and checks
// the stored blocks, the word count, a reload through dict_path and lookups of strings taken
// from the input against a plain model of the loading, sorting and lookup rules.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "scratch_files.h"
#include "tessary.h"
#include "words/dictionary.h"

namespace {

constexpr size_t block_bytes = 16384;
constexpr int end_of_text = 26;
constexpr size_t sampled_lines = 16;  // lines whose prefixes are looked up, spread over the file
constexpr size_t longest_prefix = 12;

// One block as the loader should pack it.
struct ModelBlock {
  std::vector<std::string> words;
  size_t used = 0;
};

// The file as text: carriage returns dropped, a byte 26 ends it.
std::string text_of(const uint8_t* data, size_t size) {
  std::string text;
  for (size_t i = 0; i < size && data[i] != end_of_text; i++) {
    if (data[i] != '\r') text += static_cast<char>(data[i]);
  }
  return text;
}

// The lines of the text without their newlines; a last line without one counts.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

bool is_letter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::string upper(std::string word) {
  for (char& c : word) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return word;
}

// The lines the loader takes, upper-cased, in ascending order: lines of letters within the
// length limits while the filter is on, of any length but 0 and those that fill the line
// buffer while it is off.
std::vector<std::string> accepted(const std::vector<std::string>& lines, bool filter) {
  std::vector<std::string> words;
  for (const std::string& line : lines) {
    if (line.empty() || line.size() > 254) continue;
    if (filter &&
        (line.size() < static_cast<size_t>(min_word_len) || line.size() > static_cast<size_t>(max_word_len)))
      continue;
    bool letters = true;
    for (unsigned char c : line) letters = letters && is_letter(c);
    if (letters) words.push_back(upper(line));
  }
  std::sort(words.begin(), words.end());
  return words;
}

// Splits the words into blocks: a file with any line begins the first block, and a word
// that would bring a block to block_bytes opens the next one.
std::vector<ModelBlock> pack(const std::vector<std::string>& lines, const std::vector<std::string>& words) {
  std::vector<ModelBlock> blocks;
  if (lines.empty()) return blocks;
  blocks.emplace_back();
  for (const std::string& word : words) {
    if (blocks.back().used + word.size() + 1 >= block_bytes) blocks.emplace_back();
    blocks.back().words.push_back(word);
    blocks.back().used += word.size() + 1;
  }
  return blocks;
}

// strncmp of the letters with a word over the letters' length, as -1, 0 or 1.
int compare(const std::string& letters, const std::string& word) {
  for (size_t i = 0; i < letters.size(); i++) {
    unsigned char a = static_cast<unsigned char>(letters[i]);
    unsigned char b = i < word.size() ? static_cast<unsigned char>(word[i]) : 0;
    if (a != b) return a < b ? -1 : 1;
  }
  return 0;
}

// The lookup's answer on the model: the first block whose first and last words bracket
// the letters is scanned until a word sorts after them or both flags are known.
int16_t model_lookup(const std::vector<ModelBlock>& blocks, const std::string& letters) {
  if (blocks.empty()) return 0;
  const std::string first = blocks[0].words.empty() ? std::string() : blocks[0].words[0];
  if (compare(letters, first) < 0) return 0;
  for (const ModelBlock& block : blocks) {
    if (block.words.empty() || compare(letters, block.words.front()) < 0 ||
        compare(letters, block.words.back()) > 0) {
      continue;
    }
    int16_t result = 0;
    for (const std::string& word : block.words) {
      int compared = compare(letters, word);
      if (compared == 0) result |= word.size() == letters.size() ? lookup_word : lookup_prefix;
      if (compared < 0 || result == (lookup_word | lookup_prefix)) break;
    }
    return result;
  }
  return 0;
}

// Checks the Dictionary's blocks byte for byte against the model.
void check_blocks(const std::vector<ModelBlock>& blocks) {
  FUZZ_CHECK(dictionary.block_count == static_cast<int16_t>(blocks.size()));
  uint32_t total = 0;
  for (size_t b = 0; b < blocks.size(); b++) {
    const DictBlock& block = dictionary.blocks[b];
    const ModelBlock& model = blocks[b];
    FUZZ_CHECK(block.word_count == static_cast<int16_t>(model.words.size()));
    std::string packed;
    for (const std::string& word : model.words) {
      if (&word == &model.words.back()) FUZZ_CHECK(block.last_word == block.text + packed.size());
      packed += word;
      packed += '\0';
    }
    FUZZ_CHECK(memcmp(block.text, packed.data(), packed.size()) == 0);
    for (size_t i = packed.size(); i < block_bytes; i++) FUZZ_CHECK(block.text[i] == '\0');
    total += static_cast<uint32_t>(model.words.size());
  }
  FUZZ_CHECK(dict_word_count() == total);
}

// Strings to look up: prefixes of lines spread over the file, as typed and upper-cased,
// and the neighbourhood of every block's first and last words.
std::vector<std::string> probes(const std::vector<std::string>& lines,
                                const std::vector<ModelBlock>& blocks) {
  std::vector<std::string> out;
  size_t stride = lines.size() > sampled_lines ? lines.size() / sampled_lines : 1;
  for (size_t i = 0; i < lines.size(); i += stride) {
    std::string line = lines[i].substr(0, std::min(lines[i].find('\0'), longest_prefix));
    for (size_t n = 1; n <= line.size(); n++) {
      out.push_back(line.substr(0, n));
      out.push_back(upper(line.substr(0, n)));
    }
  }
  for (const ModelBlock& block : blocks) {
    if (block.words.empty()) continue;
    for (const std::string& word : {block.words.front(), block.words.back()}) {
      out.push_back(word);
      out.push_back(word + "A");
      out.push_back(word + "Z");
      out.push_back(word.substr(0, word.size() - 1));
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = scratch_path("words");
  write_scratch(path, data, size);

  std::vector<std::string> lines = lines_of(text_of(data, size));
  for (int16_t filter : {1, 0}) {
    length_filter = filter;
    // A file that opens is always read to its end.
    FUZZ_CHECK(load_dictionary(path.c_str()) == 0);
    FUZZ_CHECK(dict_path != nullptr && path == dict_path);
    std::vector<ModelBlock> blocks = pack(lines, accepted(lines, filter != 0));
    check_blocks(blocks);

    for (const std::string& letters : probes(lines, blocks)) {
      if (letters.empty()) continue;
      FUZZ_CHECK(dict_lookup(letters.c_str()) == model_lookup(blocks, letters));
    }

    // The word-length command reloads from the Dictionary's own copy of the path.
    FUZZ_CHECK(load_dictionary(dict_path) == 0);
    FUZZ_CHECK(dict_path != nullptr && path == dict_path);
    check_blocks(blocks);
  }
  length_filter = 1;

  // Each input leaves memory as it found it, so the fuzzer's leak check sees only real leaks.
  free_dictionary();
  free(dict_path);
  dict_path = nullptr;
  return 0;
}
