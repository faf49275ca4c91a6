// Loads any bytes as a saved game and checks the Board and both lists against a plain model
// of the file's rules; then saves the game, checks the bytes written, loads them again and
// checks that nothing changed.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "board/board.h"
#include "savegame/savegame.h"
#include "scratch_files.h"
#include "support/inspect.h"
#include "tessary.h"
#include "words/word_list.h"

namespace {

constexpr size_t piece_length = 255;  // the most one read of a line takes
constexpr int end_of_text = 26;

// What a load should leave: refused, or the Board's letters and both lists.
struct Game {
  bool loaded = false;
  std::string letters;
  std::set<std::string> words;
  std::set<std::string> found;
};

// The file as the reader sees it: carriage returns dropped, a byte 26 ends it, and a line
// is read in pieces of at most piece_length characters, each one ending at its newline.
// A piece stops at its first zero byte, as the C string it is read into does.
std::vector<std::string> pieces_of(const uint8_t* data, size_t size) {
  std::vector<std::string> pieces;
  std::string piece;
  for (size_t i = 0; i < size && data[i] != end_of_text; i++) {
    if (data[i] == '\r') continue;
    piece += static_cast<char>(data[i]);
    if (data[i] == '\n' || piece.size() == piece_length) {
      pieces.push_back(piece);
      piece.clear();
    }
  }
  if (!piece.empty()) pieces.push_back(piece);
  for (std::string& p : pieces) p = p.substr(0, p.find('\0'));
  return pieces;
}

Game model_load(const uint8_t* data, size_t size) {
  Game game;
  std::vector<std::string> pieces = pieces_of(data, size);
  int rows = 0;
  int cols = 0;
  // A game needs two numbers covering the 16 letters and a second line holding them.
  if (pieces.empty() || sscanf(pieces[0].c_str(), "%d %d", &rows, &cols) != 2) return game;
  if (rows <= 0 || cols <= 0 || static_cast<long long>(rows) * cols < board_cells) return game;
  if (pieces.size() < 2 ||
      pieces[1].substr(0, pieces[1].find('\n')).size() < static_cast<size_t>(board_cells)) {
    return game;
  }
  game.loaded = true;
  game.letters = pieces[1].substr(0, board_cells);
  for (size_t i = 2; i < pieces.size(); i++) {
    const std::string& line = pieces[i];
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) continue;
    size_t end = line.find_first_of(" \t", start);
    std::string word = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (end == std::string::npos) continue;
    size_t flag = line.find_first_not_of(" \t\n", end + 1);
    if (flag == std::string::npos) continue;
    for (char& c : word) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    game.words.insert(word);
    if (line[flag] == '1') game.found.insert(word);
  }
  // The game's counters are 16-bit: a file of more distinct words is refused.
  if (game.words.size() > 32767) return Game();
  return game;
}

// Checks the Board and both lists against the game the model read.
void check_state(const Game& game) {
  FUZZ_CHECK(game_in_progress == 1);
  FUZZ_CHECK(board_letters() == game.letters);
  FUZZ_CHECK(words_of(word_list) == std::vector<std::string>(game.words.begin(), game.words.end()));
  FUZZ_CHECK(words_of(player_list) == std::vector<std::string>(game.found.begin(), game.found.end()));
}

// The bytes a save of the game writes.
std::string saved_bytes(const Game& game) {
  std::string bytes = "4 4\r\n" + game.letters + "\r\n";
  for (const std::string& word : game.words) bytes += word + (game.found.count(word) ? "\t1\r\n" : "\t0\r\n");
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string input_path = scratch_path("input");
  static const std::string saved_path = scratch_path("saved");
  write_scratch(input_path, data, size);
  clear_board_letters();
  game_in_progress = 0;

  Game game = model_load(data, size);
  int16_t loaded = load_game_file(input_path.c_str());
  if (!game.loaded) {
    // A refused file leaves no words and no game.
    FUZZ_CHECK(loaded == -1);
    FUZZ_CHECK(word_list == nullptr && player_list == nullptr);
    FUZZ_CHECK(game_in_progress == 0);
    return 0;
  }
  FUZZ_CHECK(loaded == 0);
  check_state(game);

  FUZZ_CHECK(save_game_file(saved_path.c_str()) == 0);
  FUZZ_CHECK(read_scratch(saved_path) == saved_bytes(game));
  game_in_progress = 0;
  FUZZ_CHECK(load_game_file(saved_path.c_str()) == 0);
  check_state(game);

  // Each input leaves memory as it found it, so the fuzzer's leak check sees only real leaks.
  free_game_lists();
  return 0;
}
