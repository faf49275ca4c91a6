// What counts as a letter: the 52 ASCII letters, in words, dictionaries and matrices alike.
#ifndef TESSARY_WORDS_ASCII_H
#define TESSARY_WORDS_ASCII_H

// Returns whether a byte is one of the 52 ASCII letters, the only characters a word holds.
// Setting bit 5 maps "A"-"Z" onto "a"-"z" and no other byte into that range.
inline bool is_ascii_letter(unsigned char c) { return static_cast<unsigned char>((c | 0x20) - 'a') < 26; }

// Returns a byte upper-cased when it is one of "a"-"z", else as it is.
inline char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

#endif
