// The terminal's life: checked and taken over at start, handed back at the end, on a fatal
// error and on every signal that ends the game, and stopped for Ctrl-Z.
#ifndef TESSARY_SCREEN_TERMINAL_H
#define TESSARY_SCREEN_TERMINAL_H

#include <cstdint>

// The smallest terminal the layout fits: 80 columns, and one word row in listwin.
constexpr int min_screen_columns = 80;
constexpr int min_screen_lines = 19;

// Starts curses on the program's terminal, with bracketed paste on, the signals that end the
// game handing the terminal back first and Ctrl-Z stopping it cleanly; a reader that leaves
// a pipe, or a file grown past its size limit, fails a write rather than ending the game.
// When standard input or output is not a terminal, the terminal type cannot be used or
// cannot move the cursor, or the terminal is smaller than the layout needs, writes one line
// on standard error and exits with status 1 before drawing anything.
void open_terminal();

// Makes the signals that end the game wait until release_ending_signals(), so that a
// save is finished or undone first; a second signal of the same kind still ends it at once.
void hold_ending_signals();

// Lets the signals that end the game act again; one that came while they were held ends
// the program now, as it would have then.
void release_ending_signals();

// Ends curses and turns bracketed paste off; the terminal is as the game found it.
void close_terminal();

// Blanks the screen and hands the terminal back; returns 0.
int16_t close_screen();

// Leaves curses, writes one line on standard error and exits with status 1.
[[noreturn]] void exit_fatal(const char* text);

// Takes note of the screen's new size, so that a signal that ends the game leaves it whole.
void note_screen_size();

// Returns whether the keyboard speaks UTF-8, as the game's locale says.
bool keyboard_is_utf8();

// Returns whether Ctrl-Z has come and the game has not stopped for it yet.
bool stop_pending();

// Stops the game for Ctrl-Z as the terminal's other programs stop: the screen handed back
// and bracketed paste off while it is stopped, both back after fg; the caller then draws
// the screen again. Called with Ctrl-Z held, which lets it through once all is ready.
void stop_for_ctrl_z();

#endif
