// Start-up from the environment.
#ifndef TESSARY_SHELL_STARTUP_H
#define TESSARY_SHELL_STARTUP_H

#include <cstdint>

// The built-in matrices that TESSARYMATRIX selects by number.
constexpr int preset_count = 12;
extern const char* const preset_matrices[preset_count];

// Reads TESSARYDEBUG, TESSARYMATRIX, TESSARYMIN and TESSARYMAX into the settings; a value
// that cannot be read or is out of range leaves its default. Returns 0.
int16_t read_settings();

// Chooses the dictionary to load at start: TESSARYDICT when set, else "words" when the current
// directory has one, else the installed dictionary when it exists, else "words". Returns it.
const char* first_dictionary_path(const char* installed);

// Reads the settings, links the Board, opens the screen and loads the first dictionary
// (first_dictionary_path). Returns 0, or -1 when the dictionary did not load.
int16_t start_up();

#endif
