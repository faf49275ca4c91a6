// Special keys at every kind of prompt: a cursor, function or editing key in the forms of the
// common terminals, an Alt key and a lone Escape are each one key that means nothing (or
// "not Y", or "turn the page"); a mouse or focus report and a paste are no key there at all.
// No byte of them runs as a command or joins a typed line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "terminal/harness.h"
#include "terminal/screen_map.h"
#include "terminal/session.h"

namespace {

using std::chrono::milliseconds;

// A special key and how the terminal sends it.
struct SpecialKey {
  const char* name;
  const char* pressed;  // a key name for Terminal::press, or null
  const char* bytes;    // else the bytes the terminal sends
  int keys = 1;         // the keys it is where any key counts
  bool text = false;    // text: a line prompt takes it, and its own tests show how
};

const SpecialKey special_keys[] = {
    {"Right", "Right", nullptr},  // ESC [ C: once three keys, the last C cancelling
    {"Up", "Up", nullptr},        //
    {"Home", "Home", nullptr},    // its bytes hold a 1, a dump key in debug mode
    {"F2", "F2", nullptr},        // ESC O Q: once Q, quit
    {"Ctrl-Left", nullptr, "\x1b[1;5D"},
    {"Shift-F2 of Konsole", nullptr, "\x1bO2Q"},  // once Q, quit
    {"F3 of the Linux console", nullptr, "\x1b[[C"},
    {"Alt-Shift-Right of urxvt", nullptr, "\x1b\x1b[c"},
    {"Shift-Insert of urxvt", nullptr, "\x1b[2$"},
    {"Alt-c", nullptr,
     "\x1b"
     "c"},
    {"Escape", "Escape", nullptr},
    {"Escape, then Alt-q", nullptr, "\x1b\x1bq", 2},
    {"an invalid byte", nullptr, "\xff"},
    {"an emoji", nullptr, "\xf0\x9f\x98\x80", 1, true},
    {"a mouse click, X10", nullptr, "\x1b[M !!", 0},
    {"a mouse click, SGR", nullptr, "\x1b[<0;10;5M\x1b[<0;10;5m", 0},
    {"a focus report", nullptr, "\x1b[I", 0},
    {"a pasted block of lines", nullptr, "\x1b[200~bead\rq\rc\r\x1b[201~", 0, true},
};

void press(Terminal& term, const SpecialKey& key) {
  Terminal::KeysMark mark = term.mark_keys();
  if (key.pressed != nullptr) {
    term.press(key.pressed);
  } else {
    term.type(key.bytes);
  }
  // The key is read whole before the next key is typed (a key typed right after a lone Escape
  // would be taken as Alt with that key); what came of it is the caller's to check.
  ASSERT_TRUE(term.wait_keys_taken(mark)) << key.name << "\n" << term.dump();
}

// The files of a directory.
std::set<std::string> files_in(const std::string& directory) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// The fixture files every session starts with.
const std::set<std::string> fixture_files = {"commands.words", "commands_other.words", "commands_game.sav",
                                             "give_up_pages.words"};

// A kind of prompt: how to reach it in a session, and how to press every special key there
// and check that each was one key with its one meaning.
struct KeyPrompt {
  const char* name;
  Env env;
  bool keep_menu;
  std::function<void(GameSession&)> run;
};

// Presses every special key where a single key is read, each followed by a probe key whose
// effect probe(map, n) draws into the screen before the keys and returns the cursor's column
// (on cursor_row) after it; the screen must then be exactly that, so no special key changed
// anything.
void press_between_probes(GameSession& game, int cursor_row, const std::function<int(ScreenMap&, int)>& probe,
                          const std::string& probe_keys, bool line = false) {
  ScreenMap before = ScreenMap::shown_by_terminal(game.term);
  for (int n = 0; n <= static_cast<int>(std::size(special_keys)); n++) {
    // Text at a line prompt has tests of its own.
    if (n > 0 && !(special_keys[n - 1].text && line)) {
      SCOPED_TRACE(special_keys[n - 1].name);
      ASSERT_NO_FATAL_FAILURE(press(game.term, special_keys[n - 1]));
    }
    game.term.type(probe_keys.substr(static_cast<size_t>(n) % probe_keys.size(), 1));
    ScreenMap expected = before;
    int cursor_column = probe(expected, n);
    ASSERT_TRUE(wait_for_screen(game.term, expected, cursor_row, cursor_column))
        << (n > 0 ? std::string("after ") + special_keys[n - 1].name : "the first probe");
  }
}

// Presses every special key between two keys that run no command but show their trace in
// debug mode, with the cursor waiting at the given cell.
void press_between_traced_keys(GameSession& game, const std::string& probes, int cursor_row,
                               int cursor_column) {
  press_between_probes(
      game, cursor_row,
      [&](ScreenMap& map, int n) {
        char key = probes[static_cast<size_t>(n) % probes.size()];
        map.put(place::message_row, place::line_column,
                message_line("KEY=[" + std::string(1, key) + "][" + std::to_string(key) + "]"));
        return cursor_column;
      },
      probes);
}

// One letter for each probe of press_between_probes: a, b, c...
std::string probe_letters() {
  std::string letters;
  for (size_t n = 0; n <= std::size(special_keys); n++) letters += static_cast<char>('a' + n);
  return letters;
}

// Answers a Y/N question with a key; what is no key leaves the question waiting, and is
// followed by n.
void answer_question(GameSession& game, const std::string& question, const SpecialKey& key) {
  ASSERT_NO_FATAL_FAILURE(press(game.term, key));
  if (key.keys == 0) {
    ASSERT_TRUE(wait_for(game.term, {message(question)}, place::message_row,
                         place::line_column + static_cast<int>(question.size())));
    game.term.type("n");
  }
}

const std::vector<KeyPrompt> key_prompts = {
    {"Menu",
     {{"TESSARYDEBUG", "256"}},
     true,
     [](GameSession& game) {
       ASSERT_NO_FATAL_FAILURE(game.play_cat(true));
       // 4 closes and opens the menu again, ? leaves it on; both are echoed.
       press_between_traced_keys(game, "4?", place::menu_key_row, place::menu_key_column);
     }},
    {"CommandPrompt",
     {{"TESSARYDEBUG", "256"}},
     false,
     [](GameSession& game) {
       ASSERT_NO_FATAL_FAILURE(game.play_cat(false));
       press_between_traced_keys(game, "xy", place::command_row, place::command_key_column);
     }},
    {"FileName",
     {},
     false,
     [](GameSession& game) {
       ASSERT_NO_FATAL_FAILURE(game.play_cat(false));
       game.term.type("s");
       const int field = place::line_column + static_cast<int>(file_prompt.size());
       ASSERT_TRUE(wait_for(game.term, {message(file_prompt)}, place::message_row, field));
       // Each probe adds a letter to the name; the special keys add nothing.
       const std::string name = probe_letters();
       press_between_probes(
           game, place::message_row,
           [&](ScreenMap& map, int n) {
             map.put(place::message_row, field, name.substr(0, n + 1));
             return field + n + 1;
           },
           name, true);
       game.term.type("\n");
       ASSERT_NO_FATAL_FAILURE(game.expect_message(file_prompt + name));
       std::set<std::string> expected = fixture_files;
       expected.insert(name);
       EXPECT_EQ(files_in(game.directory()), expected);
       EXPECT_EQ(read_file(game.file(name)), cat_found_game);
     }},
    {"WordEntry",
     {},
     false,
     [](GameSession& game) {
       ASSERT_NO_FATAL_FAILURE(game.play_cat(false));
       game.term.type("r");
       ASSERT_NO_FATAL_FAILURE(game.expect_play(""));
       const std::string word = probe_letters();
       press_between_probes(
           game, place::entry_row,
           [&](ScreenMap& map, int n) {
             map.put(place::entry_row, place::entry_column, word.substr(0, n + 1));
             return place::entry_column + n + 1;
           },
           word, true);
       game.term.type("\n");
       std::string upper = word;
       for (char& c : upper) c = static_cast<char>(c - 'a' + 'A');
       ASSERT_NO_FATAL_FAILURE(game.expect_play("[" + upper + "] not in word list !"));
       EXPECT_EQ(game.counters(), "Words:    7|Found:    1|Left:    6") << game.term.dump();
       ASSERT_NO_FATAL_FAILURE(game.leave_play());
     }},
    {"GiveUpQuestion",
     {},
     false,
     [](GameSession& game) {
       ASSERT_NO_FATAL_FAILURE(game.play_cat(false));
       game.term.type("g");
       ASSERT_NO_FATAL_FAILURE(game.answer(give_up_prompt, "n"));
       ASSERT_NO_FATAL_FAILURE(game.expect_message("Answer Y, y, N, or n !"));
       ScreenMap declined = ScreenMap::shown_by_terminal(game.term);
       for (const SpecialKey& key : special_keys) {
         SCOPED_TRACE(key.name);
         game.term.type("g");
         ASSERT_NO_FATAL_FAILURE(game.answer(give_up_prompt, ""));
         ASSERT_NO_FATAL_FAILURE(answer_question(game, give_up_prompt, key));
         // The key is an answer other than Y: the game goes on, and nothing else happens.
         ASSERT_TRUE(wait_for_screen(game.term, declined, place::command_row, place::command_key_column));
       }
       ASSERT_NO_FATAL_FAILURE(game.expect_game(true));
     }},
    {"NoWordsQuestion",
     {},
     false,
     [](GameSession& game) {
       // No nine-letter word: every matrix is without words.
       game.term.type("w");
       ASSERT_NO_FATAL_FAILURE(game.answer(minimum_prompt, "9\n"));
       ASSERT_NO_FATAL_FAILURE(game.answer(maximum_prompt, "9\n"));
       ASSERT_NO_FATAL_FAILURE(game.expect_message("Dictionary [commands.words] loaded, with 0 words."));
       for (const SpecialKey& key : special_keys) {
         SCOPED_TRACE(key.name);
         game.term.type("p");
         ASSERT_NO_FATAL_FAILURE(game.answer(no_words_prompt, ""));
         ASSERT_NO_FATAL_FAILURE(answer_question(game, no_words_prompt, key));
         ASSERT_NO_FATAL_FAILURE(game.expect_message("Try different word lengths or new matrix"));
       }
       ASSERT_NO_FATAL_FAILURE(game.expect_game(false));
     }},
    {"PagingPrompts",
     {{"TESSARYDICT", "give_up_pages.words"}, {"TESSARYMATRIX", "ABCDEFGHIJKLMNOP"}},
     false,
     [](GameSession& game) {
       const std::string more = "Press a key to see more...";
       const std::string done = "Press any key to continue...";
       const std::string last_word = "FEA";  // the last of the fixture's 113 words, alone on the second page
       for (const SpecialKey& key : special_keys) {
         SCOPED_TRACE(key.name);
         game.term.type("p");
         ASSERT_NO_FATAL_FAILURE(game.expect_play("Done."));
         ASSERT_NO_FATAL_FAILURE(game.leave_play());
         game.term.type("g");
         ASSERT_NO_FATAL_FAILURE(game.answer(give_up_prompt, "y"));
         ASSERT_TRUE(wait_for(game.term, {message(more), {place::first_word_row, 1, "ABC"}},
                              place::message_row, place::line_column + static_cast<int>(more.size())));
         // Each key turns one page: the second holds only the last word, and the list ends
         // after it. What is no key turns none, and a typed x turns the page instead.
         int pages = 0;
         while (pages < 2) {
           ASSERT_NO_FATAL_FAILURE(press(game.term, key));
           if (key.keys == 0) {
             ASSERT_TRUE(wait_for(game.term, {message(pages == 0 ? more : done)}, place::message_row,
                                  place::line_column + static_cast<int>((pages == 0 ? more : done).size())));
             game.term.type("x");
           }
           pages += std::max(key.keys, 1);
           if (pages == 1) {
             ASSERT_TRUE(wait_for(game.term,
                                  {message(done),
                                   {place::first_word_row, 1, last_word + "  "},
                                   {place::first_word_row + 1, 1, "   "}},
                                  place::message_row, place::line_column + static_cast<int>(done.size())));
           }
         }
         ASSERT_NO_FATAL_FAILURE(game.expect_message(""));
       }
     }},
};

struct KeyCase {
  KeyPrompt prompt;
  const char* term;
};

void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.prompt.name << " under " << c.term; }

class SpecialKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(SpecialKeys, AreOneKeyThatRunsNothing) {
  const KeyCase& c = GetParam();
  Env env = c.prompt.env;
  env["TERM"] = c.term;
  // A UTF-8 keyboard: an emoji is one character, a byte that begins none a key of its own.
  env["LC_ALL"] = "C.UTF-8";
  GameSession game(env);
  std::string startup = "Dictionary [commands.words] loaded, with 8 words.";
  if (env.count("TESSARYDICT") != 0) startup = "Dictionary [give_up_pages.words] loaded, with 113 words.";
  ASSERT_NO_FATAL_FAILURE(game.open(startup, c.prompt.keep_menu));
  ASSERT_NO_FATAL_FAILURE(c.prompt.run(game));
  // No key wrote a file: no dump, no name with escape bytes in it.
  std::set<std::string> files = files_in(game.directory());
  for (const std::string& name : files) {
    EXPECT_EQ(name.find('\x1b'), std::string::npos) << name;
    EXPECT_EQ(name.find(".wds"), std::string::npos) << name;
  }
  game.term.type("q");
  EXPECT_EQ(game.term.wait_exit(), 0) << game.term.dump();
}

std::vector<KeyCase> key_cases() {
  std::vector<KeyCase> cases;
  // The harness's own terminal type describes Ctrl-Left; screen's does not.
  for (const char* term : {"xterm-norep", "screen"}) {
    for (const KeyPrompt& prompt : key_prompts) cases.push_back({prompt, term});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Prompts, SpecialKeys, ::testing::ValuesIn(key_cases()),
                         [](const ::testing::TestParamInfo<KeyCase>& test_info) {
                           std::string term = test_info.param.term;
                           return std::string(test_info.param.prompt.name) +
                                  (term == "screen" ? "UnderScreen" : "");
                         });

}  // namespace

