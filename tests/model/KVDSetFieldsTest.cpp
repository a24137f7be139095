/*
 * Covers cells that hold sets of list entries: plain sets, and building sets made of one or more
 * groups in braces. Case tables from FieldChecks.h check formats, differences, patches and
 * refusals, and the last two tests work on the members and groups themselves. Members are indices
 * into the column's value list, so the order of that list decides how a set is written.
 */
#include "FieldChecks.h"

using namespace fieldchecks;

namespace {

const tKVDFieldClass* const EnumSet = &tKVDEnumSet::ClassInfo;
const tKVDFieldClass* const BuildSet = &tKVDBuildSet::ClassInfo;
const tStringList* const factions = &Lists().factions;
const tStringList* const items = &Lists().items; // X, X21, 1, X-1
const tStringList* const buildings = &Lists().buildings;

// Turns list indices into the set a field should hold. Pass no negative index: the cast would make
// it a huge one.
tKVDEnumItems Members(std::initializer_list<int> indices) {
  tKVDEnumItems set;
  for (int k : indices) set.set(static_cast<std::size_t>(k));
  return set;
}

} // namespace

TEST(KVDSetFields, CellsKeepTheirTextUntilChangedThenAreWrittenInTheirFormat) {
  // Members come out in list order, so "gaul,rome" is written as "rome, gaul", and a text with a
  // comma gets quotes. A lone group is written "{ farm }", while nested groups have no blank
  // before the closing brace.
  ExpectFormats({
      {EnumSet, factions, NoCount, "gaul", "gaul"},
      {EnumSet, factions, NoCount, "\"gaul\"", "gaul"},
      {EnumSet, factions, NoCount, "{gaul}", "gaul"},
      {EnumSet, factions, NoCount, "\"gaul,rome\"", "\"rome, gaul\""},
      {EnumSet, factions, NoCount, "\"rome, gaul,\"", "\"rome, gaul\""},
      {EnumSet, factions, NoCount, "", ""},
      {EnumSet, items, NoCount, "\"X1, X21, 1\"", "\"X, X21, 1\""},
      {EnumSet, items, NoCount, "X-1", "X-1"},
      {BuildSet, buildings, NoCount, "farm", "{ farm }"},
      {BuildSet, buildings, NoCount, "{ farm }", "{ farm }"},
      {BuildSet, buildings, NoCount, "\"farm,walls\"", "\"{ farm, walls }\""},
      {BuildSet, buildings, NoCount, "\"{ { farm,walls}, { barracks}}\"",
       "\"{ { farm,walls}, { barracks}}\""},
      {BuildSet, buildings, NoCount, "\"{ {barracks},{farm}}\"", "\"{ { barracks}, { farm}}\""},
      {BuildSet, buildings, NoCount, "\"{ {}, { walls}}\"", "\"{ {}, { walls}}\""},
      {BuildSet, buildings, NoCount, "", ""},
  });
  // A new set is not empty: it holds entry 0. Only an empty text, as in the cases above, gives an
  // empty set.
  EXPECT_EQ(Make(EnumSet, factions, NoCount)->GetText(), "rome");
  EXPECT_EQ(Make(BuildSet, buildings, NoCount)->GetText(), "{ farm }");
}

TEST(KVDSetFields, DifferencesAreWholeSetTexts) {
  // Sets are compared by members, so another order is no change. A changed set is reported whole,
  // in the text it was given: "farm, walls" gets no braces here.
  ExpectDifferences({
      {EnumSet, factions, NoCount, "rome", "\"rome, gaul\"", "\"rome, gaul\""},
      {EnumSet, factions, NoCount, "\"rome, gaul\"", "\"gaul,rome\"", "№"},
      {BuildSet, buildings, NoCount, "{ farm }", "\"farm, walls\"", "\"farm, walls\""},
      // A change in a later group is reported too, so a patch carries it.
      {BuildSet, buildings, NoCount, "\"{ { farm}, { walls}}\"", "\"{ { farm}, { barracks}}\"",
       "\"{ { farm}, { barracks}}\""},
  });
}

TEST(KVDSetFields, PatchesAreWholeSetTexts) {
  ExpectPatches({
      {EnumSet, factions, NoCount, "rome", "\"gaul,rome\"", "\"gaul,rome\""},
      {BuildSet, buildings, NoCount, "{ farm }", "\"{ { farm}, { walls}}\"",
       "\"{ { farm}, { walls}}\""},
  });
}

TEST(KVDSetFields, RejectedTextsLeaveTheFieldAsItWas) {
  // An empty name between commas is refused, although a trailing comma is accepted by the format
  // cases.
  ExpectRejectedTexts({
      {EnumSet, factions, NoCount, "rome", "\"rome,,gaul\""},
      {EnumSet, factions, NoCount, "rome", "\"rome, nobody\""},
      // No group is stored unless all of them read.
      {BuildSet, buildings, NoCount, "\"{ { farm}, { walls}}\"", "\"{ { barracks}, { nobody}}\""},
      {BuildSet, buildings, NoCount, "\"{ { farm}, { walls}}\"", "\"{ { barracks, walls\""},
      {BuildSet, buildings, NoCount, "\"{ { farm}, { walls}}\"", "nobody"}, // no group at all
  });
}

TEST(KVDSetFields, MembersAreEntriesBelow256) {
  tStringList wide;
  for (int k = 0; k < 300; ++k) wide.Add("e" + std::to_string(k) + "=");
  // Both names are in the list, so the text is accepted, but e299 has index 299 and is left out of
  // the set without an error.
  auto field = Parsed(EnumSet, &wide, NoCount, "\"e5, e299\"");
  auto& set = As<tKVDEnumSet>(*field);
  EXPECT_EQ(set.Members(), Members({5}));
  EXPECT_TRUE(set.HasMember(5));
  // An index outside 0 to 255 answers false instead of throwing.
  EXPECT_FALSE(set.HasMember(256));
  EXPECT_FALSE(set.HasMember(-1));
  set.SetMembers(Members({1, 255}));
  EXPECT_EQ(field->GetText(), "\"e1, e255\"");
  // A base of another family is a misuse, not data.
  EXPECT_THROW(field->Difference(*Make(&tKVDIntList::ClassInfo, nullptr, 1)), EInvalidCast);
}

TEST(KVDSetFields, BuildSetGroups) {
  auto field = Parsed(BuildSet, buildings, NoCount, "{ farm }");
  auto& set = As<tKVDBuildSet>(*field);
  // There is one group, number 0, so setting group 1 appends. With two groups, setting group 3
  // would leave a gap and throws.
  set.SetGroup(1, Members({2}));
  EXPECT_EQ(set.GroupCount(), 2);
  EXPECT_EQ(field->GetText(), "\"{ { farm}, { walls}}\"");
  set.SetMembers(Members({2}));
  EXPECT_EQ(field->GetText(), "\"{ { walls}, { walls}}\"") << "group 0 is Members";
  EXPECT_THROW(set.GetGroup(2), EListError);
  EXPECT_THROW(set.SetGroup(3, {}), EListError);

  // A new text replaces all groups: the count falls from 2 to 1.
  field->SetText("\"farm,barracks\"");
  EXPECT_EQ(set.GroupCount(), 1);
  EXPECT_EQ(set.GetGroup(0), Members({0, 1}));
  // An empty group keeps its place, so barracks stays in group 1.
  field->SetText("\"{ {}, { barracks}}\"");
  EXPECT_EQ(set.GetGroup(0), Members({}));
  EXPECT_EQ(set.GetGroup(1), Members({1}));
}
