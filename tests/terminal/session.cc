// Shared waits and the game session of the terminal tests.
#include "terminal/session.h"

#include <cstdio>

// The prompts are plain ASCII, so answer_prompt can use their byte size as the number of cells the
// cursor moves past.
const std::string file_prompt = "Enter filename: ";
const std::string matrix_prompt = "Matrix (ie: abcdefghijklmnop): ";
const std::string minimum_prompt = "Enter MINIMUM word length (range=2-9): ";
const std::string maximum_prompt = "Enter MAXIMUM word length (range=2-9): ";
const std::string give_up_prompt = "Are you sure you want to give up (YN) ? ";
const std::string no_words_prompt = "No words found, try another ? ";

// Each of the seven traceable words follows the matrix line with a tab and 0 or 1; only CAT, the
// word play_cat enters, carries 1.
const std::string cat_found_game =
    "4 4\r\nCATSODOGXXXXXXXX\r\nAT\t0\r\nCAT\t1\r\nCATS\t0\r\nCOAT\t0\r\nDOG\t0\r\nGOD\t0\r\nTOGS\t0\r\n";

namespace {

// The commands fixture's matrix: CATS / ODOG / XXXX / XXXX.
constexpr const char* commands_matrix = "CATSODOGXXXXXXXX";

// Options for a game in a directory holding the fixture files.
TerminalOptions session_options(const TempDirectory& directory, const Env& env, int rows, int columns) {
  // Each fixture keeps its own name, so tests can load the other dictionary, the save or the
  // give-up list by that name at a file prompt.
  for (const char* fixture :
       {"commands.words", "commands_other.words", "commands_game.sav", "give_up_pages.words"}) {
    directory.copy_in(test_data(fixture), fixture);
  }
  TerminalOptions options;
  options.rows = rows;
  options.columns = columns;
  options.directory = directory.path();
  options.env = {{"TESSARYDICT", "commands.words"}, {"TESSARYMATRIX", commands_matrix}};
  // Applied after the defaults, so a caller's entry replaces one: {"TESSARYDICT", ""} overrides
  // commands.words.
  for (const auto& [name, value] : env) options.env[name] = value;
  return options;
}

}  // namespace

std::string message_line(const std::string& text) {
  // Cut and pad by characters, not bytes: a character of several UTF-8 bytes fills one cell.
  std::string line;
  int cells = 0;
  // A byte whose top two bits are 10 continues a UTF-8 character and adds no cell. The break comes
  // only before a character that would start past the line, so the last kept character keeps all
  // its bytes: with "é" (C3 A9), C3 counts one cell and A9 none.
  for (unsigned char c : text) {
    bool starts_character = (c & 0xC0) != 0x80;
    if (starts_character && cells == place::line_width) break;
    cells += starts_character;
    line += static_cast<char>(c);
  }
  // cells never exceeds line_width, so the padding brings every result to exactly line_width
  // cells.
  return line + std::string(static_cast<size_t>(place::line_width - cells), ' ');
}

std::string message_quoting(const std::string& before, const std::string& quoted, const std::string& after) {
  size_t room = place::line_width - before.size() - after.size();
  if (quoted.size() <= room) return message_line(before + quoted + after);
  // Room for three dots is taken out of the room, and the head gets the odd byte. With room 20,
  // kept is 17, tail 8 and head 9, so 9 + 3 + 8 bytes fill the 20 exactly. Sizes are bytes, so
  // this matches cells only for ASCII texts.
  size_t kept = room - 3;
  size_t tail = kept / 2;
  return before + quoted.substr(0, kept - tail) + "..." + quoted.substr(quoted.size() - tail) + after;
}