namespace {

// Line editing at a file-name prompt: what the field shows is the name the game uses.
TEST(LineInput, EditingKeysChangeTheNameShownAndSavedAlike) {
  struct Step {
    const char* key;    // a key name for Terminal::press...
    std::string bytes;  // ...or bytes typed
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::string shown;  // the field before Enter
    std::string name;   // the file the game writes
  };
  const Case cases[] = {
      {"Backspace", {{nullptr, "onx"}, {"Backspace", ""}, {nullptr, "e"}}, "one", "one"},
      {"Ctrl-H", {{nullptr, "twx\b"}, {nullptr, "o"}}, "two", "two"},
      {"the erase character", {{nullptr, "thx\x7f"}, {nullptr, "ree"}}, "three", "three"},
      {"an arrow key", {{nullptr, "fo"}, {"Left", ""}, {nullptr, "ur"}}, "four", "four"},
      {"Ctrl-U", {{nullptr, "junk\x15"}, {nullptr, "five"}}, "five", "five"},
      {"a two-byte character", {{nullptr, "six\xc3\xa9"}, {"Backspace", ""}, {nullptr, "e"}}, "sixe", "sixe"},
      {"a two-byte character kept", {{nullptr, "s\xc3\xa9ven"}}, "s\xc3\xa9ven", "s\xc3\xa9ven"},
  };
  // A UTF-8 locale, so that a character of two bytes shows as one.
  GameSession game(Env{{"LC_ALL", "C.UTF-8"}});
  ASSERT_NO_FATAL_FAILURE(game.open());
  ASSERT_NO_FATAL_FAILURE(game.play_cat(false));
  const int field = place::line_column + static_cast<int>(file_prompt.size());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game.term.type("s");
    ASSERT_TRUE(wait_for(game.term, {message(file_prompt)}, place::message_row, field));
    for (const Step& step : c.steps) {
      if (step.key != nullptr) {
        game.term.press(step.key);
      } else {
        game.term.type(step.bytes);
      }
    }
    ASSERT_TRUE(wait_for(game.term, {message(file_prompt + c.shown)}, place::message_row,
                         field + utf8_cells(c.shown)));
    game.term.type("\n");
    ASSERT_TRUE(
        wait_for(game.term, {message(file_prompt + c.shown)}, place::command_row, place::command_key_column));
    EXPECT_EQ(read_file(game.file(c.name)), cat_found_game);
  }
  std::set<std::string> expected = fixture_files;
  for (const Case& c : cases) expected.insert(c.name);
  EXPECT_EQ(files_in(game.directory()), expected);
}

