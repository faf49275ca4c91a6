// Saved games: refused where a plain write would be refused, written beside their target
// and renamed into place where that keeps everything the old file had, otherwise written
// over it in place; read field by field.
#include "savegame/savegame.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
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

// The counters of play are 16-bit, so a game may hold no more words than they can count.
constexpr int16_t max_game_words = INT16_MAX;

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

// Returns the directory that holds target, as a path that can be opened.
std::string directory_of(const std::string& target) {
  size_t slash = target.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : target.substr(0, slash);
}

// Names the new file of a save: a short name in the target's directory, so that a target
// whose own name is as long as the system allows can still be replaced.
std::string temporary_name(const std::string& target) {
  size_t slash = target.rfind('/');
  std::string directory = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  return directory + ".tessary-XXXXXX";
}

// Writes the game to an open file; returns 0, or -1 on a write error. Both lists are
// sorted, so one walk along player_list marks every found word.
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
  WordNode* found = player_list;
  for (WordNode* node = word_list; node != nullptr; node = node->next) {
    while (found != nullptr && strcmp(found->word, node->word) < 0) found = found->next;
    bool is_found = found != nullptr && strcmp(found->word, node->word) == 0;
    if (text_write(file, node->word) != 0) return -1;
    if (text_write(file, is_found ? "\t1\n" : "\t0\n") != 0) return -1;
  }
  return 0;
}

// Puts the whole file in memory first, so that every kind of target gets the same bytes
// and a file written in place can have its room reserved before anything is overwritten.
// Returns 0 and the bytes, or -1 when memory runs out.
int format_game(std::string* bytes) {
  char* buffer = nullptr;
  size_t size = 0;
  FILE* memory = open_memstream(&buffer, &size);
  if (memory == nullptr) return -1;
  int written = write_game(memory);
  int closed = fclose(memory);
  if (written == 0 && closed == 0) bytes->assign(buffer, size);
  free(buffer);
  return written == 0 && closed == 0 ? 0 : -1;
}

// Writes every byte to fd; returns 0, or -1 with errno telling why.
int write_all(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return -1;
    done += static_cast<size_t>(n);
  }
  return 0;
}

// Whether a failure came from lack of permission, which a save in place may get round,
// rather than from a full disk, a quota or a broken device, which it must not.
bool refused_permission(int error) { return error == EACCES || error == EPERM; }

