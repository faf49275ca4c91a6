// Turning the bytes of the keyboard into keys: characters, special keys, bracketed pastes,
// and the mouse and focus reports that are no keys at all. A pure function of the bytes and
// the times they arrived, whatever the terminal type says.
#ifndef TESSARY_SCREEN_KEY_DECODER_H
#define TESSARY_SCREEN_KEY_DECODER_H

#include <cstddef>
#include <cstdint>
#include <string_view>

// What a decoded key is.
enum KeyKind : uint8_t {
  key_character,    // one character: a whole UTF-8 character, or one byte (also a control)
  key_special,      // a cursor, editing or function key, an Alt key, a lone Escape, a stray byte
  key_report,       // a mouse or focus report: dropped wherever it arrives
  key_paste_start,  // the start of a bracketed paste: what follows is pasted text
  key_paste_end,    // its end
};

// One key from the keyboard.
struct Key {
  KeyKind kind = key_special;
  bool pasted = false;  // a character that came inside a bracketed paste
  uint8_t length = 0;   // the bytes of a character, 1 to 4
  char text[4] = {};
};

// The bytes not yet decoded and what decides where a key ends.
struct KeyInput {
  std::string_view bytes;   // the bytes read and not yet decoded
  const int64_t* arrivals;  // the time each byte arrived, in milliseconds
  int64_t now;              // the time now, in milliseconds
  int escape_delay;         // how long the rest of a key may take after its previous byte
  bool utf8;                // the keyboard sends UTF-8
  bool pasting;             // inside a bracketed paste
};

// The first key of the input: the key and the bytes it took, or, when its bytes may not all
// have come yet, no bytes taken and the time at which to decide without them.
struct DecodedKey {
  Key key;
  size_t used = 0;
  int64_t deadline = 0;
};

// Decodes the first key of the input. A byte joins the key of the bytes before it only when
// it came within escape_delay of the byte before it; a key is not decided while its next byte
// may still come in time.
DecodedKey decode_key(const KeyInput& input);

// Returns the byte of a key that is a one-byte character, or -1 for every other key.
inline int key_byte(const Key& key) {
  return key.kind == key_character && key.length == 1 ? static_cast<unsigned char>(key.text[0]) : -1;
}

#endif
