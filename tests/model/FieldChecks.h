#pragma once
// The checks every field family is put through, each one body over a table of cell cases, and
// the value lists the cases draw from. Case texts are UTF-8 ("№" included) and are used as the
// game's Windows-1251 bytes.

#include "Codec.h"
#include "KVDFields.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace fieldchecks {

using namespace vorkant;

inline std::string W(const char* utf8) {
  return Utf8ToWin1251(utf8);
}

struct ValueLists {
  tStringList kinds, factions, items, buildings, stats, unitStats, projectiles, resources;

  ValueLists() {
    Fill(kinds, {"пехота=Infantry", "конница=Cavalry", "флот=Fleet"});
    Fill(factions, {"rome=Рим", "gaul=Галлия", "carthage=Карфаген"});
    Fill(items, {"X=", "X21=", "1=", "X-1="});
    Fill(buildings, {"farm=", "barracks=", "walls="});
    Fill(stats, {"attack=", "defence=", "speed=", "range=", "morale="});
    Fill(unitStats, {"hp=", "ammo=", "missile=", "range=", "morale="});
    Fill(projectiles, {"arrow=", "bolt=", "stone=", "7="});
    unitStats.SetObjectAt(2, &projectiles);
    Fill(resources, {"gold=", "wood="});
  }

  static void Fill(tStringList& list, std::initializer_list<const char*> entries) {
    for (const char* entry : entries) list.Add(W(entry));
  }
};

inline const ValueLists& Lists() {
  static const ValueLists lists;
  return lists;
}

constexpr int NoCount = -1;

// A field as a row makes it: created, given its value list, then (in a level table) its count.
inline std::unique_ptr<tKVDField> Make(const tKVDFieldClass* type, const tStringList* list,
                                       int count) {
  auto field = type->Create();
  field->SetValueList(list);
  if (count != NoCount) field->SetCount(count);
  return field;
}

inline std::unique_ptr<tKVDField> Parsed(const tKVDFieldClass* type, const tStringList* list,
                                         int count, const char* text) {
  auto field = Make(type, list, count);
  field->SetText(W(text));
  return field;
}

// The field's value in its own format, whatever text it holds.
inline std::string Written(tKVDField& field) {
  field.Changed();
  return field.GetText();
}

template <class T> T& As(tKVDField& field) {
  return dynamic_cast<T&>(field);
}

// A cell keeps its text until changed, is then written in its type's format, and what is
// written reads back to the same value.
struct FormatCase {
  const tKVDFieldClass* type;
  const tStringList* list;
  int count;
  const char* text;
  const char* written;
};

inline void ExpectFormats(std::initializer_list<FormatCase> cases) {
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.text);
    auto field = Parsed(c.type, c.list, c.count, c.text);
    EXPECT_EQ(field->GetText(), W(c.text));
    EXPECT_EQ(Written(*field), W(c.written));
    field->SetText(W(c.written));
    EXPECT_EQ(Written(*field), W(c.written));
  }
}

struct DifferenceCase {
  const tKVDFieldClass* type;
  const tStringList* list;
  int count;
  const char* base;
  const char* text;
  const char* difference;
  int baseCount = NoCount; // when the base has a count of its own
};

inline void ExpectDifferences(std::initializer_list<DifferenceCase> cases) {
  for (const DifferenceCase& c : cases) {
    SCOPED_TRACE(c.text);
    auto base = Parsed(c.type, c.list, c.baseCount == NoCount ? c.count : c.baseCount, c.base);
    auto field = Parsed(c.type, c.list, c.count, c.text);
    EXPECT_EQ(field->Difference(*base), W(c.difference));
  }
}

// One cell of a row difference applied to a field.
struct PatchCase {
  const tKVDFieldClass* type;
  const tStringList* list;
  int count;
  const char* text;
  const char* patch;
  const char* written;
};

inline void ExpectPatches(std::initializer_list<PatchCase> cases) {
  for (const PatchCase& c : cases) {
    SCOPED_TRACE(c.patch);
    auto field = Parsed(c.type, c.list, c.count, c.text);
    ApplyCell(*field, W(c.patch));
    EXPECT_EQ(field->GetText(), W(c.written));
  }
}

// A text the field refuses, through SetText or a patch, leaves text and value as they were.
struct RejectCase {
  const tKVDFieldClass* type;
  const tStringList* list;
  int count;
  const char* good;
  const char* bad;
};

inline void ExpectUnchanged(tKVDField& field, const RejectCase& c) {
  EXPECT_EQ(field.GetText(), W(c.good));
  EXPECT_EQ(Written(field), Written(*Parsed(c.type, c.list, c.count, c.good)));
}

// Refused cell texts raise the conversion error of a cell, with the text.
inline void ExpectRejectedTexts(std::initializer_list<RejectCase> cases) {
  for (const RejectCase& c : cases) {
    SCOPED_TRACE(c.bad);
    auto field = Parsed(c.type, c.list, c.count, c.good);
    try {
      field->SetText(W(c.bad));
      ADD_FAILURE() << "accepted";
    } catch (const EKVDTableError& e) {
      EXPECT_EQ(e.Reason(), EKVDTableError::ReasonBadValue);
      EXPECT_EQ(e.ValueText(), W(c.bad));
    }
    ExpectUnchanged(*field, c);
  }
}

// Refused patches of the list family raise the plain conversion error.
inline void ExpectRejectedListPatches(std::initializer_list<RejectCase> cases) {
  for (const RejectCase& c : cases) {
    SCOPED_TRACE(c.bad);
    auto field = Parsed(c.type, c.list, c.count, c.good);
    EXPECT_THROW(field->ApplyText(W(c.bad)), EConvertError);
    ExpectUnchanged(*field, c);
  }
}

// Real values read as integers: halves go to the even neighbour.
struct RoundingCase {
  double real;
  std::int32_t rounded;
};
inline constexpr RoundingCase HalfEvenCases[] = {{2.5, 2}, {3.5, 4},    {-2.5, -2}, {0.5, 0},
                                                 {1.5, 2}, {2.4999, 2}, {-3.5, -4}};

} // namespace fieldchecks
