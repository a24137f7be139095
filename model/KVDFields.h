#pragma once
// The typed cells of the game tables, one field class per cell type.
//
// Every class keeps the base field's text rule: a cell read from a file keeps its exact text
// until its value changes, and a rejected text leaves the field as it was.

#include "KVDTables.h"

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorkant {

// ---- scalars -------------------------------------------------------------------------------

class tKVDIntField : public tKVDField {
  VORKANT_FIELD_CLASS

public:
  void SetIntValue(std::int32_t n) override;

protected:
  void ParseValue(std::string_view text) override;
  std::string FormatValue() const override;
  std::string ValueDifference(const tKVDField& base) const override;
};

// IntValue always holds RealValue rounded, halves to even.
class tKVDFloatField : public tKVDIntField {
  VORKANT_FIELD_CLASS

public:
  void SetRealValue(double x) override;
  void SetIntValue(std::int32_t n) override;

protected:
  void ParseValue(std::string_view text) override;
  std::string FormatValue() const override;
  std::string ValueDifference(const tKVDField& base) const override;
};

// IntValue is the index of a value-list entry; texts are entry names, never indices. An index
// outside the list (only SetIntValue can store one) cannot be written: GetText raises EListError.
class tKVDEnumField : public tKVDIntField {
  VORKANT_FIELD_CLASS

protected:
  void ParseValue(std::string_view text) override;
  std::string FormatValue() const override;
  std::string ValueDifference(const tKVDField& base) const override;
};

// ---- number lists --------------------------------------------------------------------------

// Count elements, one per level in a level table. Differences and patches are positional:
// "№,6" changes element 1 only. Element indices outside 0..Count-1 raise EListError.
class tKVDIntList : public tKVDField {
  VORKANT_FIELD_CLASS

public:
  // A negative count is taken as 0; kept elements keep their values, new ones are 0.
  void SetCount(std::int32_t n) override;
  // A piece that does not convert raises EConvertError (not wrapped) and changes nothing.
  void ApplyText(std::string_view text) override;

  virtual std::int32_t GetItem(int i) const;
  virtual void SetItem(int i, std::int32_t n);

protected:
  void ParseValue(std::string_view text) override;
  std::string FormatValue() const override;
  // Elements pair by position; a list whose length differs from the base's is written whole.
  std::string ValueDifference(const tKVDField& base) const override;
  // Refuses, with EConvertError, elements that ApplyText must not store; all pass here.
  virtual void CheckItems(const std::vector<std::int32_t>& items) const;

  std::vector<std::int32_t> mItems; // always Count elements
};

// Keeps its elements as reals; GetItem rounds halves to even.
class tKVDFloatList : public tKVDIntList {
  VORKANT_FIELD_CLASS

public:
  void SetCount(std::int32_t n) override;
  void ApplyText(std::string_view text) override;
  std::int32_t GetItem(int i) const override;
  void SetItem(int i, std::int32_t n) override;

  double GetRealItem(int i) const;
  void SetRealItem(int i, double x);
  // Element i in the number format the field writes it in its cell.
  virtual std::string RealItemText(int i) const;

protected:
  void ParseValue(std::string_view text) override;
  std::string FormatValue() const override;
  std::string ValueDifference(const tKVDField& base) const override;

  std::vector<double> mRealItems; // always Count elements; mItems stays empty
};

// Five integers and a ship name; an empty name means an empty cell. Differences and patches
// cover the numbers only.
class tKVDShipInfo : public tKVDIntList {
  VORKANT_FIELD_CLASS

public:
  tKVDShipInfo();

  const std::string& ShipName() const { return mShipName; }
  // Five pieces set the numbers; a sixth, everything after the fifth comma, sets the name.
  void ApplyText(std::string_view text) override;

protected:
  void ParseValue(std::string_view text) override;
  std::string FormatValue() const override;
  std::string ValueDifference(const tKVDField& base) const override;

private:
  std::string mShipName;
};

// ---- named parameters and the matrix -------------------------------------------------------

// Element i is the parameter named by value-list entry i. A Count that differs from the list
// (a level table resizes every field) is safe: only parameters that have both an entry and an
// element are read or written.
class tKVDIntParams : public tKVDIntList {
  VORKANT_FIELD_CLASS

public:
  void SetValueList(const tStringList* list) override;

protected:
  void ParseValue(std::string_view text) override;
  std::string FormatValue() const override;
};

class tKVDFloatParams : public tKVDFloatList {
  VORKANT_FIELD_CLASS

public:
  void SetValueList(const tStringList* list) override;
  // Shorter exponents than a real list's: 1E-5, not 1E-005.
  std::string RealItemText(int i) const override;

protected:
  void ParseValue(std::string_view text) override;
  std::string FormatValue() const override;
};

// A parameter whose value-list entry carries a name list holds an index into it and is written
// as that entry's name. IsEmpty tells an empty cell, which is written empty again while all its
// values are 0.
class tKVDUnitParams : public tKVDIntParams {
  VORKANT_FIELD_CLASS

public:
  bool IsEmpty() const { return mIsEmpty; }

protected:
  void ParseValue(std::string_view text) override;
  std::string FormatValue() const override;
  // A parameter with a name list must hold an index into it, or it could not be written.
  void CheckItems(const std::vector<std::int32_t>& items) const override;

private:
  bool mIsEmpty = true;
};

// Whether fields of the class are parameters: a cell names entries of the value list, each with
// its value.
bool IsParameterClass(const tKVDFieldClass* type);

// Count rows of reals with one column per value-list entry. Cell indices outside the rectangle
// raise EListError.
class tKVDFloatMatrix : public tKVDField {
  VORKANT_FIELD_CLASS

public:
  void SetCount(std::int32_t n) override;
  void SetValueList(const tStringList* list) override;

  int RowCount() const { return static_cast<int>(mCells.size()); }
  int ColumnCount() const { return mColumnCount; }
  double Cell(int row, int column) const;
  void SetCell(int row, int column, double x);

protected:
  void ParseValue(std::string_view text) override;
  std::string FormatValue() const override;

private:
  std::vector<std::vector<double>> mCells;
  int mColumnCount = 0;

  void Resize();
};

// ---- sets ----------------------------------------------------------------------------------

// Member k stands for value-list entry k; entries from 256 on cannot be members.
using tKVDEnumItems = std::bitset<256>;

class tKVDEnumSet : public tKVDField {
  VORKANT_FIELD_CLASS

public:
  tKVDEnumSet();

  const tKVDEnumItems& Members() const { return mMembers; }
  // False for any index outside 0..255.
  bool HasMember(int index) const;
  void SetMembers(const tKVDEnumItems& members);

protected:
  void ParseValue(std::string_view text) override;
  std::string FormatValue() const override;
  // "№" for equal members, else the whole set text.
  std::string ValueDifference(const tKVDField& base) const override;

private:
  tKVDEnumItems mMembers;
};

// Groups of entries, written in nested braces; group 0 is Members, the one the editors see.
class tKVDBuildSet : public tKVDEnumSet {
  VORKANT_FIELD_CLASS

public:
  int GroupCount() const { return 1 + static_cast<int>(mGroups.size()); }
  // Group indices outside 0..GroupCount()-1 raise EListError.
  const tKVDEnumItems& GetGroup(int i) const;
  // Replaces group i; i == GroupCount() appends a group.
  void SetGroup(int i, const tKVDEnumItems& members);

protected:
  void ParseValue(std::string_view text) override;
  std::string FormatValue() const override;
  // Compares every group, not only group 0, so that a patch carries a change of any group.
  std::string ValueDifference(const tKVDField& base) const override;

private:
  std::vector<tKVDEnumItems> mGroups; // groups 1 and up
};

// ---- registry ------------------------------------------------------------------------------

// The field classes of the type positions 0..18 of the structure description; nullptr beyond.
inline constexpr int RegistryFieldClassCount = 19;
const tKVDFieldClass* RegistryFieldClass(int position);

} // namespace vorkant
