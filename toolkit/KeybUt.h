// KeybUt: the set of keys held down and the chord tables that map key
// combinations to command identifiers.
#pragma once
#include <cstdint>

// Virtual-key codes the chords use.
enum : uint32_t {
  vkTab = 0x09,
  vkReturn = 0x0D,
  vkShift = 0x10,
  vkControl = 0x11,
  vkMenu = 0x12,
  vkEscape = 0x1B,
  vkLeft = 0x25,
  vkUp = 0x26,
  vkRight = 0x27,
  vkDown = 0x28,
};

// Command identifiers of the toolkit.
enum : uint32_t {
  cmdTab = 9,
  cmdEnter = 11,
  cmdLeft = 12,
  cmdRight = 13,
  cmdUp = 14,
  cmdDown = 15,
  cmdMnemonic = 0x80000000,     // or-ed with a control identifier: click that control
  cmdSecondChord = 0xC0000000,  // or-ed with a control identifier: click that control
  cmdControlMask = 0x3FFFFFFF,  // the control identifier in such a command
};

// Bit 31 of an entry's count: the entry is disabled.
const uint32_t chordDisabled = 0x80000000u;
// A window's chord table: 256 values (1024 bytes), all 0 when empty.
const int32_t chordTableValues = 256;
const int32_t chordTableBytes = chordTableValues * 4;
// Slots of the process-wide key state.
const int32_t keyStateSlots = 256;

// The keys held down, in the order they were pressed, without duplicates.
struct TKeyState {
  int32_t capacity;
  int32_t count;
  uint32_t* keys;  // capacity slots (allocated with the record)
};

// Built-in chords {count, keys...}.
extern const uint32_t ChordTab[2];
extern const uint32_t ChordEscape[2];
extern const uint32_t ChordEnter[2];
extern const uint32_t ChordLeft[2];
extern const uint32_t ChordRight[2];
extern const uint32_t ChordUp[2];
extern const uint32_t ChordDown[2];
// The built-in chords in the order Tab, Escape, Enter, Left, Right, Up, Down.
extern const uint32_t* const BuiltInChords[7];

// {2, vkMenu, character code} into out.
void MakeMnemonicChord(uint32_t out[3], uint8_t character);

TKeyState* KeyStateCreate(int32_t capacity);
void KeyStateFree(TKeyState* state);
void KeyStateClear(TKeyState* state);
// Key data is the lParam of the key message (bit 31 released, bit 29 Alt held).
void KeyStateUpdate(TKeyState* state, uint32_t virtualKey, uint32_t keyData);
bool KeyStateHas(const TKeyState* state, uint32_t virtualKey);
// The identifier of the next entry matching the held keys after the entry with
// identifier after (0: the first); 0 when none. Reads at most chordTableValues values.
uint32_t ChordFind(const TKeyState* state, const uint32_t* table, uint32_t after);
// Binds chord ({count, keys...}) to id, replacing the first entry with id, or
// removes every entry with id when chord is null. False (table unchanged) when
// the result would not fit the chordTableValues values of the table.
bool ChordSet(uint32_t* table, uint32_t id, const uint32_t* chord);
