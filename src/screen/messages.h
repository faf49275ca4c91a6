// The message line and the debug line of cmdwin, through which every text reaches the player.
#ifndef TESSARY_SCREEN_MESSAGES_H
#define TESSARY_SCREEN_MESSAGES_H

#include <cstdint>
#include <string>

// Replaces the message line with a text; returns 0.
int16_t show_message(const char* text);

// Blanks the message line; returns 0.
int16_t clear_message();

// Shows a prompt on the message line, leaving the cursor right after it; returns 0.
int16_t show_prompt(const char* text);

// Replaces the debug line with a text; returns 0.
int16_t show_debug(const char* text);

// Blanks the debug line; returns 0.
int16_t clear_debug();

// Room for a message that names a file: messages are composed in 128 characters.
constexpr size_t message_size = 128;

// Formats a message holding one path (%s) and optionally one count (%lu); a path too long
// for the message's 128 characters is shortened to its tail behind "...". Returns the text.
std::string path_message(const char* format, const char* path, unsigned long count = 0);

#endif
