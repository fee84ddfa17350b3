// Key state and chord tables.
#include "KeybUt.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const uint32_t kDown = 0;               // key data of a key press without Alt
const uint32_t kAlt = 0x20000000;       // bit 29: Alt held
const uint32_t kUp = 0xC0000000;        // bit 31 (and 30): released

struct KeyStateFixture : ::testing::Test {
  TKeyState* s = KeyStateCreate(keyStateSlots);
  std::vector<uint32_t> table = std::vector<uint32_t>(chordTableValues, 0);
  ~KeyStateFixture() override { KeyStateFree(s); }
  std::vector<uint32_t> Held() const { return std::vector<uint32_t>(s->keys, s->keys + s->count); }
  // All identifiers bound to the held chord, in table order.
  std::vector<uint32_t> AllMatches() const {
    std::vector<uint32_t> ids;
    for (uint32_t id = ChordFind(s, table.data(), 0); id; id = ChordFind(s, table.data(), id))
      ids.push_back(id);
    return ids;
  }
  void Bind(uint32_t id, std::vector<uint32_t> keys) {
    keys.insert(keys.begin(), (uint32_t)keys.size());
    ASSERT_TRUE(ChordSet(table.data(), id, keys.data()));
  }
};

typedef KeyStateFixture KeybUtTest;

TEST_F(KeybUtTest, KeyStateFollowsPressesReleasesAndAlt) {
  EXPECT_EQ(s->capacity, keyStateSlots);
  EXPECT_EQ(s->count, 0);
  KeyStateUpdate(s, vkMenu, kAlt);
  KeyStateUpdate(s, 'X', kAlt);
  EXPECT_EQ(Held(), (std::vector<uint32_t>{vkMenu, 'X'}));
  KeyStateUpdate(s, 'X', kAlt | 0x40000000);  // auto-repeat
  EXPECT_EQ(s->count, 2);
  // X with bit 29 clear: Alt is no longer held even without its release.
  KeyStateUpdate(s, 'X', kDown);
  EXPECT_EQ(Held(), (std::vector<uint32_t>{'X'}));
  KeyStateUpdate(s, vkShift, kDown);
  KeyStateUpdate(s, 0x10000 | 'Y', kDown);  // only the low 16 bits are the key
  KeyStateUpdate(s, 'X', kUp);
  EXPECT_EQ(Held(), (std::vector<uint32_t>{vkShift, 'Y'}));
  EXPECT_EQ(s->keys[2], 0u);  // the freed slot is cleared
  KeyStateUpdate(s, 'Q', kUp);  // not held: nothing
  EXPECT_EQ(s->count, 2);
  KeyStateClear(s);
  EXPECT_EQ(s->count, 0);
}

TEST_F(KeybUtTest, FullKeyStateIgnoresFurtherKeys) {
  TKeyState* small = KeyStateCreate(2);
  KeyStateUpdate(small, 'A', kDown);
  KeyStateUpdate(small, 'B', kDown);
  KeyStateUpdate(small, 'C', kDown);
  EXPECT_EQ(small->count, 2);
  EXPECT_TRUE(KeyStateHas(small, 'B'));
  EXPECT_FALSE(KeyStateHas(small, 'C'));
  KeyStateFree(small);
}

TEST_F(KeybUtTest, MnemonicChordMatchesOnlyWithAlt) {
  uint32_t mnemonic[3];
  MakeMnemonicChord(mnemonic, 'X');
  ASSERT_TRUE(ChordSet(table.data(), cmdMnemonic | 0x1234, mnemonic));
  Bind(77, {'X'});
  KeyStateUpdate(s, vkMenu, kAlt);
  KeyStateUpdate(s, 'X', kAlt);
  EXPECT_EQ(AllMatches(), (std::vector<uint32_t>{cmdMnemonic | 0x1234}));
  KeyStateUpdate(s, 'X', kDown);
  EXPECT_EQ(AllMatches(), (std::vector<uint32_t>{77}));
}

TEST_F(KeybUtTest, ChordFindWalksMatchesInTableOrder) {
  ASSERT_TRUE(ChordSet(table.data(), cmdTab, ChordTab));
  ASSERT_TRUE(ChordSet(table.data(), 20, ChordTab));
  ASSERT_TRUE(ChordSet(table.data(), cmdEnter, ChordEnter));
  KeyStateUpdate(s, vkTab, kDown);
  EXPECT_EQ(ChordFind(s, table.data(), 0), 9u);
  EXPECT_EQ(ChordFind(s, table.data(), 9), 20u);
  EXPECT_EQ(ChordFind(s, table.data(), 20), 0u);
  EXPECT_EQ(ChordFind(s, table.data(), 11), 0u);
  // Shift+Tab is two keys: the one-key Tab chord does not match.
  KeyStateUpdate(s, vkShift, kDown);
  EXPECT_EQ(ChordFind(s, table.data(), 0), 0u);
  // No set, no table, an empty set.
  EXPECT_EQ(ChordFind(nullptr, table.data(), 0), 0u);
  EXPECT_EQ(ChordFind(s, nullptr, 0), 0u);
  KeyStateClear(s);
  EXPECT_EQ(ChordFind(s, table.data(), 0), 0u);
}

