// Start-up in a fixed order: settings, Board, screen, dictionary.
#include "shell/startup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "board/board.h"
#include "screen/terminal.h"
#include "screen/windows.h"
#include "shell/build_info.h"
#include "tessary.h"
#include "words/dictionary.h"

const char* const preset_matrices[preset_count] = {
    "OJJYTRUCEGBRDGTO", "AEJYPRUCEGNMPETO", "KONRSVHXLOVDXSOP", "KUJQQVAEEAMTTEMA",
    "FURRLJAALDUNKDRH", "JVILEAABCHAAKNDL", "MIGIEROSAEBRDNSO", "IOUOCWGZAMATHOKU",
    "UBPUMGKDUNSSAIAI", "UWSYZUNNHGWAEOOC", "MAAKDEJFLOMNBEAR", "GLSTOAUEKERDDILO",
};

namespace {

// Reads a word length from a variable; returns 0 and stores it when the variable holds a
// number from the given minimum to 9.
int read_length_setting(const char* name, int minimum, int16_t* length) {
  const char* value = getenv(name);
  int n = 0;
  if (value == nullptr || sscanf(value, "%d", &n) != 1 || n < minimum || n > 9) return -1;
  *length = static_cast<int16_t>(n);
  return 0;
}

}  // namespace

int16_t read_settings() {
  const char* value = getenv("TESSARYDEBUG");
  debug_flags = 0;
  if (value != nullptr) {
    // Only the low 16 bits of the number count, as they would in the 16-bit setting.
    auto v = static_cast<int16_t>(strtol(value, nullptr, 10));
    if (v >= 0 && v <= 256) debug_flags = v;
  }
  value = getenv("TESSARYMATRIX");
  if (value != nullptr) {
    int n = 0;
    if (sscanf(value, "%d", &n) == 1) {
      if (n >= 0 && n < preset_count) preset_matrix = preset_matrices[n];
    } else if (strlen(value) == 16) {
      preset_matrix = value;  // the environment's text lives as long as the process
    }
  }
  read_length_setting("TESSARYMIN", 2, &min_word_len);
  read_length_setting("TESSARYMAX", min_word_len, &max_word_len);
  return 0;
}

std::string path_from_program(const char* program, const char* relative) {
  std::filesystem::path directory = std::filesystem::path(program).parent_path();
  return (directory / relative).lexically_normal().string();
}

const char* installed_dictionary_path() {
  static std::string path;
  if (!path.empty()) return path.c_str();
  // The kernel names the program file itself, whatever directory or link it was started by.
  std::string program(4096, '\0');
  ssize_t length = readlink("/proc/self/exe", program.data(), program.size());
  if (length > 0 && static_cast<size_t>(length) < program.size()) {
    program.resize(static_cast<size_t>(length));
    path = path_from_program(program.c_str(), dictionary_from_game);
  } else {
    path = fallback_dictionary;
  }
  return path.c_str();
}

const char* first_dictionary_path(const char* installed) {
  const char* path = getenv("TESSARYDICT");
  if (path != nullptr) return path;
  // A "words" of any kind (even one that cannot be read) is the player's choice, and the
  // message about it names the file they meant.
  struct stat entry;
  if (lstat("words", &entry) == 0 || stat(installed, &entry) != 0) return "words";
  return installed;
}

int16_t start_up() {
  read_settings();
  clear_board();
  link_neighbours();
  open_terminal();
  init_windows();
  return load_dictionary(first_dictionary_path(installed_dictionary_path())) < 0 ? -1 : 0;
}
