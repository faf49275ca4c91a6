// Saved games: the file is opened as a plain write opens it, so the system's own rules for
// links and shared directories decide what may be written; then it is written beside and
// renamed into place where that keeps everything the old file had, otherwise written over
// in place with the bytes it loses kept to put back; read field by field.
#include "savegame/savegame.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "board/board.h"
#include "screen/messages.h"
#include "screen/terminal.h"
#include "screen/utf8_width.h"
#include "tessary.h"
#include "words/text_file.h"
#include "words/word_list.h"

namespace {

constexpr size_t line_buffer_size = 256;

// The longest name a directory entry may have.
constexpr size_t longest_name = 255;

// What follows the target's name in the name of the file written beside it, before six
// random characters.
constexpr char temporary_suffix[] = ".tessary-save-";
constexpr size_t random_characters = 6;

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

// Writes size bytes to fd from where it stands; returns 0, or -1 with errno telling why.
int write_all(int fd, const char* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) {
      errno = ENOSPC;
      return -1;
    }
    done += static_cast<size_t>(n);
  }
  return 0;
}

// Writes size bytes at the start of the regular file open on fd; returns 0, or -1.
int write_from_start(int fd, const char* data, size_t size) {
  if (lseek(fd, 0, SEEK_SET) != 0) return -1;
  return write_all(fd, data, size);
}

// Whether a failure came from lack of permission or from where the file stands (a file
// mounted on its own, a directory on another device), which a save in place may get
// round, rather than from a full disk, a quota or a broken device, which it must not.
bool refused_permission(int error) {
  return error == EACCES || error == EPERM || error == EBUSY || error == EXDEV;
}

// Shows that the file at path cannot be written and returns -1.
int16_t refuse_write(const char* path) {
  show_message(quoted_message("Can't open file [%s] for writing !!\n", path).c_str());
  return -1;
}

// Where the file that the open of a save reached stands: its directory, open for naming
// files in it, and its name there.
struct Place {
  int directory = -1;
  std::string directory_path;
  std::string name;
};

