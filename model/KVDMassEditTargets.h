#pragma once
// The places of a row a mass edit reads and sets, for the KVDMassEdit parts: a whole cell, or
// one element of a list, parameter or set cell, each read and set through its field.

#include "KVDStruc.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace vorkant::massedit {

enum class tTargetKind {
  Text,        // a whole cell that holds no number: read and set as its text
  Integer,     // a whole integer cell
  Real,        // a whole real cell
  IntegerItem, // an element of an integer list or parameter cell
  RealItem,    // an element of a real list or parameter cell
  NamedItem,   // a unit parameter written as a name of its own list
  Member,      // one entry of a set: 1 when it is a member, else 0
};

struct tTarget {
  int Column = -1;
  int Element = -1;
  tTargetKind Kind = tTargetKind::Text;
  std::string Label;                  // the caption, with ":" and the element for an element
  const tStringList* Names = nullptr; // NamedItem: the list of its names

  bool IsNumber() const { return Kind != tTargetKind::Text && Kind != tTargetKind::NamedItem; }
};

// A column by caption or number, with ":" and an element (a name of the column's value list or
// a position) for an element. Raises EMassEditRule.
tTarget ResolveTarget(const tKVDStructureData& data, int table, std::string_view reference);

// Both raise ERefusedValue for an element the cell does not have.
double NumberOf(const tKVDField& field, const tTarget& target);
// A whole cell's text, an element as its field writes it, a member as "0" or "1".
std::string TextOf(const tKVDField& field, const tTarget& target);

using tValue = std::variant<double, std::string>;
// Why a new value is not taken, or a value of the row not read.
class ERefusedValue : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};
// Gives the target of field the value; false when it holds that value already. Raises
// ERefusedValue, or EKVDTableError for a text the field does not read.
bool SetValue(tKVDField& field, const tTarget& target, const tValue& value);

} // namespace vorkant::massedit