// Makes a completed rename survive a crash by syncing the directory that holds it. A
// directory that cannot be opened or synced does not undo a save that has happened.
void sync_directory(const std::string& target) {
  int fd = open(directory_of(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Shows that the file at path cannot be written and returns -1.
int16_t refuse_write(const char* path) {
  show_message(quoted_message("Can't open file [%s] for writing !!\n", path).c_str());
  return -1;
}

// How a save beside the target ended.
enum class Replaced { done, failed, not_permitted };

// Writes the game to a new file beside target, syncs it and renames it over target, so
// that after any failure or crash the path holds either the earlier file or the new one,
// whole. The new file gets the earlier one's group and permissions, or those a plain create
// would give. Returns not_permitted, with nothing left behind, when the directory refuses
// the new file or the rename, or the earlier group cannot be given to it.
Replaced save_by_rename(const std::string& target, const struct stat* old, const std::string& bytes) {
  std::string temporary = temporary_name(target);
  int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return refused_permission(errno) ? Replaced::not_permitted : Replaced::failed;
  mode_t mode;
  if (old != nullptr) {
    mode = old->st_mode & 07777;
  } else {
    mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  Replaced outcome = Replaced::failed;
  struct stat made;
  bool group_kept = old == nullptr || (fstat(fd, &made) == 0 && made.st_gid == old->st_gid) ||
                    fchown(fd, static_cast<uid_t>(-1), old->st_gid) == 0;
  if (!group_kept) {
    outcome = Replaced::not_permitted;
  } else if (fchmod(fd, mode) == 0 && write_all(fd, bytes) == 0 && fsync(fd) == 0) {
    // The new contents are on the disk before they take the old file's place.
    int closed = close(fd);
    fd = -1;
    if (closed == 0) {
      if (rename(temporary.c_str(), target.c_str()) == 0) {
        sync_directory(target);
        return Replaced::done;
      }
      if (refused_permission(errno)) outcome = Replaced::not_permitted;
    }
  }
  if (fd >= 0) close(fd);
  unlink(temporary.c_str());
  return outcome;
}

// Writes the game over the regular file open for writing on fd: room for the new contents
// is reserved first where the file system can, then the new bytes go over the old ones,
// the file is cut to their length and synced; it is never emptied first. Returns 0, or -1.
int write_in_place(int fd, const std::string& bytes) {
  if (!bytes.empty() && fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes.size())) != 0) {
    // Only a lack of room is a reason to stop; a file system that cannot reserve is written.
    if (errno == ENOSPC || errno == EDQUOT || errno == EIO || errno == EFBIG) return -1;
  }
  if (write_all(fd, bytes) != 0) return -1;
  if (ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) return -1;
  return fsync(fd);
}

// Whether replacing the file would lose something a plain write keeps: the owner of
// another user's file, or the other names of a file with more than one.
bool must_keep_file(const struct stat& old) { return old.st_uid != geteuid() || old.st_nlink > 1; }

// Saves to a target that exists and is open for writing on fd, which this closes.
// Returns 0, or -1 after showing why.
int16_t save_over(const char* path, const std::string& target, int fd, const std::string& bytes) {
  struct stat old;
  if (fstat(fd, &old) != 0) {
    close(fd);
    return refuse_write(path);
  }
  int result = 0;
  if (!S_ISREG(old.st_mode)) {
    // A device or a pipe is written as it is, with nothing to cut or sync.
    result = write_all(fd, bytes);
  } else if (must_keep_file(old)) {
    result = write_in_place(fd, bytes);
  } else {
    Replaced replaced = save_by_rename(target, &old, bytes);
    if (replaced == Replaced::failed) result = -1;
    if (replaced == Replaced::not_permitted) result = write_in_place(fd, bytes);
  }
  if (close(fd) != 0) result = -1;
  return result == 0 ? 0 : refuse_write(path);
}

// Reads the next line into buffer; returns its length, or -1 at the end of the file.
int read_game_line(TextReader* reader, char* buffer) {
  return text_read_line(reader, buffer, line_buffer_size);
}

// Adds word to word_list unless it is held already, counting the distinct words in
// *held; returns 0, or -1 when a new word would be one more than the counters can count.
// The walk that finds the word's place also tells a new word from a held one, and the
// insert starts from that place (a tail of a sorted list is a sorted list), so a load
// walks the list once per line, as inserting alone would.
int add_game_word(const char* word, int16_t* held) {
  WordNode* before = nullptr;
  WordNode* at = word_list;
  while (at != nullptr && strcmp(at->word, word) < 0) {
    before = at;
    at = at->next;
  }
  if (at != nullptr && strcmp(at->word, word) == 0) return 0;
  if (*held == max_game_words) return -1;
  (*held)++;
  if (before == nullptr) {
    word_list = list_insert(word, word_list);
  } else {
    before->next = list_insert(word, before->next);
  }
  return 0;
}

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
  std::string bytes;
  if (format_game(&bytes) != 0) return refuse_write(path);
  // Opening without truncating and without waiting asks the system what a plain write
  // would be told: a file the player may not write, a pipe without a reader, a socket, a
  // directory or a loop of links is refused here and left untouched.
  int fd = open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) return refuse_write(path);
    return save_by_rename(target, nullptr, bytes) == Replaced::done ? 0 : refuse_write(path);
  }
  // A pipe with a reader takes a large game only in several writes, each of which waits.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return save_over(path, target, fd, bytes);
}

int16_t load_game_file(const char* path) {
  if (path == nullptr || path[0] == '\0') {
    show_message("No file !!");
    return -1;
  }
  free_game_lists();
  TextReader reader;
  if (text_open_read(&reader, path) != 0) {
    show_message(quoted_message("Can't open file [%s] for reading !!\n", path).c_str());
    return -1;
  }
  std::unique_ptr<TextReader, void (*)(TextReader*)> closer(&reader, text_close_read);
  char line[line_buffer_size];
  int rows = 0;
  int cols = 0;
  if (read_game_line(&reader, line) < 0 || sscanf(line, "%d %d", &rows, &cols) != 2) return refuse_load(path);
  // The Board takes the first 16 characters of line 2; the numbers of line 1 only have to
  // cover the whole Board.
  long long wanted = static_cast<long long>(rows) * cols;
  if (rows <= 0 || cols <= 0 || wanted < board_cells) return refuse_load(path);
  if (read_game_line(&reader, line) < 0) return refuse_load(path);
  size_t letters_length = strcspn(line, "\n");
  if (letters_length < static_cast<size_t>(board_cells)) return refuse_load(path);
  set_board_letters(line, board_rows, board_cols);
  int16_t words = 0;  // distinct words in word_list
  while (read_game_line(&reader, line) >= 0) {
    char* word = strtok(line, " \t");
    if (word == nullptr) continue;
    for (char* p = word; *p != '\0'; p++) *p = static_cast<char>(toupper(static_cast<unsigned char>(*p)));
    char* flag = strtok(nullptr, " \t\n");
    if (flag == nullptr) continue;
    // Reading stops at the first word the counters could not count.
    if (add_game_word(word, &words) != 0) {
      free_game_lists();
      return refuse_load(path);
    }
    if (flag[0] == '1') player_list = list_insert(word, player_list);
  }
  game_in_progress = 1;
  return 0;
}
