// The real matrix: Count rows of "name(value)" items, one column per value-list entry.

#include "KVDFields.h"
#include "KVDFieldsHelpers.h"
#include "KVDNumbers.h"
#include "TextHelpers.h"

namespace vorkant {

using namespace fields;

VORKANT_DEFINE_FIELD_CLASS(tKVDFloatMatrix, tKVDField);

void tKVDFloatMatrix::SetCount(std::int32_t n) {
  tKVDField::SetCount(std::max(n, 0));
  Resize();
}

void tKVDFloatMatrix::SetValueList(const tStringList* list) {
  tKVDField::SetValueList(list);
  Resize();
}

// Existing cells keep their values, new ones are 0. The column count is fixed here, so that a
// value list that grows later is never read beyond the cells.
void tKVDFloatMatrix::Resize() {
  mColumnCount = EntryCount(mValueList);
  mCells.resize(static_cast<std::size_t>(Count()));
  for (auto& row : mCells) row.resize(static_cast<std::size_t>(mColumnCount));
}

double tKVDFloatMatrix::Cell(int row, int column) const {
  CheckIndex(row, mCells.size());
  CheckIndex(column, static_cast<std::size_t>(mColumnCount));
  return mCells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void tKVDFloatMatrix::SetCell(int row, int column, double x) {
  CheckIndex(row, mCells.size());
  CheckIndex(column, static_cast<std::size_t>(mColumnCount));
  mCells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = x;
  Changed();
}

// Items come row by row in column order, each named exactly as its column; whatever follows
// the last item is not read.
void tKVDFloatMatrix::ParseValue(std::string_view text) {
  if (!text.starts_with('"')) throw EConvertError();
  auto work = mCells;
  std::size_t position = 1;
  for (auto& row : work) {
    for (std::size_t c = 0; c < row.size(); ++c) {
      std::size_t open = text.find('(', position);
      if (open == std::string_view::npos) throw EConvertError();
      if (TrimBlanks(Slice(text, position, open)) != EntryName(mValueList, static_cast<int>(c)))
        throw EConvertError();
      std::size_t close = text.find(')', open + 1);
      row[c] = StrToFloat(TrimBlanks(Slice(text, open + 1, close)));
      position = close == std::string_view::npos ? text.size() : close + 2; // over ")" and ","
    }
  }
  mCells = std::move(work);
}

std::string tKVDFloatMatrix::FormatValue() const {
  std::string out = "\"";
  for (const auto& row : mCells) {
    for (std::size_t c = 0; c < row.size(); ++c) {
      out += EntryName(mValueList, static_cast<int>(c));
      out += '(' + FormatGeneral(row[c], 2, 1) + "), ";
    }
  }
  return out + '"';
}

} // namespace vorkant
