// The bundled dictionary `words`: its form, which words it holds and leaves out, and the
// rules of tools/make_words.sh, which makes it from scowl's word lists.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/words_fixture.h"
#include "tessary.h"
#include "words/dictionary.h"

namespace {

const std::string source_dir = TESSARY_SOURCE_DIR;

// The lines of a file.
// The words of the bundled dictionary.
std::set<std::string> bundled_set() {
  std::vector<std::string> lines = file_lines(bundled_words_path);
  return std::set<std::string>(lines.begin(), lines.end());
}

struct ScriptRun {
  int status = -1;     // the exit status; -1 when it did not exit normally
  std::string output;  // standard output and standard error together
};

// Runs a copy of tools/make_words.sh, with the environment given, from a shell.
ScriptRun run_script(const std::string& script, const std::string& arguments,
                     const std::map<std::string, std::string>& env = {}) {
  std::string command = "env";
  for (const auto& [name, value] : env) command += " " + name + "='" + value + "'";
  command += " bash '" + script + "' " + arguments + " 2>&1";
  ScriptRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
  int status = pclose(pipe);
  if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  return run;
}

TEST(BundledWords, AreSortedUniqueUpperCaseWordsOfTwoToNineLetters) {
  std::vector<std::string> lines = file_lines(bundled_words_path);
  // About 45,000 entries in the lists up to level 50, less the few hundred the filters take.
  EXPECT_GT(lines.size(), 44000u);
  EXPECT_LT(lines.size(), 45000u);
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

TEST(BundledWords, LeaveOutSlursLetterNamesAndWhatIsNoWord) {
  std::set<std::string> words = bundled_set();
  const char* const absent[] = {
      // slurs in every form, nouns aimed at groups of people
      "NIGGER", "NIGGERS", "NIGGA", "NIGGAZ", "FAGGOT", "FAGS", "KIKE", "SPICS", "GOOKS", "COONS", "WETBACK",
      "DYKES", "WHORE", "SLUT", "SLUTTISH", "SQUAW", "SPASTIC", "GYPPED", "WELSHED", "MIDGET", "HARELIP",
      "PALEFACES", "COLOREDS", "COLOUREDS", "ILLEGALS", "SLUMDOG", "SODOMITE",
      // obscenities and the forms whose only sense is vulgar
      "FUCKING", "SHIT", "SHITTY", "SHITTIER", "SHITTIEST", "SHAT", "PISSED", "PISSES", "ARSE", "BUGGER",
      "SODDING", "GODDAMN", "GODDAMNED", "MILFS", "CUMS", "CUMMING", "HOS", "ROGERED", "BITCHY", "BITCHIEST",
      "BITCHING",
      // letter names and their plurals
      "CS", "ES", "EM", "EMS", "ZED", "ELL", "MU", "NU", "CHI", "RHO", "ETA",
      // parts of phrases, informal spellings, internet slang, plurals of function words,
      // comparisons of adjectives that take none
      "HOC", "SITU", "NAUSEAM", "NON", "GONNA", "KINDA", "DUNNO", "YOUS", "NITE", "PWNED", "LOLCAT", "WHATS",
      "SOMEWHATS", "ANYTHINGS", "WOULDS", "SAMES", "HONESTEST", "UNIQUER", "WOODENER", "PATIENTER", "LEFTEST",
      // rare and dialect words of the higher list levels, regional words of the Australian lists
      "NAE", "QUIN", "ILEA", "RANEE", "ARVO", "BOGAN"};
  for (const char* word : absent) EXPECT_EQ(words.count(word), 0u) << word;
}

TEST(BundledWords, KeepHarmlessLookalikesAndEveryCommonSpelling) {
  std::set<std::string> words = bundled_set();
  const char* const present[] = {
      // words that contain a slur or are spelled like one, with an everyday meaning
      "NIGGARD", "NIGGLE", "SNIGGER", "SPICE", "SPICES", "SPICED", "SPICY", "SPIKY", "MONGER", "CHINK",
      "RETARD", "DIKE", "RACCOON",
      // words whose vulgar forms go while their own sense stays
      "BITCH", "ROGER", "COCK", "PUSSY", "SCREW", "DAMN", "SHAG", "COLORED", "ILLEGAL",
      // American, British and Canadian spellings, and the common variants
      "COLOR", "COLOUR", "GRAY", "GREY", "CENTER", "CENTRE", "DONUT", "YOGHURT", "FOETUS", "QUEUEING",
      "MEDIAEVAL", "SNUCK", "DWARVES", "FOCI", "SHORN", "HEWN", "MOWN", "TEEPEE", "UTOPIAN", "HAH",
      // modern words, informal words in their usual spelling, letter names that are words
      "PAYWALL", "TIMESTAMP", "BARISTA", "YEAH", "NOPE", "OKAY", "BEE", "CUE", "EX", "JAY", "PI", "ALPHA",
      "DELTA",
      // two-letter words in their own right
      "AM", "AN", "GO", "OX", "US", "DO", "RE", "MI", "FA", "LA", "TI", "SH", "UM"};
  for (const char* word : present) EXPECT_EQ(words.count(word), 1u) << word;
}

// The bundled words are what the script makes of the installed word lists; without them
// there is nothing to compare, and the script says so.
TEST(BundledWords, AreWhatTheScriptMakesOfTheInstalledLists) {
  ScriptRun run = run_script(source_dir + "/tools/make_words.sh", "--check");
  if (run.status == 3) GTEST_SKIP() << run.output;
  EXPECT_EQ(run.status, 0) << run.output;
}

// A source tree of its own for the script: a copy of it, the decision files, and made-up
// word lists in the layout of scowl's.
class MakeWords : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(tree_.file("tools"));
    std::filesystem::create_directories(lists());
    std::filesystem::copy_file(source_dir + "/tools/make_words.sh", script());
    for (const char* variant :
         {"english", "american", "british", "canadian", "variant_1", "variant_2", "british_variant_1",
          "british_variant_2", "canadian_variant_1", "canadian_variant_2"}) {
      for (const char* level : {"10", "20", "35", "40", "50"}) {
        write_file(lists() + "/" + variant + "-words." + level, "");
      }
    }
    write_file(licence(), "the lists' licence\n");
    for (const char* name :
         {"denied_words", "two_letter_words", "letter_names", "phrase_fragments", "informal_spellings",
          "internet_slang", "function_word_plurals", "adjective_forms"}) {
      decide(name, "");
    }
  }

