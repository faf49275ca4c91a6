// Saved games, written beside their target and renamed into place, read field by field.
#include "savegame/savegame.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "board/board.h"
#include "screen/messages.h"
#include "tessary.h"
#include "words/text_file.h"
#include "words/word_list.h"

namespace {

constexpr size_t line_buffer_size = 256;

// Follows symbolic links to the file a path finally names; returns the path unchanged
// when it names no link.
std::string resolve_links(const char* path) {
  std::string target = path;
  for (int hops = 0; hops < 40; hops++) {
    char link[4096];
    ssize_t length = readlink(target.c_str(), link, sizeof link - 1);
    if (length < 0) break;
    link[length] = '\0';
    if (link[0] == '/') {
      target = link;
    } else {
      size_t slash = target.rfind('/');
      target = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + link;
    }
  }
  return target;
}

// Names the new file of a save: a short name in the target's directory, so that a target
// whose own name is as long as the system allows can still be replaced.
std::string temporary_name(const std::string& target) {
  size_t slash = target.rfind('/');
  std::string directory = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  return directory + ".tessary-XXXXXX";
}

// Writes the game to an open file; returns 0, or -1 on a write error.
int write_game(FILE* file) {
  char line[line_buffer_size];
  snprintf(line, sizeof line, "%d %d\n", board_rows, board_cols);
  if (text_write(file, line) != 0) return -1;
  for (int r = 0; r < board_rows; r++) {
    for (int c = 0; c < board_cols; c++) {
      if (putc(board[r][c].letter, file) == EOF) return -1;
    }
  }
  if (text_write(file, "\n") != 0) return -1;
  for (WordNode* node = word_list; node != nullptr; node = node->next) {
    if (text_write(file, node->word) != 0) return -1;
    snprintf(line, sizeof line, "\t%d\n", list_contains(node->word, player_list));
    if (text_write(file, line) != 0) return -1;
  }
  return 0;
}

// Shows that the file at path cannot be written and returns -1.
int16_t refuse_write(const char* path) {
  show_message(quoted_message("Can't open file [%s] for writing !!\n", path).c_str());
  return -1;
}

// Writes the game over a file that is not a regular one (a device, a pipe) in place.
int16_t save_in_place(const char* path, const std::string& target) {
  FILE* file = fopen(target.c_str(), "wb");
  if (file == nullptr) return refuse_write(path);
  int written = write_game(file);
  if (text_close_write(file) != 0 || written != 0) return refuse_write(path);
  return 0;
}

// Writes the game to a new file beside target and renames it over target once complete,
// so a failed save leaves an earlier file whole. The new file gets the old one's
// permissions, or those a plain create would give.
int16_t save_by_rename(const char* path, const std::string& target, const struct stat* old) {
  std::string temporary = temporary_name(target);
  int fd = mkstemp(temporary.data());
  if (fd < 0) return refuse_write(path);
  mode_t mode;
  if (old != nullptr) {
    mode = old->st_mode & 07777;
  } else {
    mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  FILE* file = fdopen(fd, "wb");
  if (file == nullptr) {
    close(fd);
    unlink(temporary.c_str());
    return refuse_write(path);
  }
  bool failed = fchmod(fd, mode) != 0;
  failed = write_game(file) != 0 || failed;
  failed = text_close_write(file) != 0 || failed;
  if (failed || rename(temporary.c_str(), target.c_str()) != 0) {
    unlink(temporary.c_str());
    return refuse_write(path);
  }
  return 0;
}

// Reads the next line into buffer; returns its length, or -1 at the end of the file.
int read_line(TextReader* reader, char* buffer) { return text_read_line(reader, buffer, line_buffer_size); }

// Shows that the file at path is not a saved game and returns -1.
int16_t refuse_load(const char* path) {
  show_message(quoted_message("Not a saved game file [%s] !!", path).c_str());
  return -1;
}

}  // namespace

int16_t save_game_file(const char* path) {
  if (path == nullptr || path[0] == '\0') {
    show_message("No file !!");
    return -1;
  }
  std::string target = resolve_links(path);
  struct stat old;
  if (stat(target.c_str(), &old) == 0) {
    if (!S_ISREG(old.st_mode)) return save_in_place(path, target);
    return save_by_rename(path, target, &old);
  }
  // Only a file that does not exist yet is created; a loop of links or an unreadable
  // directory names no file to replace.
  if (errno != ENOENT) return refuse_write(path);
  return save_by_rename(path, target, nullptr);
}

int16_t load_game_file(const char* path) {
  if (path == nullptr || path[0] == '\0') {
    show_message("No file !!");
    return -1;
  }
  list_free(word_list);
  word_list = nullptr;
  list_free(player_list);
  player_list = nullptr;
  TextReader reader;
  if (text_open_read(&reader, path) != 0) {
    show_message(quoted_message("Can't open file [%s] for reading !!\n", path).c_str());
    return -1;
  }
  std::unique_ptr<TextReader, void (*)(TextReader*)> closer(&reader, text_close_read);
  char line[line_buffer_size];
  int rows = 0;
  int cols = 0;
  if (read_line(&reader, line) < 0 || sscanf(line, "%d %d", &rows, &cols) != 2) return refuse_load(path);
  // Only the first 16 characters of line 2 are ever used, so the copy need not be larger
  // than a line; the numbers of line 1 only have to cover the whole Board.
  long long wanted = static_cast<long long>(rows) * cols;
  if (rows <= 0 || cols <= 0 || wanted < board_cells) return refuse_load(path);
  if (read_line(&reader, line) < 0) return refuse_load(path);
  size_t letters_length = strcspn(line, "\n");
  if (letters_length < static_cast<size_t>(board_cells)) return refuse_load(path);
  char letters[line_buffer_size];
  strncpy(letters, line, sizeof letters);
  set_board_letters(letters, board_rows, board_cols);
  while (read_line(&reader, line) >= 0) {
    char* word = strtok(line, " \t");
    if (word == nullptr) continue;
    for (char* p = word; *p != '\0'; p++) *p = static_cast<char>(toupper(static_cast<unsigned char>(*p)));
    char* flag = strtok(nullptr, " \t\n");
    if (flag == nullptr) continue;
    word_list = list_insert(word, word_list);
    if (flag[0] == '1') player_list = list_insert(word, player_list);
  }
  game_in_progress = 1;
  return 0;
}
