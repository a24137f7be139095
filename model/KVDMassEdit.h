#pragma once
// A mass edit of one table: a rule picks rows by a condition over their cells and gives columns,
// or single elements of list, parameter and set cells, new values computed from each row's old
// ones. The arithmetic and logic are muParser's; the column references and text tests around
// them are read here (README, "Mass edit").

#include "KVDEdits.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vorkant {

// A rule that does not read: an unknown column or element, a text where a number is needed, a
// syntax error. The text names the expression and, where known, the character (from 1).
class EMassEditRule : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// One value a rule changes: its target (a column's caption, with ":" and the element for an
// element) and the target's text before and after; a set member is "0" or "1".
struct tMassEditChange {
  int Row;
  std::string RowName;
  int Column;
  std::string Target;
  std::string Before, After;
};

// A new value the field refuses, or a value of the row the rule could not read (then there is no
// Value; a Column of -1 when the condition read it).
struct tMassEditRefusal {
  int Row;
  std::string RowName;
  int Column;
  std::string Target;
  std::optional<std::string> Value;
  std::string Reason;
};

struct tMassEditResult {
  std::vector<int> Rows; // the rows the condition selects
  std::vector<tMassEditChange> Changes;
  std::vector<tMassEditRefusal> Refusals;
  // Every changed row's line before and after; empty when anything was refused.
  tKVDEdit Edit;
};

class tMassEditRule {
public:
  // condition: empty or "all" selects every row. Each assignment is TARGET=EXPRESSION. Texts
  // are Windows-1251. Raises EMassEditRule.
  tMassEditRule(const tKVDStructureData& data, int table, std::string_view condition,
                const std::vector<std::string>& assignments);
  ~tMassEditRule();
  tMassEditRule(const tMassEditRule&) = delete;
  tMassEditRule& operator=(const tMassEditRule&) = delete;

  // What the rule does to the rows given (every row of the table when none), each read as it is
  // now; the data set is not changed.
  tMassEditResult Evaluate(const std::vector<int>* rows = nullptr) const;

private:
  struct tImpl;
  std::unique_ptr<tImpl> Impl;
};

// The table position a name gives: its key in the table file list ("Units"), its file name or
// its position; none when it gives none. Letter case is ignored.
std::optional<int> TableByName(const tKVDStructureData& data, std::string_view name);

} // namespace vorkant
