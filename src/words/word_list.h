// Word lists: sorted, duplicate-free sets of words in singly linked nodes.
#ifndef TESSARY_WORDS_WORD_LIST_H
#define TESSARY_WORDS_WORD_LIST_H

#include <cstdint>

#include "tessary.h"

// Returns a new node holding its own copy of word, with no next node. When memory runs
// out the program ends with a line on standard error.
WordNode* new_word_node(const char* word);

// Adds a copy of word in its sorted place unless an equal word is present; returns the
// head of the list afterwards, which the caller stores back.
WordList list_insert(const char* word, WordList head);

// Adds a copy of word in its sorted place in *head unless an equal word is present,
// walking from start, a node of the list whose word sorts before word (null walks from the
// head); returns the node that holds the word and sets *added (when given) to 1 for a new
// node, else 0. Words added in ascending order, each from the node returned last, build a
// list in one step per word.
WordNode* list_insert_from(WordList* head, WordNode* start, const char* word, int16_t* added);

// The most words a game may hold: the counters of play are 16-bit.
constexpr int16_t max_game_words = INT16_MAX;

// Returns 1 when the list holds a word equal to word, otherwise 0.
int16_t list_contains(const char* word, WordList head);

// Returns the number of words in the list.
int16_t list_count(WordList head);

// Frees every node and its word; returns 0. The caller sets its head to null.
int16_t list_free(WordList head);

// Upper-cases a word in place as the game's locale does, as a typed or loaded word is
// before it is compared.
void upper_case_word(char* word);

// Frees the game's two lists, word_list and player_list, and leaves both empty.
void free_game_lists();

#endif
