// Word lists kept in strcmp order, so every walk can stop where a word would stand.
#include "words/word_list.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "screen/terminal.h"

WordNode* new_word_node(const char* word) {
  // No caller can go on without the word, so running out of memory ends the program.
  auto* node = static_cast<WordNode*>(malloc(sizeof(WordNode)));
  if (node == nullptr) exit_fatal("tessary: out of memory while storing a word");
  node->word = strdup(word);
  // The node is freed before the second exit, so a word copy that fails leaves no half-built node
  // behind.
  if (node->word == nullptr) {
    free(node);
    exit_fatal("tessary: out of memory while storing a word");
  }
  node->next = nullptr;
  return node;
}

WordList list_insert(const char* word, WordList head) {
  // Passing the address of the local head lets an insertion before the first node replace it: ACE
  // into ACT, DOG makes the returned head the new ACE node.
  list_insert_from(&head, nullptr, word, nullptr);
  return head;
}

WordNode* list_insert_from(WordList* head, WordNode* start, const char* word, int16_t* added) {
  // link always addresses the pointer a new node would replace, so inserting at the head and
  // inserting after a node are the same splice.
  WordNode** link = start == nullptr ? head : &start->next;
  while (*link != nullptr) {
    int compared = strcmp(word, (*link)->word);
    // Because the list is in strcmp order, the first larger word marks the place; a word larger
    // than all of them ends the walk at the null tail.
    if (compared < 0) break;
    if (compared == 0) {
      if (added != nullptr) *added = 0;
      return *link;
    }
    link = &(*link)->next;
  }
  WordNode* node = new_word_node(word);
  node->next = *link;
  *link = node;
  if (added != nullptr) *added = 1;
  return node;
}

int16_t list_contains(const char* word, WordList head) {
  for (WordNode* node = head; node != nullptr; node = node->next) {
    if (strcmp(word, node->word) == 0) return 1;
  }
  return 0;
}

int16_t list_count(WordList head) {
  int16_t count = 0;
  for (WordNode* node = head; node != nullptr; node = node->next) count++;
  return count;
}

int16_t list_free(WordList head) {
  while (head != nullptr) {
    WordNode* next = head->next;
    free(head->word);
    free(head);
    head = next;
  }
  return 0;
}

void free_game_lists() {
  list_free(word_list);
  word_list = nullptr;
  list_free(player_list);
  player_list = nullptr;
}

void upper_case_word(char* word) {
  // toupper takes its argument as an unsigned char value, so bytes above 127 are converted first
  // rather than passed as negative chars.
  for (char* p = word; *p != '\0'; p++) *p = static_cast<char>(toupper(static_cast<unsigned char>(*p)));
}