// What a terminal sends for a paste of a text in bracketed paste mode.
std::string pasted(const std::string& text) { return "\x1b[200~" + text + "\x1b[201~"; }

// A paste at word entry is text: typed into the line up to its first line end, which never
// enters the line; the rest is dropped with one beep.
TEST(LineInput, APasteIsTypedIntoTheLineUpToItsFirstLineEnd) {
  struct Case {
    const char* what;
    std::string text;
    std::string shown;
    int beeps;
  };
  const Case cases[] = {
      {"a block of lines", "bead\rgreen\rq\rcat\r", "bead", 1},
      {"one line and its end", "cat\n", "cat", 0},
      {"lines ended by CR LF", "dog\r\ngod\r\n", "dog", 1},
      {"a line without an end", "co", "co", 0},
      {"editing keys inside",
       "ab\x7f\x15"
       "c",
       "abc", 0},
      {"an escape sequence inside", "a\x1b[Ab", "a[Ab", 0},
      {"a character of two bytes", "caf\xc3\xa9", "caf\xc3\xa9", 0},
      {"more than the line holds", std::string(130, 'x'), std::string(24, 'x'), 1},
  };
  GameSession game(Env{{"LC_ALL", "C.UTF-8"}});
  ASSERT_NO_FATAL_FAILURE(game.open());
  ASSERT_NO_FATAL_FAILURE(game.play_cat(false));
  game.term.type("r");
  ASSERT_NO_FATAL_FAILURE(game.expect_play(""));
  int beeps = game.term.bells();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game.term.type(pasted(c.text));
    int columns = utf8_cells(c.shown);
    // Nothing entered: the message line stays blank.
    ASSERT_TRUE(wait_for(game.term, {message(""), {place::entry_row, place::entry_column, c.shown}},
                         place::entry_row, place::entry_column + columns));
    beeps += c.beeps;
    EXPECT_TRUE(game.term.wait_until([&] { return game.term.bells() >= beeps; })) << game.term.bells();
    game.term.type("\x15");
    ASSERT_NO_FATAL_FAILURE(game.expect_play(""));
  }
  // A paste and typed keys make one line, which Enter enters.
  game.term.type(pasted("ca"));
  game.term.type("t\n");
  ASSERT_NO_FATAL_FAILURE(game.expect_play("[CAT] already in player's list !"));
  EXPECT_EQ(game.counters(), "Words:    7|Found:    1|Left:    6") << game.term.dump();
  EXPECT_EQ(game.term.bells(), beeps);
}

