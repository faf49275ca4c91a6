// The bundled dictionary `words`: its form, its size, and which words it holds and leaves
// out (no slurs, no letter names, every English spelling).
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tessary.h"
#include "words/dictionary.h"
#include "words/words_test_fixture.h"

namespace {

const std::string bundled_words = std::string(TESSARY_SOURCE_DIR) + "/words";

// The lines of the bundled words, as read from the file.
std::vector<std::string> bundled_lines() {
  std::ifstream in(bundled_words, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(BundledWords, AreSortedUniqueUpperCaseWordsOfTwoToNineLetters) {
  std::vector<std::string> lines = bundled_lines();
  // About 43,900 words in the lists up to level 50, less the few the filters take out.
  EXPECT_GT(lines.size(), 43000u);
  EXPECT_LT(lines.size(), 44500u);
  for (size_t i = 0; i < lines.size(); i++) {
    const std::string& line = lines[i];
    bool letters = line.size() >= 2 && line.size() <= 9;
    for (char c : line) letters = letters && c >= 'A' && c <= 'Z';
    EXPECT_TRUE(letters) << "line " << i + 1 << ": [" << line << "]";
    if (i > 0) {
      EXPECT_LT(lines[i - 1], line) << "line " << i + 1;
    }
  }
}

TEST(BundledWords, LeaveOutSlursLetterNamesAndRareWords) {
  std::vector<std::string> lines = bundled_lines();
  std::set<std::string> words(lines.begin(), lines.end());
  const char* const absent[] = {
      // slurs and their plurals
      "NIGGER", "NIGGERS", "NIGGA", "NIGGAS", "FAGGOT", "FAGGOTS", "FAG", "FAGS", "KIKE", "SPIC", "SPICS",
      "GOOK", "GOOKS", "YID", "WOP", "WOG", "COON", "COONS", "WETBACK", "DYKE", "DYKES", "WHORE", "SLUT",
      "SQUAW", "SPASTIC", "GYP", "GYPPED", "GYPPING", "WELSHED", "MIDGET",
      // obscenities, with inflections the rule for endings would spare
      "FUCK", "FUCKED", "FUCKER", "FUCKING", "SHIT", "SHITTY", "BULLSHIT", "ASSHOLE", "PISSED", "PISSING",
      // letter names and their plurals
      "CS", "ES", "GS", "KS", "LS", "MS", "RS", "TS", "EM", "MU", "NU",
      // rare and dialect words of the higher list levels
      "NAE", "QUIN", "ILEA", "SETT", "RANEE", "BRAE", "GIRO"};
  for (const char* word : absent) EXPECT_EQ(words.count(word), 0u) << word;
}

TEST(BundledWords, KeepHarmlessLookalikesAndEverySpelling) {
  std::vector<std::string> lines = bundled_lines();
  std::set<std::string> words(lines.begin(), lines.end());
  const char* const present[] = {
      // words that begin like a slur or are spelled like one, with an everyday meaning
      "NIGGARD", "NIGGLE", "SPICE", "SPICES", "SPICED", "SPICING", "SPICY", "CHINK", "RETARD", "DIKE",
      "RACCOON",
      // everyday words that can be used vulgarly
      "COCK", "PUSSY", "SCREW", "DAMN",
      // American, British and Canadian spellings
      "COLOR", "COLOUR", "GRAY", "GREY", "CENTER", "CENTRE", "AX", "AXE", "FAVOR", "FAVOUR", "THEATER",
      "THEATRE",
      // two-letter words in their own right
      "AM", "AN", "AT", "BE", "GO", "OX", "US", "DO", "RE", "MI", "FA", "LA", "TI", "PI", "SH", "UM"};
  for (const char* word : present) EXPECT_EQ(words.count(word), 1u) << word;
}

class BundledWordsLoad : public WordsTest {};

TEST_F(BundledWordsLoad, LoadsEveryLineAsItStands) {
  std::vector<std::string> lines = bundled_lines();
  ASSERT_EQ(load_dictionary(bundled_words.c_str()), 0);
  EXPECT_EQ(stored_words(), lines);
  EXPECT_TRUE(blocks_in_order());
}

}  // namespace
