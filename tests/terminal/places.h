// Where things stand on the player's screen, as the terminal tests expect them. This is the
// tests' own table, never the game's geometry constants, so that a wrong constant in the
// game cannot hide by being used on both sides.
#ifndef TESSARY_TESTS_TERMINAL_PLACES_H
#define TESSARY_TESTS_TERMINAL_PLACES_H

namespace place {

// The top window: the title in the frame, the command prompt, the message and debug lines.
constexpr int title_row = 0;
constexpr int title_column = 34;
constexpr int command_row = 1;  // the command prompt, where keys are read with the menu off...
constexpr int command_prompt_column = 2;
constexpr int command_key_column = 26;  // ...and the cell the cursor waits in, after it
constexpr int message_row = 2;
constexpr int debug_row = 3;
constexpr int line_column = 2;  // both lines run from column 2...
constexpr int line_width = 76;  // ...to column 77

// The Board window: the letters on the left, the status panel on the right.
constexpr int board_top = 5;
constexpr int letter_row = 7;     // the first row of letters, then every other row
constexpr int letter_column = 8;  // the first column of letters, then every fourth
constexpr int limits_row = 6;
constexpr int words_row = 7;
constexpr int found_row = 8;            // Found and Left
constexpr int panel_column = 34;        // Min, Words and Found
constexpr int panel_right_column = 48;  // Max and Left
constexpr int entry_row = 13;           // "Enter word: " and the field after it
constexpr int entry_label_column = 34;
constexpr int entry_column = 46;
constexpr int entry_width = 25;

// The word window, to the bottom of the screen.
constexpr int list_top = 16;
constexpr int first_word_row = 17;

// The pop-up menu, and where the cursor waits in it.
constexpr int menu_top = 3;
constexpr int menu_left = 5;
constexpr int menu_height = 18;
constexpr int menu_width = 70;
constexpr int menu_key_row = 19;
constexpr int menu_key_column = 42;

}  // namespace place

#endif
