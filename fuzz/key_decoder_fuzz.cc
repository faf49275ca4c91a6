// Decodes any bytes, each with any gap before it, and checks what must hold of every input:
// each key takes at least one byte and no more than are there, a character is one byte or a
// whole valid UTF-8 character, a key undecided now names a later time, and the keys come out
// the same whether the bytes are decoded as each arrives or all at once afterwards.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "scratch_files.h"
#include "screen/key_decoder.h"

namespace {

// The bytes of a keyboard and the time each came.
struct Typing {
  std::string bytes;
  std::vector<int64_t> arrivals;
  int escape_delay = 0;
  bool utf8 = false;
};

// Whether bytes form one valid UTF-8 character.
bool is_utf8_character(const char* text, size_t length) {
  auto lead = static_cast<unsigned char>(text[0]);
  size_t expected = lead < 0x80   ? 1
                    : lead < 0xC2 ? 0
                    : lead < 0xE0 ? 2
                    : lead < 0xF0 ? 3
                    : lead < 0xF5 ? 4
                                  : 0;
  if (expected != length) return false;
  uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t i = 1; i < length; i++) {
    auto c = static_cast<unsigned char>(text[i]);
    if ((c & 0xC0) != 0x80) return false;
    code = (code << 6) | (c & 0x3F);
  }
  const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  return code >= smallest[length] && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
}

// A key as a comparable text.
std::string describe(const Key& key) {
  std::string text(1, static_cast<char>('0' + key.kind));
  text += key.pasted ? 'p' : '-';
  return text + std::string(key.text, key.length) + '|';
}

// Decodes the first size bytes as far as the time now decides, from where the keys so far
// ended; checks each key and returns whether the rest waits for a later time.
bool decode_from(const Typing& typing, size_t size, int64_t now, size_t* used, bool* pasting,
                 std::string* keys) {
  while (*used < size) {
    KeyInput input{std::string_view(typing.bytes).substr(*used, size - *used),
                   typing.arrivals.data() + *used,
                   now,
                   typing.escape_delay,
                   typing.utf8,
                   *pasting};
    DecodedKey decoded = decode_key(input);
    if (decoded.used == 0) {
      FUZZ_CHECK(decoded.deadline > now);
      return true;
    }
    FUZZ_CHECK(decoded.used <= size - *used);
    const Key& key = decoded.key;
    if (key.kind == key_character) {
      FUZZ_CHECK(key.length >= 1 && key.length <= 4 && key.length == decoded.used);
      FUZZ_CHECK(std::string(key.text, key.length) == typing.bytes.substr(*used, key.length));
      if (typing.utf8) FUZZ_CHECK(is_utf8_character(key.text, key.length));
      if (!typing.utf8) FUZZ_CHECK(key.length == 1);
    }
    FUZZ_CHECK(key.pasted == (*pasting && key.kind != key_paste_end));
    if (key.kind == key_paste_start) *pasting = true;
    if (key.kind == key_paste_end) *pasting = false;
    *keys += describe(key);
    *used += decoded.used;
  }
  return false;
}

}  // namespace

// The first byte chooses UTF-8 (its low bit) and the Escape wait (the rest, in milliseconds);
// then each pair of bytes is the gap before a byte, in milliseconds, and the byte.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  Typing typing;
  typing.utf8 = (data[0] & 1) != 0;
  typing.escape_delay = data[0] >> 1;
  int64_t time = 0;
  for (size_t i = 1; i + 1 < size; i += 2) {
    time += data[i];
    typing.arrivals.push_back(time);
    typing.bytes += static_cast<char>(data[i + 1]);
  }
  const int64_t later = time + typing.escape_delay + 1;

  // As a reader sees them: each byte decoded when it comes, the rest once its wait is over.
  size_t used = 0;
  bool pasting = false;
  std::string keys;
  for (size_t n = 1; n <= typing.bytes.size(); n++)
    decode_from(typing, n, typing.arrivals[n - 1], &used, &pasting, &keys);
  FUZZ_CHECK(!decode_from(typing, typing.bytes.size(), later, &used, &pasting, &keys));
  FUZZ_CHECK(used == typing.bytes.size());

  // All at once: the same keys.
  size_t used_whole = 0;
  bool pasting_whole = false;
  std::string keys_whole;
  FUZZ_CHECK(!decode_from(typing, typing.bytes.size(), later, &used_whole, &pasting_whole, &keys_whole));
  FUZZ_CHECK(keys_whole == keys);
  return 0;
}
