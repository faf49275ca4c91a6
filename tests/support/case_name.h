// Test support: the cases of a table of parameters named in test listings after their name
// field.
#ifndef TESSARY_TESTS_CASE_NAME_H
#define TESSARY_TESTS_CASE_NAME_H

#include <gtest/gtest.h>

#include <string>

// Returns the name field of a case, as the name of its test.
template <typename Case>
std::string case_name(const ::testing::TestParamInfo<Case>& test) {
  return test.param.name;
}

#endif
