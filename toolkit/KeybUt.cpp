// Key state (the keys held down) and chord tables (chords mapped to command
// identifiers).
#include "KeybUt.h"

#include <cstdlib>
#include <cstring>

// Keeps the held keys as a compact array in press order and looks that set up in a flat table of
// entries, each a count, its keys and an identifier, ended by a zero count. KeyStateUpdate
// maintains the set from key messages, ChordFind walks the table for matches, and ChordSet edits
// the table in place. The walks step by EntryValues, so a table has to start out zeroed or well
// formed.
const uint32_t ChordTab[2] = {1, vkTab};
const uint32_t ChordEscape[2] = {1, vkEscape};
const uint32_t ChordEnter[2] = {1, vkReturn};
const uint32_t ChordLeft[2] = {1, vkLeft};
const uint32_t ChordRight[2] = {1, vkRight};
const uint32_t ChordUp[2] = {1, vkUp};
const uint32_t ChordDown[2] = {1, vkDown};
const uint32_t* const BuiltInChords[7] = {ChordTab,   ChordEscape, ChordEnter, ChordLeft,
                                          ChordRight, ChordUp,     ChordDown};

// The character is later compared with virtual-key codes, which for letters are the upper-case
// ASCII codes, so a lower-case letter would not match its key.
void MakeMnemonicChord(uint32_t out[3], uint8_t character) {
  out[0] = 2;
  out[1] = vkMenu;
  out[2] = character;
}

TKeyState* KeyStateCreate(int32_t capacity) {
  if (capacity < 0) capacity = 0;
  // One zeroed block holds the record and the slots behind it, so a single free releases both.
  size_t bytes = sizeof(TKeyState) + (size_t)capacity * sizeof(uint32_t);
  TKeyState* s = static_cast<TKeyState*>(std::calloc(1, bytes));
  if (!s) return nullptr;
  s->capacity = capacity;
  s->keys = reinterpret_cast<uint32_t*>(s + 1);
  return s;
}

void KeyStateFree(TKeyState* state) { std::free(state); }

void KeyStateClear(TKeyState* state) {
  if (state) state->count = 0;
}

namespace {
int32_t KeyIndex(const TKeyState* s, uint32_t key) {
  for (int32_t i = 0; i < s->count; i++)
    if (s->keys[i] == key) return i;
  return -1;
}

void KeyDown(TKeyState* s, uint32_t key) {
  // Auto-repeat reports the same key down again, so a key already held is not added. A full set
  // drops new keys.
  if (KeyIndex(s, key) < 0 && s->count < s->capacity) s->keys[s->count++] = key;
}

void KeyUp(TKeyState* s, uint32_t key) {
  int32_t i = KeyIndex(s, key);
  if (i < 0) return;
  std::memmove(s->keys + i, s->keys + i + 1, (size_t)(s->count - i - 1) * sizeof(uint32_t));
  s->keys[--s->count] = 0;
}
}  // namespace

bool KeyStateHas(const TKeyState* state, uint32_t virtualKey) {
  return state && KeyIndex(state, virtualKey) >= 0;
}

void KeyStateUpdate(TKeyState* state, uint32_t virtualKey, uint32_t keyData) {
  if (!state) return;
  uint32_t key = virtualKey & 0xFFFF;
  if (keyData & 0x80000000u)
    KeyUp(state, key);
  else
    KeyDown(state, key);
  // Bit 29 in the message of another key corrects the Alt entry, so an Alt release that never
  // arrived is made up for at the next key.
  if (key != vkMenu) {
    if (keyData & 0x20000000u)
      KeyDown(state, vkMenu);
    else
      KeyUp(state, vkMenu);
  }
}