std::vector<At> operator+(std::vector<At> a, const std::vector<At>& b) {
  // `a` is taken by value and returned, so chains such as {letters_row(...)} + counters(...) build
  // one list without touching either operand.
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

At message(const std::string& text) { return {place::message_row, place::line_column, message_line(text)}; }

std::vector<At> counters(int words, int found) {
  char total[16];
  char got[16];
  char left[16];
  // %4d right-aligns into four cells. Words 8 gives "Words:    8", 11 cells, the width
  // GameSession::counters reads back. Left is the difference, e.g. 8 - 1 shows "Left:    7" in 10
  // cells.
  snprintf(total, sizeof total, "Words: %4d", words);
  snprintf(got, sizeof got, "Found: %4d", found);
  snprintf(left, sizeof left, "Left: %4d", words - found);
  return {{place::words_row, place::panel_column, total},
          {place::found_row, place::panel_column, got},
          {place::found_row, place::panel_right_column, left}};
}

At letters_row(int row, const std::string& letters) {
  std::string text;
  // Each letter is followed by three blanks, putting letters at offsets 0, 4, 8 and 12, the
  // spacing letters() reads. The resize to 13 drops the blanks after the fourth letter, so nothing
  // beyond it is compared.
  for (char c : letters.substr(0, 4)) text += std::string(1, c) + "   ";
  text.resize(13);
  return {place::letter_row + 2 * row, place::letter_column, text};
}

::testing::AssertionResult wait_for(Terminal& term, std::vector<At> expected, int cursor_row,
                                    int cursor_column) {
  // The blank field is added only when the cursor is awaited exactly at the word-entry cell; any
  // other cursor place adds nothing.
  if (cursor_row == place::entry_row && cursor_column == place::entry_column) {
    expected.push_back({place::entry_row, place::entry_column, std::string(place::entry_width, ' ')});
  }
  bool shown = term.wait_until([&] {
    for (const At& at : expected) {
      // Reads as many cells as the text fills, not bytes, so expected texts holding frame
      // characters compare cell for cell.
      if (term.text(at.row, at.column, utf8_cells(at.text)) != at.text) return false;
    }
    return term.cursor_row() == cursor_row && term.cursor_column() == cursor_column;
  });
  if (shown) return ::testing::AssertionSuccess();
  auto failure = ::testing::AssertionFailure();
  // The screen is read again after the wait gave up, and only places that still differ are
  // reported.
  for (const At& at : expected) {
    std::string seen = term.text(at.row, at.column, utf8_cells(at.text));
    if (seen != at.text) {
      failure << "at row " << at.row << ", column " << at.column << " expected [" << at.text << "], shown ["
              << seen << "]\n";
    }
  }
  return failure << "expected the cursor at row " << cursor_row << ", column " << cursor_column << "\n"
                 << term.dump();
}

bool wait_for_menu_key(Terminal& term) {
  // The ten blanks and prompt are the menu's last line as draw_menu puts it, 27 cells wide, the
  // width open later checks as blank.
  return term.wait_for_text(place::menu_key_row, place::menu_left + 10,
                            "          Select a letter: ", place::menu_key_row, place::menu_key_column);
}

GameSession::GameSession(Env env, int rows, int columns)
    : term(session_options(directory_, env, rows, columns)) {}

void GameSession::open(const std::string& startup_message, bool keep_menu) {
  ASSERT_TRUE(wait_for_menu_key(term)) << term.dump();
  ASSERT_TRUE(term.wait_for_text(place::message_row, place::line_column, message_line(startup_message)))
      << term.dump();
  // Returning here leaves the menu up, so later keys are read as menu selections.
  if (keep_menu) return;
  // "v" turns the menu off; the wait then needs its last line blanked and the cursor at the
  // command key.
  term.type("v");
  // The menu is gone and the key is read at the prompt (in debug mode the message line shows
  // the key trace).
  ASSERT_TRUE(wait_for(term, {{place::menu_key_row, place::menu_left + 10, std::string(27, ' ')}},
                       place::command_row, place::command_key_column));
}

void GameSession::expect_message(const std::string& text) {
  ASSERT_TRUE(wait_for(term, {message(text)}, place::command_row, place::command_key_column))
      << "expected message [" << text << "]";
}

void GameSession::expect_play(const std::string& text) {
  ASSERT_TRUE(wait_for(term, {message(text)}, place::entry_row, place::entry_column))
      << "expected play with message [" << text << "]";
}

void answer_prompt(Terminal& term, const std::string& prompt, const std::string& keys) {
  ASSERT_TRUE(term.wait_for_text(place::message_row, place::line_column, prompt, place::message_row,
                                 place::line_column + static_cast<int>(prompt.size())))
      << "expected prompt [" << prompt << "]\n"
      << term.dump();
  // Single keys, such as a Y or N answer, are typed with no echo check.
  if (keys.empty() || keys.back() != '\n') {
    term.type(keys);
    return;
  }
  std::string line = keys.substr(0, keys.size() - 1);
  term.type(line);
  // A line longer than the rest of the message line shows by its end, a column left for the
  // cursor.
  size_t field = place::line_width - prompt.size();
  // With field 40 and a 45-byte line, the last 39 bytes show, and the cursor is expected at prompt
  // plus 39.
  std::string shown = line.size() < field ? line : line.substr(line.size() - (field - 1));
  ASSERT_TRUE(term.wait_for_text(place::message_row, place::line_column, prompt + shown, place::message_row,
                                 place::line_column + static_cast<int>(prompt.size() + shown.size())))
      << "expected [" << line << "] echoed after the prompt\n"
      << term.dump();
  // Enter is typed only after the echo is seen, so the whole line is known to have reached the
  // field.
  term.type("\n");
}

void GameSession::answer(const std::string& prompt, const std::string& keys) {
  answer_prompt(term, prompt, keys);
}

void GameSession::start_and_leave() {
  term.type("p");
  expect_play("Done.");
  leave_play();
}

void GameSession::play_cat(bool menu) {
  term.type("p");
  expect_play("Done.");
  term.type("cat\n");
  expect_play("[CAT] added to player's list !");
  term.type("q\n");
  // With the menu kept, leaving play goes back to the menu instead of the command prompt.
  if (menu) {
    ASSERT_TRUE(wait_for_menu_key(term)) << term.dump();
  } else {
    expect_message("");
  }
}

void GameSession::leave_play() {
  term.type("q\n");
  expect_message("");
}

void GameSession::expect_game(bool in_progress) {
  // Clearing the line first means the line seen after R is the one R left, not an earlier message.
  term.type("x");  // a key without a command clears the message line
  expect_message("");
  term.type("r");
  if (in_progress) {
    expect_play("");
    leave_play();
  } else {
    expect_message("No game in progress to resume !!");
  }
}

std::string GameSession::limits() {
  // "Min:   " with %4d fills 11 cells and "Max:  " with %4d fills 10, the widths read here.
  return term.text(place::limits_row, place::panel_column, 11) + "|" +
         term.text(place::limits_row, place::panel_right_column, 10);
}

std::string GameSession::counters() {
  return term.text(place::words_row, place::panel_column, 11) + "|" +
         term.text(place::found_row, place::panel_column, 11) + "|" +
         term.text(place::found_row, place::panel_right_column, 10);
}

std::string GameSession::letters() {
  std::string text;
  for (int i = 0; i < 4; i++) {
    for (int j = 0; j < 4; j++) text += term.cell(place::letter_row + 2 * i, place::letter_column + 4 * j);
  }
  return text;
}
