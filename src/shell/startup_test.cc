// The settings that read_settings takes from TESSARYDEBUG, TESSARYMATRIX, TESSARYMIN and TESSARYMAX,
// the choice of the first dictionary, and where the installed one lies from the game.
#include "shell/startup.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>

#include "support/case_name.h"
#include "support/offscreen.h"
#include "tessary.h"

namespace {

using case_naming::PrintTo;

// The matrix that read_settings is expected to choose.
enum class Matrix { none, own_text, preset };

struct SettingsCase {
  const char* name;
  std::map<std::string, std::string> env;
  int16_t debug = 0;
  Matrix matrix = Matrix::none;
  const char* preset_letters = nullptr;  // the preset's letters, when matrix is preset
  int16_t min = 2;
  int16_t max = 9;
};

const char* const setting_variables[] = {"TESSARYDEBUG", "TESSARYMATRIX", "TESSARYMIN", "TESSARYMAX",
                                         "TESSARYDICT"};

class ReadSettings : public ::testing::TestWithParam<SettingsCase> {
 protected:
  void SetUp() override { clear_variables(); }
  void TearDown() override { clear_variables(); }

  static void clear_variables() {
    for (const char* name : setting_variables) unsetenv(name);
    reset_game_state();
  }
};

TEST_P(ReadSettings, SetsEachSettingOrKeepsItsDefault) {
  const SettingsCase& c = GetParam();
  // A leftover non-zero value shows whether read_settings writes debug_flags every time.
  debug_flags = 77;
  for (const auto& [name, value] : c.env) setenv(name.c_str(), value.c_str(), 1);

  EXPECT_EQ(read_settings(), 0);

  EXPECT_EQ(debug_flags, c.debug);
  EXPECT_EQ(min_word_len, c.min);
  EXPECT_EQ(max_word_len, c.max);
  switch (c.matrix) {
    case Matrix::none:
      EXPECT_EQ(preset_matrix, nullptr) << preset_matrix;
      break;
    case Matrix::own_text:
      // The variable's own text, not a copy: it stays valid for the whole run.
      EXPECT_EQ(preset_matrix, getenv("TESSARYMATRIX"));
      break;
    case Matrix::preset:
      ASSERT_NE(preset_matrix, nullptr);
      EXPECT_EQ(std::string(preset_matrix), c.preset_letters);
      break;
  }
}

const SettingsCase settings_cases[] = {
    {"NothingSet", {}},
    {"DebugThree", {{"TESSARYDEBUG", "3"}}, 3},
    {"DebugLeadingBlanksAndTrailingLetters", {{"TESSARYDEBUG", "  12abc"}}, 12},
    {"DebugAboveRange", {{"TESSARYDEBUG", "257"}}, 0},
    {"DebugNegative", {{"TESSARYDEBUG", "-1"}}, 0},
    {"DebugTopOfRange", {{"TESSARYDEBUG", "256"}}, 256},
    {"DebugOnlyLowSixteenBitsCount", {{"TESSARYDEBUG", "65539"}}, 3},
    {"DebugWithoutDigits", {{"TESSARYDEBUG", "on"}}, 0},
    {"MatrixNumberZero", {{"TESSARYMATRIX", "0"}}, 0, Matrix::preset, "OJJYTRUCEGBRDGTO"},
    {"MatrixNumberEleven", {{"TESSARYMATRIX", "11"}}, 0, Matrix::preset, "GLSTOAUEKERDDILO"},
    {"MatrixNumberTwelve", {{"TESSARYMATRIX", "12"}}},
    {"MatrixNumberNinetyNine", {{"TESSARYMATRIX", "99"}}},
    {"MatrixNumberNegative", {{"TESSARYMATRIX", "-1"}}},
    {"MatrixSixteenLetters", {{"TESSARYMATRIX", "abcdefghijklmnop"}}, 0, Matrix::own_text},
    {"MatrixFifteenLetters", {{"TESSARYMATRIX", "abcdefghijklmno"}}},
    {"MatrixSeventeenLetters", {{"TESSARYMATRIX", "abcdefghijklmnopq"}}},
    {"MatrixLeadingDigitIsANumber",
     {{"TESSARYMATRIX", "7bcdefghijklmnop"}},
     0,
     Matrix::preset,
     "IOUOCWGZAMATHOKU"},
    {"MinOneIgnored", {{"TESSARYMIN", "1"}}},
    {"MinTenIgnored", {{"TESSARYMIN", "10"}}},
    {"MinNineAloneRaisesOnlyTheMinimum", {{"TESSARYMIN", "9"}}, 0, Matrix::none, nullptr, 9, 9},
    {"MaxBelowMinRefused", {{"TESSARYMIN", "6"}, {"TESSARYMAX", "4"}}, 0, Matrix::none, nullptr, 6, 9},
    {"MinAndMaxEqual", {{"TESSARYMIN", "4"}, {"TESSARYMAX", "4"}}, 0, Matrix::none, nullptr, 4, 4},
    {"MaxAlone", {{"TESSARYMAX", "5"}}, 0, Matrix::none, nullptr, 2, 5},
    {"MaxTenIgnored", {{"TESSARYMAX", "10"}}},
    {"MinWithoutDigits", {{"TESSARYMIN", "six"}}},
    {"MaxWithoutDigits", {{"TESSARYMAX", "x7"}}},
    {"AllTogether",
     {{"TESSARYDEBUG", "8"}, {"TESSARYMATRIX", "3"}, {"TESSARYMIN", "3"}, {"TESSARYMAX", "7"}},
     8,
     Matrix::preset,
     "KUJQQVAEEAMTTEMA",
     3,
     7},
};

INSTANTIATE_TEST_SUITE_P(Environment, ReadSettings, ::testing::ValuesIn(settings_cases),
                         case_name<SettingsCase>);

// Every number from 0 to 11 selects its own matrix.
TEST_F(ReadSettings, EachPresetNumberSelectsItsLetters) {
  const char* const expected[] = {
      "OJJYTRUCEGBRDGTO", "AEJYPRUCEGNMPETO", "KONRSVHXLOVDXSOP", "KUJQQVAEEAMTTEMA",
      "FURRLJAALDUNKDRH", "JVILEAABCHAAKNDL", "MIGIEROSAEBRDNSO", "IOUOCWGZAMATHOKU",
      "UBPUMGKDUNSSAIAI", "UWSYZUNNHGWAEOOC", "MAAKDEJFLOMNBEAR", "GLSTOAUEKERDDILO",
  };
  for (int n = 0; n < 12; n++) {
    preset_matrix = nullptr;
    setenv("TESSARYMATRIX", std::to_string(n).c_str(), 1);
    read_settings();
    ASSERT_NE(preset_matrix, nullptr) << n;
    EXPECT_EQ(std::string(preset_matrix), expected[n]) << n;
  }
}

// What the current directory holds under the name "words".
enum class WordsEntry { none, file, dangling_link };

struct DictionaryPathCase {
  const char* name;
  const char* dict_variable;  // TESSARYDICT's value, or null when it is not set
  WordsEntry words;
  bool installed;        // whether the installed dictionary exists
  const char* expected;  // the path chosen; null for the installed dictionary's path
};

class FirstDictionaryPath : public ::testing::TestWithParam<DictionaryPathCase> {
 protected:
  void SetUp() override {
    unsetenv("TESSARYDICT");
    old_directory_ = std::filesystem::current_path();
    std::filesystem::current_path(directory_.path());
  }
  void TearDown() override {
    unsetenv("TESSARYDICT");
    std::filesystem::current_path(old_directory_);
  }

