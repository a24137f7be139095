#pragma once
// The typed cells of the game tables, one field class per cell type.
//
// Every class keeps the base field's text rule: a cell read from a file keeps its exact text
// until its value changes, and a rejected text leaves the field as it was.

#include "KVDTables.h"

#include <cstdint>
#include <string>
#include <string_view>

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

} // namespace vorkant
