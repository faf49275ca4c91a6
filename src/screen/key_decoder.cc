// The key decoder: ECMA-48 control sequences and the forms the common terminals send
// besides (the Linux console's function keys, SS3 with a modifier, rxvt's shifted keys, the
// X10 mouse), Alt as an Escape before a key, UTF-8 characters, and bracketed pastes.
#include "screen/key_decoder.h"

namespace {

constexpr char escape = '\x1b';
constexpr std::string_view paste_end = "\x1b[201~";

// Whether a key's byte at an index has come joined to the byte before it, has not come but
// still may, or will not come in time.
enum class Next { here, wait, none };

Next next_byte(const KeyInput& input, size_t index) {
  if (index < input.bytes.size()) {
    return input.arrivals[index] - input.arrivals[index - 1] <= input.escape_delay ? Next::here : Next::none;
  }
  return input.now - input.arrivals[index - 1] <= input.escape_delay ? Next::wait : Next::none;
}

// Nothing decided yet: the time after which the missing bytes no longer count.
DecodedKey waiting(const KeyInput& input) {
  DecodedKey decoded;
  decoded.deadline = input.arrivals[input.bytes.size() - 1] + input.escape_delay + 1;
  return decoded;
}

// A key of a kind that carries no text, made of the given number of bytes.
DecodedKey key_of(KeyKind kind, size_t used) {
  DecodedKey decoded;
  decoded.key.kind = kind;
  decoded.used = used;
  return decoded;
}

// A character of length bytes from an index on.
DecodedKey character_at(const KeyInput& input, size_t start, size_t length) {
  DecodedKey decoded = key_of(key_character, length);
  decoded.key.length = static_cast<uint8_t>(length);
  for (size_t i = 0; i < length; i++) decoded.key.text[i] = input.bytes[start + i];
  return decoded;
}

bool in_range(char c, int low, int high) {
  auto byte = static_cast<unsigned char>(c);
  return byte >= low && byte <= high;
}

bool is_parameter(char c) { return in_range(c, 0x30, 0x3F); }
bool is_intermediate(char c) { return in_range(c, 0x20, 0x2F); }
bool is_final(char c) { return in_range(c, 0x40, 0x7E); }

// The character that starts at an index: one byte outside UTF-8 and for ASCII, else a whole
// valid UTF-8 character; a byte that starts none, or one cut short, is a key of its own.
DecodedKey decode_character(const KeyInput& input, size_t start) {
  auto lead = static_cast<unsigned char>(input.bytes[start]);
  if (!input.utf8 || lead < 0x80) return character_at(input, start, 1);
  // The bytes that follow a lead byte, and the narrower range of the first of them that
  // keeps out overlong forms, surrogates and code points past U+10FFFF.
  size_t following = 0;
  int low = 0x80;
  int high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    following = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    following = 2;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    following = 3;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return key_of(key_special, 1);
  }
  for (size_t i = 1; i <= following; i++) {
    Next next = next_byte(input, start + i);
    if (next == Next::wait) return waiting(input);
    if (next == Next::none || !in_range(input.bytes[start + i], low, high)) return key_of(key_special, 1);
    low = 0x80;
    high = 0xBF;
  }
  return character_at(input, start, following + 1);
}

