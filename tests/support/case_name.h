// Test support: the cases of a table of parameters named in test listings and failures after
// their name field.
#ifndef TESSARY_TESTS_CASE_NAME_H
#define TESSARY_TESTS_CASE_NAME_H

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// Returns the name field of a case, as the name of its test.
template <typename Case>
std::string case_name(const ::testing::TestParamInfo<Case>& test) {
  return test.param.name;
}

namespace case_naming {

// Prints a case as its name field; gtest looks for it only beside the case's type, where a
// test file brings it with `using case_naming::PrintTo;`.
template <typename Case>
requires requires(const Case& c, std::ostream& out) { out << c.name; }
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

}  // namespace case_naming

#endif