  TempDirectory directory_;
  std::filesystem::path old_directory_;
};

TEST_P(FirstDictionaryPath, VariableThenWordsHereThenTheInstalledFile) {
  const DictionaryPathCase& c = GetParam();
  if (c.dict_variable != nullptr) setenv("TESSARYDICT", c.dict_variable, 1);
  if (c.words == WordsEntry::file) write_file("words", "CAT\n");
  if (c.words == WordsEntry::dangling_link) std::filesystem::create_symlink("gone", "words");
  // Outside the working directory, as an installed dictionary is.
  std::string installed = directory_.file("share/games/tessary/words");
  if (c.installed) {
    std::filesystem::create_directories(directory_.file("share/games/tessary"));
    write_file(installed, "DOG\n");
  }

  std::string expected = c.expected != nullptr ? c.expected : installed;
  EXPECT_EQ(first_dictionary_path(installed.c_str()), expected);
}

const DictionaryPathCase dictionary_path_cases[] = {
    {"VariableFirst", "mine.txt", WordsEntry::file, true, "mine.txt"},
    {"EmptyVariableStillFirst", "", WordsEntry::file, true, ""},
    {"WordsHereBeforeTheInstalledFile", nullptr, WordsEntry::file, true, "words"},
    {"DanglingWordsLinkStillChosen", nullptr, WordsEntry::dangling_link, true, "words"},
    {"InstalledFileWhenNoWordsHere", nullptr, WordsEntry::none, true, nullptr},
    {"WordsNamedWhenNothingExists", nullptr, WordsEntry::none, false, "words"},
};

INSTANTIATE_TEST_SUITE_P(Choices, FirstDictionaryPath, ::testing::ValuesIn(dictionary_path_cases),
                         case_name<DictionaryPathCase>);

struct BesideCase {
  const char* program;
  const char* relative;
  const char* expected;
};

// The installed dictionary is found from the game's directory, the "." and ".." steps taken
// out so that the path shown reads as the place it is.
TEST(PathFromProgram, JoinsTheProgramsDirectoryAndTheRelativePath) {
  const BesideCase cases[] = {
      {"/usr/games/tessary", "../share/games/tessary/words", "/usr/share/games/tessary/words"},
      {"/usr/bin/tessary", "../../var/games/tessary/words", "/var/games/tessary/words"},
      {"/opt/t/tessary", "words", "/opt/t/words"},
      {"/opt/t/tessary", "./data/../words", "/opt/t/words"},
      {"/tessary", "../share/words", "/share/words"},
      {"/usr/bin/tessary", "/var/games/tessary/words", "/var/games/tessary/words"},
  };
  for (const BesideCase& c : cases) {
    EXPECT_EQ(path_from_program(c.program, c.relative), c.expected) << c.program << " " << c.relative;
  }
}

// The running program's own file decides, not the working directory nor the configured prefix:
// this build keeps the default layout, so the words are looked for one level up.
TEST(InstalledDictionaryPath, IsFoundFromTheRunningProgram) {
  std::filesystem::path directory = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  EXPECT_EQ(installed_dictionary_path(), directory.parent_path().string() + "/share/games/tessary/words");
}

}  // namespace
