// Unit-test support: curses on a screen that is written to /dev/null, read back through
// curses itself, and the game's global state put back to its start.
#ifndef TESSARY_TESTS_OFFSCREEN_H
#define TESSARY_TESTS_OFFSCREEN_H

#include <curses.h>

#include <cstddef>
#include <functional>
#include <string>

#include "support/files.h"

// Starts curses on an invisible screen of the given size and terminal type and creates the
// game's windows.
void open_offscreen(int lines = 25, int columns = 80, const char* terminal = "xterm");

// Ends the invisible screen; the window globals are null again.
void close_offscreen();

// Up to length characters of a window from a row and column on (-1: to the window's
// edge), trailing blanks removed.
std::string window_text(WINDOW* window, int row, int column = 0, int length = -1);

// The message line and the debug line as the player would read them.
std::string message_line();
std::string debug_line();

// Puts every global of the game but the windows back as it is before start-up: the
// Dictionary, its path and both lists freed, every setting at its default, the Board
// blank and linked.
void reset_game_state();

// Makes the keys the invisible screen's keyboard input, followed by the end of input (a
// read past them ends the program, as a closed keyboard does).
void queue_keys(const std::string& keys);

// How many of the queued keys have not been read yet.
size_t unread_keys();

// Runs action on a thread of its own with a keyboard that holds nothing until the action
// waits for a key: then at_wait(n) may look at the screen (n counts the waits from 0) and
// keys[n] is typed. Returns the number of waits. A wait beyond the last key fails the test
// and gets the end of input. The keyboard is /dev/null again afterwards.
int run_with_keys(const std::function<void()>& action, const std::string& keys,
                  const std::function<void(int)>& at_wait = nullptr);

// Keeps everything curses sends to the invisible terminal from now on, until the screen is
// closed; screen_output() returns it, escape sequences and all.
void record_screen_output();
std::string screen_output();

#endif
