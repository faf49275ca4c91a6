// The command loop and its pop-up menu.
#ifndef TESSARY_SHELL_COMMAND_LOOP_H
#define TESSARY_SHELL_COMMAND_LOOP_H

// The only keys that close the menu.
constexpr const char* menu_keys = "QqPpRrVvCcLlSsMmGgDdWw?1234";

// Reads and runs command keys until Q or q; returns 0.
int command_loop();

// Shows the menu until a key of menu_keys is pressed; returns that key.
int show_menu();

#endif
