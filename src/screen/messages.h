// The message line and the debug line of cmdwin, through which every text reaches the player.
#ifndef TESSARY_SCREEN_MESSAGES_H
#define TESSARY_SCREEN_MESSAGES_H

#include <cstddef>
#include <cstdint>
#include <string>

// Both lines start in column 2 of cmdwin and end in column 77, inside the frame.
constexpr int message_row = 2;
constexpr int debug_row = 3;
constexpr int line_column = 2;
constexpr int line_width = 76;

// Replaces the message line with a text, as much of it as the line holds; a line end at
// its end is not written. Returns 0.
int16_t show_message(const char* text);

// Blanks the message line; returns 0.
int16_t clear_message();

// Shows a prompt on the message line, leaving the cursor right after it; returns 0.
int16_t show_prompt(const char* text);

// Replaces the debug line with a text, as much of it as the line holds; returns 0.
int16_t show_debug(const char* text);

// Blanks the debug line; returns 0.
int16_t clear_debug();

// Formats a message that quotes one text (%s: a path, a typed word) and optionally holds
// one count (%lu). When the message would not fit the message line, the quoted text is
// shortened in its middle, behind "...", so that the message's own words always show.
// Returns the message.
std::string quoted_message(const char* format, const char* quoted, unsigned long count = 0);

#endif
