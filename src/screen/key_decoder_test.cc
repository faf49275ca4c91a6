// The key decoder against the byte sequences real terminals send.
#include "screen/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int delay = 200;  // the game's default Escape wait, in milliseconds

// A key as the table writes it: "special", "report", "paste-start", "paste-end", or the
// character's own bytes, "pasted:" before a character of a paste.
std::string describe(const Key& key) {
  switch (key.kind) {
    case key_special:
      return "special";
    case key_report:
      return "report";
    case key_paste_start:
      return "paste-start";
    case key_paste_end:
      return "paste-end";
    case key_character:
      break;
  }
  return (key.pasted ? "pasted:" : "") + std::string(key.text, key.length);
}

// Bytes that have come, each with its time, decoded as far as the time now decides.
struct Feed {
  std::string bytes;
  std::vector<int64_t> arrivals;
  size_t used = 0;
  bool pasting = false;
  bool utf8 = true;
  std::vector<std::string> keys;

  void add(const std::string& more, int64_t at) {
    bytes += more;
    arrivals.insert(arrivals.end(), more.size(), at);
  }

  // Takes every key decided at the time now; returns the deadline of the undecided rest, or 0.
  int64_t decode(int64_t now) {
    while (used < bytes.size()) {
      KeyInput input{std::string_view(bytes).substr(used), arrivals.data() + used, now, delay, utf8, pasting};
      DecodedKey decoded = decode_key(input);
      if (decoded.used == 0) return decoded.deadline;
      if (decoded.key.kind == key_paste_start) pasting = true;
      if (decoded.key.kind == key_paste_end) pasting = false;
      keys.push_back(describe(decoded.key));
      used += decoded.used;
    }
    return 0;
  }
};

using Keys = std::vector<std::string>;
const std::string S = "special";
const std::string R = "report";

// One row per distinct sequence. Later bytes, when given, come `after` milliseconds later.
struct Row {
  const char* what;
  const char* terminals;
  std::string bytes;
  Keys keys;
  std::string later = "";
  int after = 0;
  bool utf8 = true;
};