// Finds the directory and name under which the file open on fd is reached now, from the
// path the system opened (not from the path typed, whose links the system has followed).
// Returns 0, or -1 when the file cannot be found by name again, which leaves only a save
// in place.
int find_place(int fd, const struct stat& file, Place* place) {
  char opened[4096];
  std::string link = "/proc/self/fd/" + std::to_string(fd);
  ssize_t length = readlink(link.c_str(), opened, sizeof opened - 1);
  if (length <= 0 || opened[0] != '/') return -1;
  opened[length] = '\0';
  std::string full = opened;
  size_t slash = full.rfind('/');
  place->directory_path = slash == 0 ? "/" : full.substr(0, slash);
  place->name = full.substr(slash + 1);
  place->directory = open(place->directory_path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (place->directory < 0) return -1;
  // The name must still lead to the very file open on fd, or a rename would replace another.
  struct stat named;
  if (place->name.empty() ||
      fstatat(place->directory, place->name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
      named.st_dev != file.st_dev || named.st_ino != file.st_ino) {
    close(place->directory);
    place->directory = -1;
    return -1;
  }
  return 0;
}

// Whether files put in the directory could not be removed again (it is append-only).
bool directory_keeps_names(const Place& place) {
  struct statx status;
  if (statx(place.directory, "", AT_EMPTY_PATH, STATX_BASIC_STATS, &status) != 0) return false;
  return (status.stx_attributes_mask & STATX_ATTR_APPEND) && (status.stx_attributes & STATX_ATTR_APPEND);
}

// Names the file written beside target: the target's name, cut so the whole stays within
// the longest name allowed (never inside a character), the suffix and random characters.
std::string temporary_name(const std::string& target) {
  size_t keep = longest_name - (sizeof temporary_suffix - 1) - random_characters;
  std::string name = target;
  if (name.size() > keep) {
    // The last character goes when the cut left it short.
    size_t start = last_character_start(name.data(), keep);
    if (start + utf8_character_length(static_cast<unsigned char>(name[start])) > keep) keep = start;
    name.resize(keep);
  }
  name += temporary_suffix;
  static const char characters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char random[random_characters];
  if (getrandom(random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
    // Without the system's randomness a clock is enough: a taken name is tried again.
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    unsigned long mixed =
        static_cast<unsigned long>(now.tv_nsec) ^ (static_cast<unsigned long>(getpid()) << 20);
    for (unsigned char& c : random) {
      c = static_cast<unsigned char>(mixed);
      mixed = mixed * 6364136223846793005UL + 1442695040888963407UL;
      mixed ^= mixed >> 29;
    }
  }
  for (unsigned char c : random) name += characters[c % (sizeof characters - 1)];
  return name;
}

// The extended attributes of a file (its ACL among them), name and value; returns 0, or -1
// when they cannot be read.
int read_attributes(int fd, std::vector<std::pair<std::string, std::string>>* attributes) {
  ssize_t size = flistxattr(fd, nullptr, 0);
  if (size < 0) return errno == ENOTSUP ? 0 : -1;
  std::string names(static_cast<size_t>(size), '\0');
  size = flistxattr(fd, names.data(), names.size());
  if (size < 0) return -1;
  names.resize(static_cast<size_t>(size));
  for (size_t at = 0; at < names.size(); at += strlen(names.c_str() + at) + 1) {
    const char* name = names.c_str() + at;
    ssize_t length = fgetxattr(fd, name, nullptr, 0);
    if (length < 0) return -1;
    std::string value(static_cast<size_t>(length), '\0');
    length = fgetxattr(fd, name, value.data(), value.size());
    if (length < 0) return -1;
    value.resize(static_cast<size_t>(length));
    attributes->emplace_back(name, value);
  }
  return 0;
}

// Gives the new file on fd the owner, group, permissions and extended attributes of the
// old file, and nothing else; returns 0, or -1 when one of them cannot be given.
int copy_attributes(int fd, int old_fd, const struct stat& old) {
  struct stat made;
  if (fstat(fd, &made) != 0) return -1;
  if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) && fchown(fd, old.st_uid, old.st_gid) != 0)
    return -1;
  if (fchmod(fd, old.st_mode & 07777) != 0) return -1;
  std::vector<std::pair<std::string, std::string>> wanted;
  std::vector<std::pair<std::string, std::string>> present;
  if (read_attributes(old_fd, &wanted) != 0 || read_attributes(fd, &present) != 0) return -1;
  // What the directory gave the new file (a default ACL) goes unless the old file had it.
  for (const auto& [name, value] : present) {
    bool kept = false;
    for (const auto& old_attribute : wanted) kept = kept || old_attribute.first == name;
    if (!kept && fremovexattr(fd, name.c_str()) != 0) return -1;
  }
  for (const auto& [name, value] : wanted) {
    bool same = false;
    for (const auto& made_attribute : present) same = same || made_attribute == std::make_pair(name, value);
    if (!same && fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0) return -1;
  }
  return 0;
}

// Makes a completed rename survive a crash by syncing the directory that holds it. A
// directory that cannot be opened or synced does not undo a save that has happened.
void sync_directory(const Place& place) {
  int fd = open(place.directory_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// How a save beside the target ended.
enum class Replaced { done, failed, not_permitted };

// The outcome of a failed step: not_permitted where a save in place may still succeed.
Replaced failed_with(int error) {
  return refused_permission(error) ? Replaced::not_permitted : Replaced::failed;
}

// Opens a new file in the directory as a plain create makes one (mode 0666 through the
// umask or the directory's default ACL): unnamed where the system allows, so a crash
// leaves nothing behind, else under a temporary name, stored in *named. Returns the
// descriptor, or -1.
int create_beside(const Place& place, std::string* named) {
  int fd = openat(place.directory, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd >= 0 || !(errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) return fd;
  for (int tries = 0; tries < 100; tries++) {
    std::string name = temporary_name(place.name);
    fd = openat(place.directory, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) *named = name;
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Gives the unnamed file on fd a temporary name in the directory; returns 0, or -1.
int name_unnamed(int fd, const Place& place, std::string* named) {
  std::string self = "/proc/self/fd/" + std::to_string(fd);
  for (int tries = 0; tries < 100; tries++) {
    std::string name = temporary_name(place.name);
    if (linkat(AT_FDCWD, self.c_str(), place.directory, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      *named = name;
      return 0;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// Writes the game to a new file beside the target, syncs it and renames it over the
// target, so that after any failure or crash the target holds either the old file or the
// new one, whole. An old file's owner, permissions and attributes go to the new file; a
// file just made by the save's own open is already as a plain create makes it. Returns
// not_permitted, with nothing left behind, when the directory refuses the new file or the
// rename, or an attribute cannot be copied.
Replaced save_by_rename(const Place& place, int old_fd, const struct stat& old, bool made_now,
                        const std::string& bytes) {
  std::string named;
  int fd = create_beside(place, &named);
  if (fd < 0) return failed_with(errno);
  Replaced outcome = Replaced::failed;
  if (!made_now && copy_attributes(fd, old_fd, old) != 0) {
    outcome = Replaced::not_permitted;
  } else if (write_all(fd, bytes.data(), bytes.size()) != 0 || fsync(fd) != 0) {
    outcome = Replaced::failed;
  } else if (named.empty() && name_unnamed(fd, place, &named) != 0) {
    // The new contents are on the disk before they get a name.
    outcome = failed_with(errno);
  } else if (renameat(place.directory, named.c_str(), place.directory, place.name.c_str()) != 0) {
    outcome = failed_with(errno);
  } else {
    named.clear();
    outcome = Replaced::done;
  }
  close(fd);
  if (!named.empty()) unlinkat(place.directory, named.c_str(), 0);
  if (outcome == Replaced::done) sync_directory(place);
  return outcome;
}

// Whether there is room for grow more bytes, for a file system that cannot reserve them:
// root may use the blocks kept back for it.
bool room_for(int fd, off_t grow) {
  struct statfs space;
  if (grow <= 0 || fstatfs(fd, &space) != 0) return true;
  unsigned long long blocks = geteuid() == 0 ? space.f_bfree : space.f_bavail;
  auto block = static_cast<unsigned long long>(space.f_frsize != 0 ? space.f_frsize : space.f_bsize);
  // The last block may be partly used already: count one more.
  return blocks * block >= static_cast<unsigned long long>(grow) + block;
}

// The old bytes kept before a save in place: those the new game goes over, and the rest
// of the file too unless that would take more than this.
constexpr size_t whole_file_kept = 1 << 20;

// Reads the old bytes of the file open on fd, of old_size bytes, that a save in place of
// size bytes may lose: the whole file when it is short enough, else the part the new bytes
// go over. Returns 0, or -1 when they cannot be read (the file may be written but not read).
int keep_old_bytes(int fd, off_t old_size, size_t size, std::string* kept) {
  auto old_length = static_cast<size_t>(old_size);
  size_t length = std::min(old_length, std::max(size, whole_file_kept));
  kept->assign(length, '\0');
  if (length == 0) return 0;
  std::string self = "/proc/self/fd/" + std::to_string(fd);
  int reader = open(self.c_str(), O_RDONLY | O_CLOEXEC);
  if (reader < 0) return -1;
  size_t done = 0;
  while (done < length) {
    ssize_t n = pread(reader, kept->data() + done, length - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  close(reader);
  return done == length ? 0 : -1;
}

// How a save in place ended.
enum class InPlace { done, untouched, restored, damaged };

// Writes the game over the regular file open for writing on fd, of old_size bytes: room is
// reserved first (or the free space checked where it cannot be), the new bytes go over the
// old ones, the file is cut to their length and synced; after a failure the old bytes and
// length are put back.
InPlace write_in_place(int fd, off_t old_size, const std::string& bytes) {
  auto size = static_cast<off_t>(bytes.size());
  if (size > 0 && fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) != 0) {
    // Only a lack of room is a reason to stop; a file system that cannot reserve is
    // written when its free space is enough.
    if (errno == ENOSPC || errno == EDQUOT || errno == EIO || errno == EFBIG) return InPlace::untouched;
    if (!room_for(fd, size - old_size)) return InPlace::untouched;
  }
  std::string kept;
  bool can_restore = keep_old_bytes(fd, old_size, bytes.size(), &kept) == 0;
  bool tail_cut = false;  // the file was cut shorter than it was
  if (write_from_start(fd, bytes.data(), bytes.size()) == 0) {
    if (ftruncate(fd, size) == 0) {
      tail_cut = size < old_size;
      if (fsync(fd) == 0) return InPlace::done;
    }
  }
  // A cut tail can be put back only when it was kept.
  if (tail_cut && kept.size() < static_cast<size_t>(old_size)) can_restore = false;
  if (can_restore && write_from_start(fd, kept.data(), kept.size()) == 0 && ftruncate(fd, old_size) == 0 &&
      fsync(fd) == 0)
    return InPlace::restored;
  return InPlace::damaged;
}

// Whether replacing the file would lose something a plain write keeps: the owner of
// another user's file, or the other names of a file with more than one.
bool must_keep_file(const struct stat& old) { return old.st_uid != geteuid() || old.st_nlink > 1; }

// Saves to the regular file open for writing on fd, which made_now says the save's own
// open has just made. Returns 0, -1, or save_damaged_file.
int16_t save_regular(int fd, const struct stat& old, bool made_now, const std::string& bytes) {
  Place place;
  bool beside = !must_keep_file(old) && find_place(fd, old, &place) == 0 && !directory_keeps_names(place);
  Replaced replaced = beside ? save_by_rename(place, fd, old, made_now, bytes) : Replaced::not_permitted;
  int16_t result = 0;
  if (replaced == Replaced::failed) result = -1;
  if (replaced == Replaced::not_permitted) {
    InPlace written = write_in_place(fd, old.st_size, bytes);
    if (written == InPlace::damaged) result = save_damaged_file;
    if (written == InPlace::untouched || written == InPlace::restored) result = -1;
  }
  // A file that only this save made goes again when the save fails.
  if (result != 0 && made_now && place.directory >= 0) unlinkat(place.directory, place.name.c_str(), 0);
  if (place.directory >= 0) close(place.directory);
  return result;
}

// Reads the next line into buffer; returns its length, or -1 at the end of the file.
int read_game_line(TextReader* reader, char* buffer) {
  return text_read_line(reader, buffer, line_buffer_size);
}

// Adds word to *list unless it is held already, walking from *last, the node the previous
// line gave, when the word sorts after it (a saved game's lines come in order, so each
// insert then takes one step), else from the head; *last becomes the word's node. Returns
// 1 for a new word, else 0.
int16_t add_in_order(WordList* list, WordNode** last, const char* word) {
  WordNode* start = *last != nullptr && strcmp(word, (*last)->word) > 0 ? *last : nullptr;
  int16_t added = 0;
  *last = list_insert_from(list, start, word, &added);
  return added;
}

// Empties both lists, shows that the file at path could not be read or is not a saved
// game, and returns -1.
int16_t refuse_load(const TextReader* reader, const char* path) {
  free_game_lists();
  if (reader->failed) {
    show_message(quoted_message("Couldn't read file [%s] !!", path).c_str());
  } else {
    show_message(quoted_message("Not a saved game file [%s] !!", path).c_str());
  }
  return -1;
}

}  // namespace

int16_t save_game_file(const char* path) {
  if (path == nullptr || path[0] == '\0') {
    show_message("No file !!");
    return -1;
  }
  std::string bytes;
  if (format_game(&bytes) != 0) return refuse_write(path);
  // A file that the open below makes is the save's own, to be removed if the save fails.
  struct stat seen;
  bool existed = stat(path, &seen) == 0 || errno != ENOENT;
  // Opened as a shell's redirection opens it, without emptying it and without waiting: the
  // system follows the links under its own rules for shared directories, and refuses here
  // what a plain write would be refused (a file the player may not write, a pipe without a
  // reader, a socket, a directory, a loop of links), leaving it untouched.
  int fd = open(path, O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return refuse_write(path);
  // A pipe with a reader takes a large game only in several writes, each of which waits.
  make_blocking(fd);
  struct stat old;
  int16_t result = -1;
  bool held = false;
  if (fstat(fd, &old) != 0) {
    result = -1;
  } else if (!S_ISREG(old.st_mode)) {
    // A device or a pipe is written as it is, with nothing to cut, sync or undo; it may
    // wait for its reader, so the signals that end the game are not held.
    result = write_all(fd, bytes.data(), bytes.size()) == 0 ? 0 : -1;
  } else {
    // A signal that would end the game waits until the file is whole again, old or new.
    hold_ending_signals();
    held = true;
    result = save_regular(fd, old, !existed, bytes);
  }
  if (close(fd) != 0 && result == 0) result = -1;
  if (held) release_ending_signals();
  if (result == save_damaged_file) {
    show_message(quoted_message(save_damaged_message, path).c_str());
    return result;
  }
  return result == 0 ? 0 : refuse_write(path);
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
  if (read_game_line(&reader, line) < 0 || sscanf(line, "%d %d", &rows, &cols) != 2)
    return refuse_load(&reader, path);
  // The Board takes the first 16 characters of line 2; the numbers of line 1 only have to
  // cover the whole Board.
  long long wanted = static_cast<long long>(rows) * cols;
  if (rows <= 0 || cols <= 0 || wanted < board_cells) return refuse_load(&reader, path);
  if (read_game_line(&reader, line) < 0) return refuse_load(&reader, path);
  size_t letters_length = strcspn(line, "\n");
  if (letters_length < static_cast<size_t>(board_cells)) return refuse_load(&reader, path);
  set_board_letters(line, board_rows, board_cols);
  int words = 0;  // distinct words in word_list
  WordNode* last_word = nullptr;
  WordNode* last_found = nullptr;
  while (read_game_line(&reader, line) >= 0) {
    char* word = strtok(line, " \t");
    if (word == nullptr) continue;
    upper_case_word(word);
    char* flag = strtok(nullptr, " \t\n");
    if (flag == nullptr) continue;
    words += add_in_order(&word_list, &last_word, word);
    // A game with more words than the counters can count is refused whole.
    if (words > max_game_words) return refuse_load(&reader, path);
    if (flag[0] == '1') add_in_order(&player_list, &last_found, word);
  }
  // A file that could not be read to its end is no saved game to play on.
  if (reader.failed) return refuse_load(&reader, path);
  game_in_progress = 1;
  return 0;
}