  std::string script() const { return tree_.file("tools/make_words.sh"); }
  std::string lists() const { return tree_.file("scowl"); }
  std::string licence() const { return tree_.file("copyright"); }

  // Writes a decision file of tools/, with a comment at its head as the real ones have.
  void decide(const std::string& name, const std::string& entries) {
    write_file(tree_.file("tools/" + name + ".txt"), "# what belongs here\n\n" + entries);
  }

  // Writes one of the word lists.
  void list(const std::string& name, const std::string& entries) {
    write_file(lists() + "/" + name, entries);
  }

  // Runs the script on the made-up lists.
  ScriptRun run(const std::string& arguments = "") {
    return run_script(script(), arguments, {{"SCOWL_LISTS", lists()}, {"SCOWL_LICENSE", licence()}});
  }

  // The words the script wrote.
  std::set<std::string> words() const {
    std::vector<std::string> lines = file_lines(tree_.file("words"));
    return std::set<std::string>(lines.begin(), lines.end());
  }

  TempDirectory tree_;
};

TEST_F(MakeWords, AppliesEachRuleToTheLists) {
  // SPIC is denied; SPICE stays and inflects to SPICED, SPICES and SPICING as SPIC would.
  list("english-words.10",
       "spic\nspics\nspicced\nspiccing\nspicz\nspice\nspiced\nspices\nspicing\nspicy\nallspice\n"
       "hoc\nadhoc\nzed\nzeds\nzedonk\nca\nox\na\ngo-cart\ndon't\ncat's\nParis\nabcdefghi\nabcdefghij\n");
  list("british-words.35", "colour\n");
  list("variant_1-words.50", "donut\n");
  list("variant_2-words.20", "yoghurt\n");
  // Not read: rare variants, Australian words, levels above 50.
  list("variant_3-words.10", "rarespelt\n");
  list("australian-words.10", "arvo\n");
  list("english-words.55", "nae\n");
  decide("denied_words", "spic\n");
  decide("phrase_fragments", "hoc\n");
  decide("letter_names", "zed\nzeds\n");
  decide("two_letter_words", "ox\nad\n");
  ScriptRun result = run();
  ASSERT_EQ(result.status, 0) << result.output;

  const std::set<std::string> made = words();
  const std::map<std::string, bool> expected = {
      // a denied word goes with its inflections, a Z plural among them
      {"SPIC", false},
      {"SPICS", false},
      {"SPICCED", false},
      {"SPICCING", false},
      {"SPICZ", false},
      // a staying word's inflection that a denied word shares stays
      {"SPICED", true},
      {"SPICES", true},
      {"SPICING", true},
      {"SPICE", true},
      // words that contain a denied word or add an ending the rule leaves alone stay
      {"SPICY", true},
      {"ALLSPICE", true},
      // decided entries go, and only them
      {"HOC", false},
      {"ADHOC", true},
      {"ZED", false},
      {"ZEDS", false},
      {"ZEDONK", true},
      // two-letter words only from their list, which adds none the lists lack
      {"OX", true},
      {"CA", false},
      {"AD", false},
      // neither single letters, nor names, nor punctuation, nor more than nine letters
      {"A", false},
      {"GOCART", false},
      {"PARIS", false},
      {"ABCDEFGHI", true},
      {"ABCDEFGHIJ", false},
      // the other national lists and the common variants are read
      {"COLOUR", true},
      {"DONUT", true},
      {"YOGHURT", true},
      {"RARESPELT", false},
      {"ARVO", false},
      {"NAE", false}};
  for (const auto& [word, in] : expected) EXPECT_EQ(made.count(word), in ? 1u : 0u) << word;
  std::vector<std::string> lines = file_lines(tree_.file("words"));
  EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));
  EXPECT_EQ(lines.size(), made.size()) << "a word is written twice";
  EXPECT_EQ(read_file(tree_.file("words.LICENSE")), "the lists' licence\n");

  // What it wrote is what --check expects, until a decision changes.
  result = run("--check");
  EXPECT_EQ(result.status, 0) << result.output;
  decide("phrase_fragments", "hoc\nadhoc\n");
  result = run("--check");
  EXPECT_EQ(result.status, 1) << result.output;
  EXPECT_NE(result.output.find("ADHOC"), std::string::npos) << result.output;
}