const Row rows[] = {
    // Cursor keys.
    {"Up", "xterm VTE Konsole urxvt linux screen tmux (normal cursor mode)", "\x1b[A", {S}},
    {"Up", "xterm VTE Konsole urxvt screen tmux (application cursor mode)", "\x1bOA", {S}},
    {"Shift-Up", "xterm VTE Konsole tmux", "\x1b[1;2A", {S}},
    {"Alt-Right", "xterm VTE Konsole tmux", "\x1b[1;3C", {S}},
    {"Ctrl-Left", "xterm VTE Konsole tmux", "\x1b[1;5D", {S}},
    {"Shift-Up", "urxvt", "\x1b[a", {S}},
    {"Ctrl-Up", "urxvt", "\x1bOa", {S}},
    {"Alt-Right", "urxvt", "\x1b\x1b[C", {S}},
    {"Alt-Ctrl-Up", "urxvt", "\x1b\x1bOa", {S}},
    {"Shift-Tab", "xterm VTE Konsole urxvt screen tmux", "\x1b[Z", {S}},
    // Editing keys.
    {"Home", "xterm VTE Konsole (normal cursor mode)", "\x1b[H", {S}},
    {"Home", "xterm VTE Konsole (application cursor mode)", "\x1bOH", {S}},
    {"Home", "linux screen tmux", "\x1b[1~", {S}},
    {"Home", "urxvt", "\x1b[7~", {S}},
    {"Shift-Home", "urxvt", "\x1b[7$", {S}},
    {"Ctrl-Home", "urxvt", "\x1b[7^", {S}},
    {"Ctrl-Shift-Home", "urxvt", "\x1b[7@", {S}},
    {"End", "linux screen tmux", "\x1b[4~", {S}},
    {"Insert", "xterm VTE Konsole urxvt linux screen tmux", "\x1b[2~", {S}},
    {"Shift-Insert", "urxvt", "\x1b[2$", {S}},
    {"Ctrl-Delete", "xterm VTE Konsole tmux", "\x1b[3;5~", {S}},
    {"PageUp", "xterm VTE Konsole urxvt linux screen tmux", "\x1b[5~", {S}},
    // Function keys.
    {"F1", "xterm VTE Konsole screen tmux", "\x1bOP", {S}},
    {"F1", "urxvt", "\x1b[11~", {S}},
    {"F1", "linux", "\x1b[[A", {S}},
    {"F3", "linux", "\x1b[[C", {S}},
    {"F5", "linux", "\x1b[[E", {S}},
    {"Shift-F1", "xterm VTE tmux", "\x1b[1;2P", {S}},
    {"Shift-F2", "Konsole", "\x1bO2Q", {S}},
    {"Ctrl-F4", "Konsole", "\x1bO5S", {S}},
    {"Shift-F3", "urxvt", "\x1b[25~", {S}},
    {"Ctrl-F1", "urxvt", "\x1b[11^", {S}},
    {"Shift-F12", "urxvt", "\x1b[24$", {S}},
    {"Shift-F5", "xterm VTE Konsole tmux", "\x1b[15;2~", {S}},
    // Escape and Alt.
    {"Escape", "all", "\x1b", {S}},
    {"Alt-q", "all", "\x1bq", {S}},
    {"Alt-c",
     "all",
     "\x1b"
     "c",
     {S}},
    {"Alt-[", "all", "\x1b[", {S}},
    {"Alt-O", "all", "\x1bO", {S}},
    {"Alt-Backspace", "all", "\x1b\x7f", {S}},
    {"Alt-Enter", "all", "\x1b\r", {S}},
    {"Alt-é", "all (UTF-8)", "\x1b\xc3\xa9", {S}},
    {"Escape, Escape", "all", "\x1b\x1b", {S, S}},
    {"Escape, Alt-q", "all", "\x1b\x1bq", {S, S}},
    {"Escape, then Alt-q a tenth of a second later", "all", "\x1b", {S, S}, "\x1bq", 100},
    {"Escape, then q after the wait", "all", "\x1b", {S, "q"}, "q", 300},
    {"Escape, then Up after the wait", "all", "\x1b", {S, S}, "\x1b[A", 300},
    {"Alt-[ then a letter after the wait", "all", "\x1b[", {S, "A"}, "A", 300},
    // Mouse and focus reports.
    {"mouse click, X10", "xterm VTE Konsole urxvt screen tmux", "\x1b[M !!", {R}},
    {"mouse click far right, X10", "xterm", "\x1b[M \xff\xff", {R}},
    {"mouse release, X10", "xterm VTE Konsole urxvt screen tmux", "\x1b[M#!!", {R}},
    {"mouse click, SGR", "xterm VTE Konsole tmux", "\x1b[<0;10;5M", {R}},
    {"mouse release, SGR", "xterm VTE Konsole tmux", "\x1b[<0;10;5m", {R}},
    {"mouse click, urxvt", "urxvt", "\x1b[32;10;5M", {R}},
    {"focus in", "xterm VTE Konsole tmux", "\x1b[I", {R}},
    {"focus out", "xterm VTE Konsole tmux", "\x1b[O", {R}},
    // Bracketed paste.
    {"a pasted block of lines",
     "xterm VTE Konsole urxvt tmux",
     "\x1b[200~be\rq\r\x1b[201~",
     {"paste-start", "pasted:b", "pasted:e", "pasted:\r", "pasted:q", "pasted:\r", "paste-end"}},
    {"a paste holding an escape sequence",
     "xterm VTE Konsole urxvt tmux",
     "\x1b[200~a\x1b[Ab\x1b[201~",
     {"paste-start", "pasted:a", "pasted:\x1b", "pasted:[", "pasted:A", "pasted:b", "paste-end"}},
    {"a pasted emoji",
     "xterm VTE Konsole urxvt tmux",
     "\x1b[200~\xf0\x9f\x98\x80\x1b[201~",
     {"paste-start", "pasted:\xf0\x9f\x98\x80", "paste-end"}},
    // Characters.
    {"q", "all", "q", {"q"}},
    {"Enter", "all", "\r", {"\r"}},
    {"Backspace", "xterm VTE Konsole urxvt linux screen tmux", "\x7f", {"\x7f"}},
    {"Ctrl-H", "all", "\b", {"\b"}},
    {"é", "all (UTF-8)", "\xc3\xa9", {"\xc3\xa9"}},
    {"日", "all (UTF-8)", "\xe6\x97\xa5", {"\xe6\x97\xa5"}},
    {"an emoji", "all (UTF-8)", "\xf0\x9f\x98\x80", {"\xf0\x9f\x98\x80"}},
    {"é", "all (Latin-1)", "\xe9", {"\xe9"}, "", 0, false},
    {"é sent as UTF-8 to a Latin-1 game", "all", "\xc3\xa9", {"\xc3", "\xa9"}, "", 0, false},
    // Invalid UTF-8: every byte that starts or continues no valid character is a key.
    {"a byte that starts nothing", "a broken client", "\xff", {S}},
    {"a lone continuation byte", "a broken client", "\x80", {S}},
    {"a character cut short by a letter",
     "a broken client",
     "\xc3"
     "a",
     {S, "a"}},
    {"a character cut short by the wait", "a broken client", "\xe6\x97", {S, S}},
    {"an overlong slash", "a broken client", "\xc0\xaf", {S, S}},
    {"an overlong three-byte form", "a broken client", "\xe0\x80\xaf", {S, S, S}},
    {"a surrogate", "a broken client", "\xed\xa0\x80", {S, S, S}},
    {"past U+10FFFF", "a broken client", "\xf4\x90\x80\x80", {S, S, S, S}},
};

