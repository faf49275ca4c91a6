// The nine game commands of the menu. Each returns 0, or -1 where noted; the command loop
// ignores the result, since every refusal has already been shown on the message line.
#ifndef TESSARY_SHELL_COMMANDS_H
#define TESSARY_SHELL_COMMANDS_H

#include <cstdint>
#include <string>

// Returns a file name typed at S, L or D as a shell would read its tilde: "~" alone or at the
// head of "~/..." stands for HOME. With HOME unset or empty, and for "~user", the name is
// returned as typed.
std::string expand_home(const char* name);

// C: ends any game, empties both lists, the Board and the counters.
int16_t cancel_command();

// S: asks for a file name and saves the game in progress.
int16_t save_command();

// L: asks for a file name and loads a saved game, unless a game is in progress.
int16_t load_command();

// R: plays on the game in progress.
int16_t resume_command();

// P: starts and plays a new game on preset or random letters; -1 when none was started.
int16_t play_command();

// M: asks for 16 letters and starts and plays a game on them; -1 when they were refused.
int16_t matrix_command();

// G: after a Y, shows every word of the game and ends it; -1 when refused or declined.
int16_t give_up_command();

// D: asks for a file name and loads it as the dictionary.
int16_t dictionary_command();

// W: asks for new word-length limits and reloads the dictionary; -1 on any refusal.
int16_t word_lengths_command();

#endif