TEST_F(KeybUtTest, KeyOrderDoesNotMatter) {
  Bind(30, {vkControl, vkShift, 'S'});
  KeyStateUpdate(s, 'S', kDown);
  KeyStateUpdate(s, vkShift, kDown);
  KeyStateUpdate(s, vkControl, kDown);
  EXPECT_EQ(AllMatches(), (std::vector<uint32_t>{30}));
}

TEST_F(KeybUtTest, DisabledEntriesAreSkippedButStillEdited) {
  Bind(9, {vkTab});
  Bind(5, {vkTab});
  table[0] |= chordDisabled;
  KeyStateUpdate(s, vkTab, kDown);
  EXPECT_EQ(AllMatches(), (std::vector<uint32_t>{5}));
  // Replacing the disabled entry's keys keeps it disabled and in place.
  ASSERT_TRUE(ChordSet(table.data(), 9, ChordEscape));
  EXPECT_EQ(table[0], 1u | chordDisabled);
  EXPECT_EQ(table[1], (uint32_t)vkEscape);
  ASSERT_TRUE(ChordSet(table.data(), 9, nullptr));
  EXPECT_EQ((std::vector<uint32_t>(table.begin(), table.begin() + 4)),
            (std::vector<uint32_t>{1, vkTab, 5, 0}));
}

TEST_F(KeybUtTest, ChordSetReplacesAppendsAndRemoves) {
  ASSERT_TRUE(ChordSet(table.data(), cmdTab, ChordTab));
  ASSERT_TRUE(ChordSet(table.data(), cmdTab, ChordTab));
  EXPECT_EQ((std::vector<uint32_t>(table.begin(), table.begin() + 4)),
            (std::vector<uint32_t>{1, vkTab, 9, 0}));
  ASSERT_TRUE(ChordSet(table.data(), cmdLeft, ChordLeft));
  ASSERT_TRUE(ChordSet(table.data(), cmdRight, ChordRight));
  // One key to two keys: the entries after it move up and keep their order.
  Bind(cmdLeft, {vkMenu, 'L'});
  const std::vector<uint32_t> grown = {1, vkTab, 9, 2, vkMenu, 'L', 12, 1, vkRight, 13, 0, 0};
  EXPECT_EQ((std::vector<uint32_t>(table.begin(), table.begin() + 12)), grown);
  // And back: the table shrinks and leaves no stale values behind it.
  ASSERT_TRUE(ChordSet(table.data(), cmdLeft, ChordLeft));
  const std::vector<uint32_t> shrunk = {1, vkTab, 9, 1, vkLeft, 12, 1, vkRight, 13, 0, 0, 0};
  EXPECT_EQ((std::vector<uint32_t>(table.begin(), table.begin() + 12)), shrunk);
  // Removal takes every entry with the identifier.
  ASSERT_TRUE(ChordSet(table.data(), 9, ChordEnter));  // replaces the first 9 only
  ASSERT_TRUE(ChordSet(table.data(), 50, ChordUp));
  table[11] = 9;  // a second entry with identifier 9 (50 -> 9)
  ASSERT_TRUE(ChordSet(table.data(), 9, nullptr));
  const std::vector<uint32_t> removed = {1, vkLeft, 12, 1, vkRight, 13, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ((std::vector<uint32_t>(table.begin(), table.begin() + 12)), removed);
  ASSERT_TRUE(ChordSet(table.data(), 99, nullptr));  // none: nothing happens
  EXPECT_EQ((std::vector<uint32_t>(table.begin(), table.begin() + 12)), removed);
}

TEST_F(KeybUtTest, ChordSetRefusesWhatDoesNotFitTheTable) {
  // 85 entries of 3 values fill 255 values; the end mark takes the last one.
  for (uint32_t id = 1; id <= 85; id++) ASSERT_TRUE(ChordSet(table.data(), id, ChordTab));
  EXPECT_EQ(table[chordTableValues - 1], 0u);
  EXPECT_FALSE(ChordSet(table.data(), 86, ChordTab));
  EXPECT_FALSE(ChordSet(table.data(), 85, (const uint32_t[]){2, vkMenu, 'A'}));
  EXPECT_EQ(table[chordTableValues - 1], 0u);
  EXPECT_EQ(table[chordTableValues - 2], 85u);
  // A table whose counts lie is read no further than its 256 values.
  std::vector<uint32_t> bad(chordTableValues, 1);
  bad[0] = 0x7FFFFFFF;
  KeyStateUpdate(s, 1, kDown);
  EXPECT_EQ(ChordFind(s, bad.data(), 0), 0u);
  // ChordSet takes a broken entry for the end of the table and writes inside it.
  ASSERT_TRUE(ChordSet(bad.data(), 3, ChordTab));
  EXPECT_EQ((std::vector<uint32_t>(bad.begin(), bad.begin() + 5)),
            (std::vector<uint32_t>{1, vkTab, 3, 0, 1}));
}

}  // namespace