namespace {
// Values of the entry at position i (count, keys, id); 0 when it does not fit
// in the table.
int32_t EntryValues(const uint32_t* table, int32_t i) {
  // The disabled bit is no part of the length, so a walk steps over a disabled entry like any
  // other: {2, vkMenu, 70, id} spans 4 values either way.
  uint32_t n = table[i] & ~chordDisabled;
  if (n > (uint32_t)(chordTableValues - i - 2)) return 0;
  return (int32_t)n + 2;
}

bool EntryMatches(const TKeyState* s, const uint32_t* entry) {
  if (entry[0] & chordDisabled) return false;
  if ((int32_t)entry[0] != s->count) return false;
  for (int32_t k = 0; k < s->count; k++) {
    bool found = false;
    // Order does not matter. With equal counts and no duplicates among the held keys, finding each
    // held key in the entry proves both sets equal.
    for (int32_t j = 1; j <= s->count && !found; j++) found = entry[j] == s->keys[k];
    if (!found) return false;
  }
  return true;
}

// Position of the end mark (the values in use before it).
int32_t TableEnd(const uint32_t* table) {
  int32_t i = 0;
  while (i < chordTableValues && table[i] != 0) {
    int32_t len = EntryValues(table, i);
    if (!len) break;
    i += len;
  }
  return i;
}

int32_t FindEntry(const uint32_t* table, int32_t from, int32_t end, uint32_t id) {
  for (int32_t i = from; i < end; i += EntryValues(table, i))
    if (table[i + EntryValues(table, i) - 1] == id) return i;
  return -1;
}
}  // namespace

uint32_t ChordFind(const TKeyState* state, const uint32_t* table, uint32_t after) {
  if (!state || !table || state->count == 0) return 0;
  // With after set, matches are skipped up to and including the one with that identifier. If that
  // entry no longer matches the held keys, the answer is 0.
  bool passing = after != 0;
  int32_t end = TableEnd(table);
  for (int32_t i = 0; i < end; i += EntryValues(table, i)) {
    if (!EntryMatches(state, table + i)) continue;
    uint32_t id = table[i + EntryValues(table, i) - 1];
    if (!passing) return id;
    if (id == after) passing = false;
  }
  return 0;
}

bool ChordSet(uint32_t* table, uint32_t id, const uint32_t* chord) {
  if (!table) return false;
  int32_t end = TableEnd(table);
  int32_t at = FindEntry(table, 0, end, id);
  if (!chord) {
    while (at >= 0) {
      int32_t len = EntryValues(table, at);
      std::memmove(table + at, table + at + len, (size_t)(end + 1 - at - len) * 4);
      end -= len;
      std::memset(table + end + 1, 0, (size_t)len * 4);
      // The entry behind the removed one has moved to at, so the search goes on from there.
      at = FindEntry(table, at, end, id);
    }
    return true;
  }
  int32_t n = (int32_t)(chord[0] & ~chordDisabled);
  // A count of 0 would read as the end mark and hide the entries behind it.
  if (n <= 0 || n > chordTableValues) return false;
  int32_t oldLen = at >= 0 ? EntryValues(table, at) : 0;
  int32_t newLen = n + 2;
  // The table keeps room for its end mark.
  if (end - oldLen + newLen + 1 > chordTableValues) return false;
  uint32_t disabled = 0;
  if (at < 0) {
    at = end;
    table[at + newLen] = 0;
  } else {
    // A replaced entry stays enabled or disabled; the rest of the table (with
    // the end mark) moves by the change in length.
    disabled = table[at] & chordDisabled;
    std::memmove(table + at + newLen, table + at + oldLen, (size_t)(end + 1 - at - oldLen) * 4);
    // Clears what the shift left behind: with the end at 10, going from 4 values to 3 puts the
    // mark at 9 and zeroes position 10.
    if (newLen < oldLen)
      std::memset(table + end + 1 - (oldLen - newLen), 0, (size_t)(oldLen - newLen) * 4);
  }
  table[at] = (uint32_t)n | disabled;
  std::memcpy(table + at + 1, chord + 1, (size_t)n * 4);
  table[at + newLen - 1] = id;
  return true;
}
