// Letter sources for a new matrix.
#include "board/letters.h"

#include <cstring>
#include <ctime>

#include "board/board.h"
#include "tessary.h"
#include "words/ascii.h"

namespace lcg {

namespace {
uint32_t state = 1;
}  // namespace

void srand(uint16_t seed) { state = seed; }

int rand() {
  state = state * 22695477u + 1u;
  return static_cast<int>((state >> 16) & 0x7FFF);
}

}  // namespace lcg

namespace {

bool random_seeded = false;  // the first random letter seeds from the clock, unless seeded before

// Upper-cases the ASCII letters of the first n characters, leaving every other byte as it is.
void upper_case(char* text, int n) {
  for (int i = 0; i < n; i++) {
    text[i] = ascii_upper(text[i]);
  }
}

}  // namespace

int16_t is_vowel(char c) { return (c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U') ? 1 : 0; }

void seed_random_letters(uint16_t seed) {
  lcg::srand(seed);
  random_seeded = true;
}

char random_letter() {
  if (!random_seeded) seed_random_letters(static_cast<uint16_t>(time(nullptr) & 0xFFFF));
  int mode = (lcg::rand() >> 12) & 3;  // 1: vowels only, 2: consonants only, else any
  for (;;) {
    int v = lcg::rand();
    int s = lcg::rand() % 16;
    int candidate = (v >> s) & 0x7F;
    if (!is_ascii_letter(static_cast<unsigned char>(candidate))) continue;
    char letter = ascii_upper(static_cast<char>(candidate));
    if (mode == 1 && is_vowel(letter) == 0) continue;
    if (mode == 2 && is_vowel(letter) != 0) continue;
    return letter;
  }
}

int16_t fill_board(const char* letters, int rows, int cols) {
  // Every caller asks for the whole Board, so the working copy never needs more than 16.
  int n = rows * cols;
  if (n > board_cells) n = board_cells;
  char copy[board_cells];
  if (letters != nullptr) {
    if (strnlen(letters, n) < static_cast<size_t>(n)) return -1;
    for (const char* p = letters; *p != '\0'; p++) {
      if (!is_ascii_letter(static_cast<unsigned char>(*p))) return -1;
    }
    memcpy(copy, letters, n);
    upper_case(copy, n);
  } else if (preset_matrix != nullptr) {
    memcpy(copy, preset_matrix, n);
    upper_case(copy, n);
  } else {
    for (int i = 0; i < n; i++) copy[i] = random_letter();
  }
  set_board_letters(copy, rows, cols);
  return 0;
}
