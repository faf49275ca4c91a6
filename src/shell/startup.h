// Start-up from the environment.
#ifndef TESSARY_SHELL_STARTUP_H
#define TESSARY_SHELL_STARTUP_H

#include <cstdint>
#include <string>

// The built-in matrices that TESSARYMATRIX selects by number.
constexpr int preset_count = 12;
extern const char* const preset_matrices[preset_count];

// Reads TESSARYDEBUG, TESSARYMATRIX, TESSARYMIN and TESSARYMAX into the settings; a value
// that cannot be read or is out of range leaves its default. Returns 0.
int16_t read_settings();

// Returns the path of a file given relative to the directory that holds the program at the
// absolute path program, without "." and ".." steps.
std::string path_from_program(const char* program, const char* relative);

// Returns where the installed dictionary is for the game that is running: found from the
// directory that holds it, or the configured path when that cannot be read.
const char* installed_dictionary_path();

// Chooses the dictionary to load at start: TESSARYDICT when set, else "words" when the current
// directory has one, else the installed dictionary when it exists, else "words". Returns it.
const char* first_dictionary_path(const char* installed);

// Reads the settings, links the Board, opens the screen and loads the first dictionary
// (first_dictionary_path). Returns 0, or -1 when the dictionary did not load.
int16_t start_up();

#endif
