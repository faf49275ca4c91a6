// The test solver: a set of words and a recursive walk over the matrix.
#include "support/solver.h"

#include <fstream>

Solver::Solver(const std::string& path, int shortest, int longest) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    // Dropping a trailing carriage return makes a file with CRLF line ends give the same words.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (static_cast<int>(line.size()) < shortest || static_cast<int>(line.size()) > longest) continue;
    bool letters = true;
    for (char& c : line) {
      // Lower-case letters are upper-cased in place; any other byte outside A-Z keeps the whole
      // line out.
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      letters = letters && c >= 'A' && c <= 'Z';
    }
    if (letters) words_.insert(line);
  }
}

std::vector<std::string> Solver::solve(const std::string& matrix) {
  matrix_ = matrix;
  found_.clear();
  // Each solve starts with no Cell used, and walk unmarks each Cell as it returns.
  bool used[4][4] = {};
  for (int r = 0; r < 4; r++) {
    for (int c = 0; c < 4; c++) walk(r, c, "", used);
  }
  return {found_.begin(), found_.end()};
}

bool Solver::begins_a_word(const std::string& letters) const {
  // Words sharing a prefix sort together from the prefix onward, so checking the first word at or
  // after it is enough: for "CA" that might be "CAB".
  auto next = words_.lower_bound(letters);
  return next != words_.end() && next->compare(0, letters.size(), letters) == 0;
}

void Solver::walk(int r, int c, std::string path, bool used[4][4]) {
  path += matrix_[static_cast<size_t>(r * 4 + c)];
  // A path that begins no word is cut off here, before its neighbours are tried.
  if (!begins_a_word(path)) return;
  if (words_.count(path) != 0) found_.insert(path);
  used[r][c] = true;
  for (int dr = -1; dr <= 1; dr++) {
    for (int dc = -1; dc <= 1; dc++) {
      int nr = r + dr;
      int nc = c + dc;
      // This covers the up to eight neighbours inside the 4x4 grid, leaving out the Cell itself
      // and any Cell already on the path.
      if ((dr != 0 || dc != 0) && nr >= 0 && nr < 4 && nc >= 0 && nc < 4 && !used[nr][nc]) {
        walk(nr, nc, path, used);
      }
    }
  }
  used[r][c] = false;
}