// A block pasted at the file-name prompt of S gives the name and nothing more: no save before
// Enter, no command from the lines after it.
TEST(LineInput, APasteAtTheSavePromptRunsNoCommand) {
  GameSession game;
  ASSERT_NO_FATAL_FAILURE(game.open());
  ASSERT_NO_FATAL_FAILURE(game.play_cat(false));
  game.term.type("s");
  const int field = place::line_column + static_cast<int>(file_prompt.size());
  ASSERT_TRUE(wait_for(game.term, {message(file_prompt)}, place::message_row, field));
  game.term.type(pasted("saved\nm\nq\n"));
  ASSERT_TRUE(wait_for(game.term, {message(file_prompt + "saved")}, place::message_row, field + 5));
  EXPECT_TRUE(game.term.wait_until([&] { return game.term.bells() == 1; })) << game.term.bells();
  EXPECT_EQ(files_in(game.directory()), fixture_files);
  game.term.type("\n");
  ASSERT_NO_FATAL_FAILURE(game.expect_message(file_prompt + "saved"));
  EXPECT_EQ(read_file(game.file("saved")), cat_found_game);
  ASSERT_NO_FATAL_FAILURE(game.expect_game(true));
  game.term.type("q");
  EXPECT_EQ(game.term.wait_exit(), 0) << game.term.dump();
}

}  // namespace
