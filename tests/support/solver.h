// Test support: every word traceable on a 4x4 matrix, found from a plain set of a
// dictionary file's words by a walk over row and column numbers. It shares nothing with the
// game's loader, lookup or finder, so it can judge them.
#ifndef TESSARY_TESTS_SOLVER_H
#define TESSARY_TESTS_SOLVER_H

#include <set>
#include <string>
#include <vector>

class Solver {
 public:
  // Reads the lines of a dictionary file that are only letters and shortest to longest
  // characters long, upper-cased, in any order.
  Solver(const std::string& path, int shortest, int longest);

  // The number of different words read.
  size_t size() const { return words_.size(); }

  // The words of the matrix (16 letters, row by row), sorted.
  std::vector<std::string> solve(const std::string& matrix);

 private:
  bool begins_a_word(const std::string& letters) const;
  void walk(int r, int c, std::string path, bool used[4][4]);

  std::set<std::string> words_;
  std::set<std::string> found_;
  std::string matrix_;
};

#endif