std::string trace(const Row& row) { return std::string(row.what) + " from " + row.terminals; }

// Every byte of a row at time 0, its later bytes at their time, decoded once all is decided.
Keys decode_whole(const Row& row, const std::string& before = "", int64_t row_time = 0) {
  Feed feed;
  feed.utf8 = row.utf8;
  feed.add(before, 0);
  feed.add(row.bytes, row_time);
  feed.decode(row_time);
  if (!row.later.empty()) feed.add(row.later, row_time + row.after);
  feed.decode(1'000'000);
  EXPECT_EQ(feed.used, feed.bytes.size());
  return feed.keys;
}

TEST(KeyDecoder, EachTerminalSequenceGivesItsKeys) {
  for (const Row& row : rows) {
    SCOPED_TRACE(trace(row));
    EXPECT_EQ(decode_whole(row), row.keys);
  }
}

TEST(KeyDecoder, ASequenceSplitAcrossReadsGivesTheSameKeys) {
  for (const Row& row : rows) {
    if (!row.later.empty()) continue;  // its timing is its point
    for (size_t split = 1; split < row.bytes.size(); split++) {
      SCOPED_TRACE(trace(row) + ", split after byte " + std::to_string(split));
      Feed feed;
      feed.utf8 = row.utf8;
      feed.add(row.bytes.substr(0, split), 0);
      feed.decode(5);
      // Nothing decided too early: what came out so far begins the row's keys.
      ASSERT_LE(feed.keys.size(), row.keys.size());
      EXPECT_EQ(feed.keys, Keys(row.keys.begin(), row.keys.begin() + static_cast<long>(feed.keys.size())));
      feed.add(row.bytes.substr(split), 10);
      feed.decode(1'000'000);
      EXPECT_EQ(feed.keys, row.keys);
    }
  }
}

// What Escape and then a row within the wait give: Escape before a sequence makes Alt with
// that key, one key; Escape before a character makes Alt with it; Escape before an Escape
// that begins no sequence, a report or a paste stays a lone Escape.
Keys after_escape(const Row& row) {
  Keys keys = row.keys;
  bool sequence =
      row.bytes.size() >= 2 && row.bytes[0] == '\x1b' && (row.bytes[1] == '[' || row.bytes[1] == 'O');
  if (row.bytes[0] != '\x1b') {
    keys[0] = S;
  } else if (!(sequence && keys[0] == S)) {
    keys.insert(keys.begin(), S);
  }
  return keys;
}

TEST(KeyDecoder, EscapeWithinTheWaitBeforeEachSequence) {
  for (const Row& row : rows) {
    SCOPED_TRACE("Escape, then " + trace(row));
    EXPECT_EQ(decode_whole(row, "\x1b", delay / 2), after_escape(row));
  }
}

TEST(KeyDecoder, EscapeAfterTheWaitIsAKeyOfItsOwn) {
  for (const Row& row : rows) {
    SCOPED_TRACE("Escape, a wait, then " + trace(row));
    Keys keys = row.keys;
    keys.insert(keys.begin(), S);
    EXPECT_EQ(decode_whole(row, "\x1b", delay + 1), keys);
  }
}

TEST(KeyDecoder, ALoneEscapeIsDecidedOnceItsWaitHasPassed) {
  const int64_t at = 1000;
  const std::string escape = "\x1b";
  KeyInput input{escape, &at, at + delay, delay, true, false};
  DecodedKey decoded = decode_key(input);
  EXPECT_EQ(decoded.used, 0u);
  EXPECT_EQ(decoded.deadline, at + delay + 1);
  input.now = decoded.deadline;
  decoded = decode_key(input);
  EXPECT_EQ(decoded.used, 1u);
  EXPECT_EQ(decoded.key.kind, key_special);
}

TEST(KeyDecoder, WithoutAWaitASequenceReadAtOnceIsStillOneKey) {
  const std::string up = "\x1b[A";
  const int64_t arrivals[] = {7, 7, 7};
  DecodedKey decoded = decode_key(KeyInput{up, arrivals, 7, 0, true, false});
  EXPECT_EQ(decoded.used, 3u);
  EXPECT_EQ(decoded.key.kind, key_special);
}

}  // namespace