// A control sequence, ESC [ at an index: the Linux console's ESC [ [ and one letter, the X10
// mouse's ESC [ M and three bytes of any value, else parameters, intermediates and a final
// byte, where rxvt's shifted keys end in $. A sequence broken off is one special key.
DecodedKey decode_csi(const KeyInput& input, size_t start) {
  size_t i = start + 2;
  Next next = next_byte(input, i);
  if (next == Next::here && input.bytes[i] == '[') {
    next = next_byte(input, i + 1);
    if (next == Next::wait) return waiting(input);
    return key_of(key_special, (next == Next::here && is_final(input.bytes[i + 1]) ? i + 2 : i + 1) - start);
  }
  size_t parameters = i;
  while (next == Next::here && is_parameter(input.bytes[i])) next = next_byte(input, ++i);
  size_t intermediates = i;
  while (next == Next::here && is_intermediate(input.bytes[i]) && input.bytes[i] != '$') {
    next = next_byte(input, ++i);
  }
  if (next == Next::wait) return waiting(input);
  if (next == Next::none || !(is_final(input.bytes[i]) || input.bytes[i] == '$')) {
    return key_of(key_special, i - start);
  }
  std::string_view parameter_text = input.bytes.substr(parameters, intermediates - parameters);
  bool plain = parameter_text.empty() && intermediates == i;
  char final_byte = input.bytes[i];
  size_t used = i + 1 - start;
  if (plain && final_byte == 'M') {
    for (size_t k = 1; k <= 3; k++) {
      next = next_byte(input, i + k);
      if (next == Next::wait) return waiting(input);
      if (next == Next::none) return key_of(key_report, i + k - start);
    }
    return key_of(key_report, used + 3);
  }
  bool sgr_mouse =
      !parameter_text.empty() && parameter_text[0] == '<' && (final_byte == 'M' || final_byte == 'm');
  bool urxvt_mouse = !parameter_text.empty() && final_byte == 'M';
  bool focus = plain && (final_byte == 'I' || final_byte == 'O');
  if (sgr_mouse || urxvt_mouse || focus) return key_of(key_report, used);
  if (final_byte == '~' && intermediates == i && parameter_text == "200")
    return key_of(key_paste_start, used);
  if (final_byte == '~' && intermediates == i && parameter_text == "201") return key_of(key_paste_end, used);
  return key_of(key_special, used);
}

// SS3, ESC O at an index, with parameters before its final byte (Konsole's modifiers).
DecodedKey decode_ss3(const KeyInput& input, size_t start) {
  size_t i = start + 2;
  Next next = next_byte(input, i);
  while (next == Next::here && is_parameter(input.bytes[i])) next = next_byte(input, ++i);
  if (next == Next::wait) return waiting(input);
  return key_of(key_special, (next == Next::here && is_final(input.bytes[i]) ? i + 1 : i) - start);
}

// A key that begins with Escape: a sequence, Alt with a sequence (ESC ESC [ or ESC ESC O),
// Alt with a character, or a lone Escape.
DecodedKey decode_escape(const KeyInput& input) {
  Next next = next_byte(input, 1);
  if (next == Next::wait) return waiting(input);
  if (next == Next::none) return key_of(key_special, 1);
  char second = input.bytes[1];
  if (second == '[') return decode_csi(input, 0);
  if (second == 'O') return decode_ss3(input, 0);
  if (second == escape) {
    next = next_byte(input, 2);
    if (next == Next::wait) return waiting(input);
    if (next == Next::here && (input.bytes[2] == '[' || input.bytes[2] == 'O')) {
      DecodedKey inner = input.bytes[2] == '[' ? decode_csi(input, 1) : decode_ss3(input, 1);
      if (inner.used == 0) return inner;
      if (inner.key.kind == key_special) return key_of(key_special, inner.used + 1);
    }
    // A lone Escape; the second one begins the next key.
    return key_of(key_special, 1);
  }
  DecodedKey alt = decode_character(input, 1);
  if (alt.used == 0) return alt;
  return key_of(key_special, alt.used + 1);
}

// A key inside a bracketed paste: the paste's end, or a character of the text, an Escape
// that begins no end being a character too.
DecodedKey decode_pasted(const KeyInput& input) {
  if (input.bytes[0] == escape) {
    size_t i = 1;
    for (; i < paste_end.size(); i++) {
      Next next = next_byte(input, i);
      if (next == Next::wait) return waiting(input);
      if (next == Next::none || input.bytes[i] != paste_end[i]) break;
    }
    if (i == paste_end.size()) return key_of(key_paste_end, i);
  }
  DecodedKey decoded = decode_character(input, 0);
  decoded.key.pasted = true;
  return decoded;
}

}  // namespace

DecodedKey decode_key(const KeyInput& input) {
  if (input.bytes.empty()) return DecodedKey{};
  if (input.pasting) return decode_pasted(input);
  if (input.bytes[0] == escape) return decode_escape(input);
  return decode_character(input, 0);
}
