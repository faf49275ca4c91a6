// Test support: the word finder as first written, to judge the game's against. It walks the
// Board the same way, asks the plain block scan (or another lookup) about every path and
// puts each whole word straight into a list; it keeps the traces the game would show on the
// debug line.
#ifndef TESSARY_TESTS_FIRST_FINDER_H
#define TESSARY_TESTS_FIRST_FINDER_H

#include <cstdint>
#include <string>
#include <vector>

#include "support/block_scan.h"
#include "tessary.h"

class FirstFinder {
 public:
  // lookup answers as dict_lookup does for every path.
  explicit FirstFinder(int16_t (*lookup)(const char*) = block_scan_lookup) : lookup_(lookup) {}
  ~FirstFinder();
  FirstFinder(const FirstFinder&) = delete;
  FirstFinder& operator=(const FirstFinder&) = delete;

  // Finds the words of the Board with the loaded Dictionary, from every Cell in row-major
  // order, in place of those of the last run.
  void run();

  // The words found, as a sorted list without repeats.
  WordList words() const { return words_; }

  // The start-Cell and word traces of every run, as debug_flags asks for them.
  const std::vector<std::string>& traces() const { return traces_; }

 private:
  void walk(Cell* cell, std::string& path);

  int16_t (*lookup_)(const char*);
  WordList words_ = nullptr;
  std::vector<std::string> traces_;
};

#endif