TEST_F(MakeWords, RefusesADecisionThatIsNoLowerCaseWord) {
  for (const char* entry : {"Hoc\n", "ad hoc\n", "hoc's\n"}) {
    decide("phrase_fragments", entry);
    ScriptRun result = run();
    EXPECT_EQ(result.status, 1) << entry << result.output;
    EXPECT_NE(result.output.find("not a lower-case word"), std::string::npos) << result.output;
  }
}

// Without the lists it says what to install and installs nothing: a packager's build has
// neither the network nor root.
TEST_F(MakeWords, WithoutTheListsSaysSoAndInstallsNothing) {
  // Any package tool called on the way would leave its name in the journal.
  std::string bin = tree_.file("bin");
  std::filesystem::create_directories(bin);
  for (const char* tool : {"apt-get", "apt", "dpkg", "sudo"}) {
    std::string path = bin + "/" + tool;
    write_file(path, std::string("#!/bin/sh\necho ") + tool + " >>'" + tree_.file("journal") + "'\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  }
  for (const char* arguments : {"", "--check"}) {
    ScriptRun result = run_script(script(), arguments,
                                  {{"SCOWL_LISTS", tree_.file("none")},
                                   {"SCOWL_LICENSE", licence()},
                                   {"PATH", bin + ":" + std::string(getenv("PATH"))}});
    EXPECT_EQ(result.status, 3) << result.output;
    EXPECT_NE(result.output.find("apt-get install scowl"), std::string::npos) << result.output;
  }
  EXPECT_EQ(read_file(tree_.file("journal")), "");
  EXPECT_FALSE(std::filesystem::exists(tree_.file("words")));
}

class BundledWordsLoad : public WordsTest {};

TEST_F(BundledWordsLoad, LoadsEveryLineAsItStands) {
  std::vector<std::string> lines = file_lines(bundled_words_path);
  ASSERT_EQ(load_dictionary(bundled_words_path.c_str()), 0);
  EXPECT_EQ(stored_words(), lines);
  EXPECT_TRUE(blocks_in_order());
}

}  // namespace
