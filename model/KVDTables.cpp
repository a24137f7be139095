#include "KVDTables.h"

#include "Codec.h"
#include "KVDFields.h"
#include "KVDNumbers.h"
#include "TextFile.h"
#include "TextHelpers.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <fmt/format.h>
#include <future>

namespace vorkant {
namespace {

constexpr std::int32_t MaxLevelCount = 9999;

// Cuts a row line into cells at single tabs; the last column takes the rest, tabs included.
class CellCutter {
public:
  explicit CellCutter(std::string_view line) : Rest(line) {}

  // The next cell, and whether a tab followed it.
  std::string_view Next(bool& tabFollows) {
    size_t tab = Rest.find('\t');
    tabFollows = tab != std::string_view::npos;
    std::string_view cell = Rest.substr(0, tab);
    Rest = tabFollows ? Rest.substr(tab + 1) : std::string_view{};
    return cell;
  }
  std::string_view Remainder() const { return Rest; }
  // Where the next cell begins in the line.
  size_t Position() const { return Size - Rest.size(); }

private:
  std::string_view Rest;
  size_t Size = Rest.size();
};

// Calls visit(column, cell) for each cell of a row difference, as far as its cells reach; the
// last column takes the whole rest.
template <class Visit>
void ForEachDifferenceCell(std::string_view difference, int fieldCount, Visit visit) {
  CellCutter cells(difference);
  const int last = fieldCount - 1;
  for (int c = 0; c < last; ++c) {
    bool tabFollows = false;
    std::string_view cell = cells.Next(tabFollows);
    visit(c, cell);
    if (!tabFollows) return;
  }
  visit(last, cells.Remainder());
}

// Why a row written as this line would not read back as the same row; empty when it would. The
// reader drops CR, ends the file at 0x1A, ends the table at an empty or tab-led line, skips
// lines beginning with ";" (but the file's last line), and joins to a line ending with "),"
// exactly one more line.
std::string_view RowLineProblem(std::string_view line, bool lastRow) {
  if (line.find('\r') != std::string_view::npos) return "it holds a carriage return";
  if (line.find('\x1A') != std::string_view::npos) return "it holds the end-of-file byte 0x1A";
  size_t lf = line.find('\n');
  std::string_view first = line.substr(0, lf);
  if (first.empty() || first[0] == '\t') return "its line would be empty or begin with a tab";
  if (first[0] == ';' && (!lastRow || lf != std::string_view::npos))
    return "its line would read as a comment";
  if (first.ends_with("),") != (lf != std::string_view::npos))
    return "it holds a line break other than one after \"),\"";
  if (line.find('\n', lf + 1) != std::string_view::npos) return "it holds more than one line break";
  return {};
}

} // namespace

// ---- field classes -------------------------------------------------------------------------

bool tKVDFieldClass::InheritsFrom(const tKVDFieldClass& ancestor) const {
  for (const tKVDFieldClass* c = this; c; c = c->Parent)
    if (c == &ancestor) return true;
  return false;
}

const tKVDFieldClass tKVDField::ClassInfo = {
    "tKVDField", nullptr,
    []() -> std::unique_ptr<tKVDField> { return std::make_unique<tKVDField>(); }};

// ---- conversion error ----------------------------------------------------------------------

EKVDTableError EKVDTableError::CreateForValue(std::string text, std::int32_t reason) {
  EKVDTableError e;
  e.Value = std::move(text);
  e.Why = reason;
  e.Describe();
  return e;
}

EKVDTableError EKVDTableError::CreateForMissingCell(std::int32_t column, std::int32_t reason) {
  EKVDTableError e;
  e.Column = column;
  e.Why = reason;
  e.Describe();
  return e;
}

void EKVDTableError::SetColumnIndex(std::int32_t column) {
  Column = column;
  Describe();
}

void EKVDTableError::SetRow(std::int32_t row, std::string name) {
  Row = row;
  RowText = std::move(name);
  Describe();
}

void EKVDTableError::SetFileName(std::string file) {
  File = std::move(file);
  Describe();
}

void EKVDTableError::SetRowLine(std::int32_t rowLine, std::string_view line) {
  const std::string_view before = line.substr(0, std::min(CellStart, line.size()));
  const size_t lastBreak = before.rfind('\n');
  Line = rowLine + static_cast<std::int32_t>(std::count(before.begin(), before.end(), '\n'));
  Column1 = static_cast<std::int32_t>(
      (lastBreak == std::string_view::npos ? before.size() : before.size() - lastBreak - 1) + 1);
}

void EKVDTableError::Describe() {
  Message = File.empty() ? "" : "file " + File + ", ";
  Message += fmt::format("row {}", Row);
  if (Why == ReasonMissingCell) {
    Message += ": no cell for column " + std::to_string(Column);
    return;
  }
  if (Column >= 0) Message += fmt::format(", column {}", Column);
  Message += fmt::format(": cell text '{}' does not convert", EchoedValue(Value));
}

// ---- base field ----------------------------------------------------------------------------

void tKVDField::SetRealValue(double x) {
  mRealValue = x;
}
void tKVDField::SetIntValue(std::int32_t n) {
  mIntValue = n;
}
void tKVDField::SetCount(std::int32_t n) {
  mCount = n;
}
void tKVDField::SetValueList(const tStringList* list) {
  mValueList = list;
}
void tKVDField::ParseValue(std::string_view) {}
std::string tKVDField::FormatValue() const {
  return mText;
}
void tKVDField::ApplyText(std::string_view text) {
  SetText(text);
}
std::string tKVDField::ValueDifference(const tKVDField&) const {
  return GetText();
}

const std::string& tKVDField::GetText() const {
  if (mStale) {
    mText = FormatValue();
    mStale = false;
  }
  return mText;
}

void tKVDField::SetText(std::string_view text) {
  if (!mStale && text == mText) return;
  try {
    ParseValue(text);
  } catch (const EKVDTableError&) {
    throw;
  } catch (const EConvertError&) {
    throw EKVDTableError::CreateForValue(std::string(text), EKVDTableError::ReasonBadValue);
  } catch (const EListError&) {
    throw EKVDTableError::CreateForValue(std::string(text), EKVDTableError::ReasonBadValue);
  }
  mText.assign(text);
  mStale = false;
}

void tKVDField::KeepText(std::string_view text) {
  mText.assign(text);
  mStale = false;
}

void tKVDField::Changed() {
  mStale = true;
  mText.clear();
}

std::string tKVDField::Difference(const tKVDField& base) const {
  if (base.GetText() == GetText()) return std::string(UnchangedMarker);
  return ValueDifference(base);
}

void ApplyCell(tKVDField& field, std::string_view cell) {
  if (cell != UnchangedMarker) field.ApplyText(cell);
}

// ---- reading table files ------------------------------------------------------------------

tLevelRowNames ReadLevelRowNames(std::string_view line) {
  auto fail = [](const std::string& why) { throw EConvertError(why); };
  tLevelRowNames result;
  std::int64_t levels = std::int64_t{StrToInt(DelimitedField(line, 1, '\t'))} + 1;
  result.Name = std::string(TrimBlanks(DelimitedField(line, 2, '\t')));
  std::string_view items = DelimitedField(line, 3, '\t');
  if (items.empty()) fail("no level names");
  if (items.front() == '"') items = items.substr(1, items.size() >= 2 ? items.size() - 2 : 0);
  size_t from = 0;
  for (std::int64_t level = 1; level <= std::max<std::int64_t>(levels, 1); ++level) {
    if (level > 1 && from > items.size())
      fail(fmt::format("fewer level names than {} levels", levels));
    size_t comma = items.find(',', from);
    std::string_view item =
        items.substr(from, comma == std::string_view::npos ? items.npos : comma - from);
    if (item.empty()) fail(fmt::format("level name {} is empty", level));
    result.Levels.push_back(TrimBlanks(item));
    from = comma == std::string_view::npos ? items.size() + 1 : comma + 1;
  }
  result.LevelCount = static_cast<std::int32_t>(levels);
  return result;
}

void SkipToHeader(tTextReader& reader, std::string_view header, const std::filesystem::path& path) {
  for (;;) {
    std::string_view line = reader.ReadLine();
    if (reader.AtEnd())
      throw EConvertError(fmt::format("{}: no header line '{}'", PathText(path), header));
    if (line.starts_with(header)) return;
  }
}

tTableLineReader::tTableLineReader(const std::filesystem::path& path, std::string_view header)
    : tTableLineReader(tTextReader(path), header, path) {}

tTableLineReader::tTableLineReader(tTextReader reader, std::string_view header,
                                   const std::filesystem::path& path)
    : Reader(std::move(reader)) {
  SkipToHeader(Reader, header, path);
}

tTextReader tTableLineReader::TakeRewoundReader() {
  Reader.Rewind();
  return std::move(Reader);
}

bool tTableLineReader::NextRow(std::string& line) {
  while (!Ended) {
    Begin = Reader.Offset();
    line = Reader.ReadLine();
    BeginLine = Reader.LineNumber();
    if (!Reader.AtEnd() && line.starts_with(';')) continue;
    if (line.empty() || line[0] == '\t') break;
    if (line.ends_with("),")) {
      line += '\n';
      line += Reader.ReadLine();
    }
    Ended = Reader.AtEnd();
    return true;
  }
  Ended = true;
  return false;
}

// ---- rows ----------------------------------------------------------------------------------

tKVDTableRow::tKVDTableRow(const tKVDTable& table) : Owner(&table) {
  MakeAllFields();
}

tKVDTableRow::tKVDTableRow(const tKVDTable& table, tUnread) : Owner(&table) {}

int tKVDTableRow::FieldCount() const {
  return Owner->ColumnCount();
}

tKVDField& tKVDTableRow::Field(int i) {
  if (i < 0 || i >= FieldCount()) throw EListError(fmt::format("List index out of bounds ({})", i));
  return MadeField(i);
}

const tKVDField& tKVDTableRow::Field(int i) const {
  return const_cast<tKVDTableRow*>(this)->Field(i);
}

std::string_view tKVDTableRow::CellText(int i) const {
  if (HasField(i)) return Fields[static_cast<size_t>(i)]->GetText();
  if (i < 0 || i >= FieldCount()) throw EListError(fmt::format("List index out of bounds ({})", i));
  return StoredCell(i);
}

std::string_view tKVDTableRow::Line() const {
  if (FileLineBegin == NotInFile) return OwnLine;
  return std::string_view(Owner->Layout->Bytes).substr(FileLineBegin, FileLineSize);
}

std::string_view tKVDTableRow::StoredCell(int column) const {
  const std::string_view line = Line();
  // A row's name is its first or second cell: finding it cuts no more of the line.
  if (CellStarts.empty() && column <= 1 && column + 1 < FieldCount()) {
    CellCutter cells(line);
    bool tabFollows = false;
    std::string_view cell = cells.Next(tabFollows);
    if (column == 1) cell = tabFollows ? cells.Next(tabFollows) : std::string_view{};
    return cell;
  }
  if (CellStarts.empty()) {
    CellCutter cells(line);
    CellStarts.reserve(static_cast<size_t>(FieldCount()));
    for (int c = 0; c < FieldCount(); ++c) {
      CellStarts.push_back(static_cast<std::uint32_t>(cells.Position()));
      bool tabFollows = false;
      cells.Next(tabFollows);
    }
  }
  const size_t begin = CellStarts[static_cast<size_t>(column)];
  // A short line (a row kept with its failures) has fewer tabs than cells.
  const size_t end =
      column + 1 < FieldCount() ? std::min(line.find('\t', begin), line.size()) : line.size();
  return line.substr(begin, end - begin);
}

bool tKVDTableRow::HasField(int column) const {
  return static_cast<size_t>(column) < Fields.size() && Fields[static_cast<size_t>(column)];
}

tKVDField& tKVDTableRow::MadeField(int column) const {
  if (Fields.empty()) Fields.resize(static_cast<size_t>(FieldCount()));
  std::unique_ptr<tKVDField>& slot = Fields[static_cast<size_t>(column)];
  if (slot) return *slot;
  auto field = Owner->NewField(column);
  if (HasLine()) ReadStoredCell(*field, column);
  slot = std::move(field);
  return *slot;
}

bool tKVDTableRow::ReadStoredCell(tKVDField& field, int column) const {
  if (Owner->Kind() == KindLevelRows) field.SetCount(Levels + 1);
  const std::string_view cell = StoredCell(column);
  try {
    field.SetText(cell);
    return true;
  } catch (const EKVDTableError&) {
    field.KeepText(cell);
    return false;
  }
}

const tKVDField& tKVDTableRow::ReadField(int i) const {
  if (HasField(i) || !HasLine()) return Field(i);
  if (i < 0 || i >= FieldCount()) throw EListError(fmt::format("List index out of bounds ({})", i));
  tKVDField* field = &Owner->ReadingField(i, false);
  // A text equal to the one read before is parsed all the same: the level count or the value
  // list may have changed since.
  field->Changed();
  // A text kept as it is leaves the values of the cell read before, which a new field has not.
  if (!ReadStoredCell(*field, i)) ReadStoredCell(*(field = &Owner->ReadingField(i, true)), i);
  return *field;
}

void tKVDTableRow::MakeAllFields() const {
  for (int c = 0; c < FieldCount(); ++c) MadeField(c);
}

void tKVDTableRow::Parse(std::string_view line, std::vector<EKVDTableError>* failures) {
  tKVDTableRow scratch(*Owner);
  ParseChecked(line, scratch, NotInFile, failures);
}

void tKVDTableRow::ParseChecked(std::string_view line, tKVDTableRow& scratch, std::size_t fileBegin,
                                std::vector<EKVDTableError>* failures) {
  try {
    scratch.ReadCells(line, true, failures);
  } catch (...) {
    // Read field by field, the row fails as it always did and keeps what was read.
    MakeAllFields();
    ReadCells(line, false, nullptr);
    throw;
  }
  if (!Fields.empty()) {
    // Made fields whose cells do not convert keep their values; the failures are known already.
    std::vector<EKVDTableError> known;
    ReadCells(line, false, failures ? &known : nullptr);
  }
  FileLineBegin = fileBegin;
  FileLineSize = line.size();
  if (fileBegin == NotInFile)
    OwnLine.assign(line);
  else
    OwnLine.clear();
  CellStarts.clear();
  Levels = scratch.Levels;
  Read = true;
}

void tKVDTableRow::CopyLineOf(const tKVDTableRow& other) {
  OwnLine = other.OwnLine;
  FileLineBegin = other.FileLineBegin;
  FileLineSize = other.FileLineSize;
  Levels = other.Levels;
  Read = other.Read;
}

void tKVDTableRow::CopyLineFrom(std::string_view bytes) {
  if (FileLineBegin == NotInFile) return;
  OwnLine.assign(bytes.substr(FileLineBegin, FileLineSize));
  FileLineBegin = NotInFile;
}

void tKVDTableRow::ReadCells(std::string_view line, bool reread,
                             std::vector<EKVDTableError>* failures) {
  const std::int32_t levelsBefore = Levels;
  if (Owner->Kind() == KindLevelRows) {
    try {
      ResizeMadeFields(DelimitedField(line, 1, '\t'));
    } catch (const EConvertError&) {
      if (!failures) throw;
      // Without a level count no other cell of the row can be read.
      failures->push_back(EKVDTableError::CreateForValue(std::string(DelimitedField(line, 1, '\t')),
                                                         EKVDTableError::ReasonBadValue));
      failures->back().SetColumnIndex(0);
      return;
    }
  }
  // A field parses again a text equal to its own only when its element count changed.
  reread = reread && Levels != levelsBefore;
  CellCutter cells(line);
  const int last = FieldCount() - 1;
  for (int c = 0; c <= last; ++c) {
    bool tabFollows = true;
    const size_t cellStart = cells.Position();
    std::string_view cell = c < last ? cells.Next(tabFollows) : cells.Remainder();
    if (HasField(c)) {
      tKVDField& field = *Fields[static_cast<size_t>(c)];
      if (reread) field.Changed();
      try {
        field.SetText(cell);
      } catch (EKVDTableError& e) {
        e.SetColumnIndex(c);
        e.SetCellStart(cellStart);
        if (!failures) throw;
        failures->push_back(std::move(e));
      }
    }
    if (!tabFollows) {
      auto missing = EKVDTableError::CreateForMissingCell(c + 1, EKVDTableError::ReasonMissingCell);
      missing.SetCellStart(line.size());
      if (!failures) throw missing;
      failures->push_back(std::move(missing));
      return;
    }
  }
}

void tKVDTableRow::ResizeMadeFields(std::string_view levelCount) {
  std::int32_t levels = StrToInt(levelCount);
  // Every field of the row gets levels + 1 elements: a negative or absurd count would
  // allocate nothing sensible.
  if (levels < 0 || levels > MaxLevelCount)
    throw EConvertError(fmt::format("level count {} is out of range 0..{}", levels, MaxLevelCount));
  Levels = levels;
  for (auto& field : Fields)
    if (field) field->SetCount(levels + 1);
}

void tKVDTableRow::ResizeToLevels(std::string_view levelCount) {
  MakeAllFields();
  ResizeMadeFields(levelCount);
}

std::string tKVDTableRow::Format() const {
  if (Fields.empty()) return std::string(Line());
  std::string line;
  for (int c = 0; c < FieldCount(); ++c) {
    if (c > 0) line += '\t';
    line += CellText(c);
  }
  return line;
}

bool tKVDTableRow::ReadsAsLineOf(const tKVDTableRow& other) const {
  return Fields.empty() && other.Fields.empty() && Line() == other.Line();
}

std::string tKVDTableRow::Difference(const tKVDTableRow& base) const {
  if (ReadsAsLineOf(base)) return std::string(UnchangedMarker);
  std::string out;
  bool anyChange = false;
  for (int c = 0; c < FieldCount(); ++c) {
    // Equal texts are equal cells: no field needs to be made for them.
    std::string cell = CellText(c) == base.CellText(c) ? std::string(UnchangedMarker)
                                                       : Field(c).Difference(base.Field(c));
    anyChange = anyChange || cell != UnchangedMarker;
    if (c > 0) out += '\t';
    out += cell;
  }
  if (!anyChange) return std::string(UnchangedMarker);
  const std::string unchangedTail = "\t" + std::string(UnchangedMarker);
  while (std::string_view(out).ends_with(unchangedTail))
    out.resize(out.size() - unchangedTail.size());
  return out;
}

void tKVDTableRow::Apply(std::string_view difference) {
  if (difference == UnchangedMarker) return;
  ForEachDifferenceCell(difference, FieldCount(), [&](int column, std::string_view cell) {
    // A new level count resizes every list of the row before its cells are applied, so that
    // they take the elements of the new levels.
    if (column == 0 && Owner->Kind() == KindLevelRows && cell != UnchangedMarker)
      ResizeToLevels(cell);
    ApplyCellOf(column, cell);
  });
}

void tKVDTableRow::ApplyCellOf(int column, std::string_view cell) {
  if (cell == UnchangedMarker) return;
  try {
    ApplyCell(MadeField(column), cell);
  } catch (EKVDTableError& e) {
    e.SetColumnIndex(column);
    throw;
  } catch (const EConvertError& e) {
    throw EConvertError(
        fmt::format("column {}, value '{}': {}", column, EchoedValue(cell), e.what()));
  }
}

// ---- tables --------------------------------------------------------------------------------

tKVDTable::tKVDTable(std::string headerMarker, std::shared_ptr<const tKVDFieldTypeArr> columns,
                     const tStringList* rowNames, tKVDTableKind kind)
    : Columns(std::move(columns)), TableKind(kind), RowNameList(rowNames),
      Marker(std::move(headerMarker)) {
  Notices.Add(GeneratorNotice);
}

const tKVDColumn& tKVDTable::Column(int i) const {
  if (i < 0 || i >= ColumnCount())
    throw EListError(fmt::format("List index out of bounds ({})", i));
  return (*Columns)[static_cast<size_t>(i)];
}

tKVDTableRow& tKVDTable::Row(int i) {
  if (i < 0 || i >= RowCount()) throw EListError(fmt::format("List index out of bounds ({})", i));
  return *Rows[static_cast<size_t>(i)];
}

const tKVDTableRow& tKVDTable::Row(int i) const {
  return const_cast<tKVDTable*>(this)->Row(i);
}

std::string tKVDTable::HeaderText() const {
  int tabs = TableKind == KindFixedRows ? 2 : ColumnCount() - 1;
  return Marker + std::string(static_cast<size_t>(std::max(tabs, 0)), '\t');
}

std::string tKVDTable::RowName(int i) const {
  return RowNameOf(i, [&](int column) { return Row(i).CellText(column); });
}

std::string tKVDTable::RowNameOf(int i,
                                 const std::function<std::string_view(int column)>& cell) const {
  switch (TableKind) {
  case KindFixedRows:
    // A row beyond the name list gets a name no entry can have, so a patch line for it is
    // reported as unknown instead of landing on another row.
    return i < RowNameList->Count() ? std::string(RowNameList->NameAt(i))
                                    : fmt::format("<row {}>", i);
  case KindNamedRows:
  case KindLevelRows:
    return std::string(cell(NameColumn()));
  }
  return {};
}

int tKVDTable::NameColumn() const {
  return TableKind == KindLevelRows ? 1 : 0;
}

std::string_view tKVDTable::NameCell(int i) const {
  return Row(i).CellText(NameColumn());
}

void tKVDTable::LoadFromFile(const std::filesystem::path& path) {
  Rows.clear();
  Layout.reset();
  LoadFrom(tTextReader(path), path);
}

namespace {

// Whether the row line read from bytes[begin, end) stands there as it is, followed by its line
// end or nothing.
bool StandsAsRead(std::string_view bytes, size_t begin, size_t end, std::string_view line) {
  const std::string_view span = bytes.substr(begin, end - begin);
  if (!span.starts_with(line)) return false;
  const std::string_view ending = span.substr(line.size());
  return ending.empty() || ending == "\n" || ending == "\r\n";
}

} // namespace

void tKVDTable::LoadFrom(tTextReader reader, const std::filesystem::path& path,
                         const tProblemReport* report) {
  Rows.clear();
  Layout.reset();
  tTableLineReader lines(std::move(reader), HeaderText(), path);
  // The row lines first, then their cells. A line that fails to read fails after the rows
  // before it were read, as in a reading in turn.
  std::vector<tRowLine> rowLines;
  std::deque<std::string> joined; // the lines that do not stand in the file as read
  std::exception_ptr linesFailure;
  rowLines.reserve(lines.RowsAhead());
  try {
    for (std::string line; lines.NextRow(line);) {
      const bool inFile = StandsAsRead(lines.Bytes(), lines.RowBegin(), lines.RowEnd(), line);
      const std::string_view text =
          inFile ? std::string_view(lines.Bytes()).substr(lines.RowBegin(), line.size())
                 : joined.emplace_back(std::move(line));
      rowLines.push_back({text, lines.RowBegin(), lines.RowEnd(), lines.RowLine(), inFile});
    }
  } catch (...) {
    linesFailure = std::current_exception();
  }
  Rows.reserve(rowLines.size());
  for (size_t r = 0; r < rowLines.size(); ++r) Rows.push_back(UnreadRow());
  try {
    ReadRows(rowLines, lines.Bytes(), path, report);
    if (linesFailure) std::rethrow_exception(linesFailure);
  } catch (...) {
    // The rows read so far stay; the file's bytes do not.
    for (auto& row : Rows) row->CopyLineFrom(lines.Bytes());
    throw;
  }
  auto layout = std::make_shared<tFileLayout>();
  layout->Rows.reserve(rowLines.size());
  for (const tRowLine& line : rowLines) layout->Rows.push_back({line.Begin, line.End});
  layout->Bytes = lines.TakeBytes();
  Layout = std::move(layout);
}

void tKVDTable::ReadRows(const std::vector<tRowLine>& lines, std::string_view bytes,
                         const std::filesystem::path& path, const tProblemReport* report) {
  // Rows read up to To, the first that fails, with that failure; and the failing cells of the
  // rows read, for a report.
  struct tPart {
    size_t To;
    std::exception_ptr Failure;
    std::vector<EKVDTableError> Problems;
  };
  auto read = [&](size_t from, size_t to) {
    tPart part{to, nullptr, {}};
    tKVDTableRow scratch(*this);
    for (size_t r = from; r < to; ++r) {
      try {
        ReadRowLine(r, lines[r], bytes, scratch, path, report ? &part.Problems : nullptr);
      } catch (...) {
        part.To = r;
        part.Failure = std::current_exception();
        break;
      }
    }
    return part;
  };
  std::vector<tPart> parts;
  // Fewer rows do not pay for a thread.
  constexpr size_t twoThreadsFrom = 512;
  if (lines.size() < twoThreadsFrom) {
    parts.push_back(read(0, lines.size()));
  } else {
    // The cells of both halves are read against the same lists, which then change no more.
    for (const tKVDColumn& column : *Columns)
      if (column.ValueList) column.ValueList->PrepareLookups(IsParameterClass(column.FieldClass));
    const size_t half = lines.size() / 2;
    auto secondHalf = std::async(std::launch::async, read, half, lines.size());
    parts.push_back(read(0, half));
    parts.push_back(secondHalf.get());
  }
  // As in turn: the problems of the rows before the first failure, in row order, then it.
  for (tPart& part : parts) {
    if (report)
      for (const EKVDTableError& problem : part.Problems)
        (*report)(problem, tSeverity::Error, path);
    if (!part.Failure) continue;
    Rows.resize(part.To + 1);
    std::rethrow_exception(part.Failure);
  }
}

void tKVDTable::ReadRowLine(size_t r, const tRowLine& line, std::string_view bytes,
                            tKVDTableRow& scratch, const std::filesystem::path& path,
                            std::vector<EKVDTableError>* problems) {
  tKVDTableRow& row = *Rows[r];
  const int position = static_cast<int>(r);
  auto place = [&](EKVDTableError& e) {
    e.SetRow(position, RowName(position));
    e.SetSourceTable(this);
    e.SetFileName(PathText(path));
    e.SetRowLine(line.Line, line.Text);
  };
  std::vector<EKVDTableError> failures;
  try {
    row.ParseChecked(line.Text, scratch, line.InFile ? line.Begin : tKVDTableRow::NotInFile,
                     problems ? &failures : nullptr);
  } catch (EKVDTableError& e) {
    place(e);
    throw;
  } catch (const EConvertError& e) {
    // A level count that is not an integer: still a conversion error, now with its place.
    throw EConvertError(fmt::format("{}, row {}: {}", PathText(path), position, e.what()));
  }
  // The file's bytes are the table's only once all rows are read: a row named now keeps its line.
  if (!failures.empty()) row.CopyLineFrom(bytes);
  for (EKVDTableError& failure : failures) {
    place(failure);
    problems->push_back(std::move(failure));
  }
}

std::unique_ptr<tKVDField> tKVDTable::NewField(int column) const {
  const tKVDColumn& definition = Column(column);
  auto field = definition.FieldClass->Create();
  field->SetValueList(definition.ValueList);
  return field;
}

tKVDField& tKVDTable::ReadingField(int column, bool anew) const {
  if (ReadingFields.empty()) ReadingFields.resize(Columns->size());
  std::unique_ptr<tKVDField>& field = ReadingFields[static_cast<size_t>(column)];
  if (!field || anew) field = NewField(column);
  return *field;
}

std::unique_ptr<tKVDTableRow> tKVDTable::UnreadRow() const {
  return std::unique_ptr<tKVDTableRow>(new tKVDTableRow(*this, tKVDTableRow::Unread));
}

void tKVDTable::SwapRows(tKVDTable& other) noexcept {
  Rows.swap(other.Rows);
  Layout.swap(other.Layout);
  for (auto& row : Rows) row->Owner = this;
  for (auto& row : other.Rows) row->Owner = &other;
}

void tKVDTable::CopyRowsFrom(const tKVDTable& other) {
  std::vector<std::unique_ptr<tKVDTableRow>> rows;
  rows.reserve(other.Rows.size());
  tKVDTableRow scratch(*this);
  for (const auto& row : other.Rows) {
    rows.push_back(UnreadRow());
    // A row without fields, or whose fields still write its line (made only to be read), holds
    // a line already checked against these columns.
    std::string formatted;
    if (!row->Fields.empty()) formatted = row->Format();
    if (row->Fields.empty() || (row->HasLine() && formatted == row->Line()))
      rows.back()->CopyLineOf(*row);
    else
      rows.back()->ParseChecked(formatted, scratch);
  }
  Rows.swap(rows);
  Layout = other.Layout;
}

void tKVDTable::SaveToFile(const std::filesystem::path& path) const {
  SaveFileAtomically(path, FileContent(path, [this] { return FormatFile(); }));
}

std::string_view tKVDTable::StorableLine(int row, std::string_view line) const {
  auto refuse = [&](std::string_view problem) {
    throw EConvertError(
        fmt::format("row {} ({}) cannot be written: {}", row, RowName(row), problem));
  };
  if (std::string_view problem = RowLineProblem(line, row == RowCount() - 1); !problem.empty())
    refuse(problem);
  if (RowRule) {
    try {
      RowRule(line);
    } catch (const EConvertError& e) {
      refuse(e.what());
    }
  }
  return line;
}

std::string tKVDTable::FormatFile() const {
  return Layout && Layout->Rows.size() == Rows.size() ? FormatInLayout() : FormatAnew();
}

namespace {

// A row line as the table reader reads its bytes: every carriage return dropped, the lines of a
// joined row kept apart by a line feed, the final line end gone.
bool ReadsAs(std::string_view bytes, std::string_view line) {
  size_t at = 0;
  for (size_t b = 0; b < bytes.size(); ++b) {
    if (bytes[b] == '\r') continue;
    if (at == line.size()) return bytes[b] == '\n' && b + 1 == bytes.size();
    if (bytes[b] != line[at++]) return false;
  }
  return at == line.size();
}

// A changed row line in the line ends its old bytes had: CR LF unless they had a lone LF, and
// no final line end where they had none (the file's last line).
std::string WithLineEndsOf(std::string_view old, std::string_view line) {
  const bool crlf = old.find("\r\n") != std::string_view::npos || old.find('\n') == old.npos;
  const std::string_view end = crlf ? "\r\n" : "\n";
  std::string out;
  for (char c : line) {
    if (c == '\n')
      out += end;
    else
      out += c;
  }
  if (old.ends_with('\n')) out += end;
  return out;
}

} // namespace

bool tKVDTable::RowReadsAsItsBytes(size_t r) const {
  const tFileLayout::tSpan span = Layout->Rows[r];
  const std::string_view old =
      std::string_view(Layout->Bytes).substr(span.Begin, span.End - span.Begin);
  const tKVDTableRow& row = *Rows[r];
  if (!row.Fields.empty()) return ReadsAs(old, row.Format());
  // A line kept where the file has it stood there as read, its line end after it: the load
  // keeps no other. Any other is compared where it stands, not copied.
  return row.Line().data() == old.data() || ReadsAs(old, row.Line());
}

bool tKVDTable::WritesWhatItRead() const {
  if (!Layout || Layout->Rows.size() != Rows.size()) return false;
  for (size_t r = 0; r < Rows.size(); ++r)
    if (!RowReadsAsItsBytes(r)) return false;
  return true;
}

std::string tKVDTable::FormatInLayout() const {
  const std::string_view bytes = Layout->Bytes;
  const auto& spans = Layout->Rows;
  std::string out;
  out.reserve(bytes.size());
  size_t copied = 0;
  for (size_t r = 0; r < spans.size(); ++r) {
    out += bytes.substr(copied, spans[r].Begin - copied);
    const std::string_view old = bytes.substr(spans[r].Begin, spans[r].End - spans[r].Begin);
    if (RowReadsAsItsBytes(r))
      out += old;
    else
      out += WithLineEndsOf(old, StorableLine(static_cast<int>(r), Rows[r]->Format()));
    copied = spans[r].End;
  }
  out += bytes.substr(copied);
  return out;
}

std::string tKVDTable::FormatAnew() const {
  tTextWriter out;
  auto writeNotices = [&] {
    for (int i = 0; i < Notices.Count(); ++i) out.WriteLine(Concat({"; ", Notices.Item(i)}));
  };
  if (TableKind == KindFixedRows) {
    out.WriteLine(HeaderText());
    writeNotices();
  } else {
    writeNotices();
    out.WriteLine(HeaderText());
  }
  for (int r = 0; r < RowCount(); ++r) out.WriteLine(StorableLine(r, Row(r).Format()));
  return out.Content();
}

int tKVDTable::RowIndexOf(std::string_view name) const {
  int entry = RowNameList->IndexOfName(name);
  if (entry < 0) return -1;
  int row = TableKind == KindFixedRows ? entry : RowNameList->IntegerAt(entry);
  return row < RowCount() ? row : -1;
}

std::vector<int> tKVDTable::FirstRowsOfNames() const {
  std::vector<int> first(Rows.size());
  for (int r = 0; r < RowCount(); ++r)
    first[static_cast<size_t>(r)] = TableKind == KindFixedRows ? r : RowIndexOf(NameCell(r));
  return first;
}

int tKVDTable::RowOfBaseRow(const tKVDTable& base, int i, const std::vector<int>& firstRows) const {
  if (TableKind == KindFixedRows) return i < RowCount() ? i : -1;
  const std::string_view name = base.NameCell(i);
  return i < RowCount() && NameCell(i) == name ? firstRows[static_cast<size_t>(i)]
                                               : RowIndexOf(name);
}

std::vector<int> tKVDTable::ShadowingRows(std::vector<std::string>* pairs) const {
  return ShadowingRows(FirstRowsOfNames(), pairs);
}

std::vector<int> tKVDTable::ShadowingRows(const std::vector<int>& firstRows,
                                          std::vector<std::string>* pairs) const {
  std::vector<int> shadowing = firstRows;
  for (size_t r = 0; r < shadowing.size(); ++r) {
    if (shadowing[r] == static_cast<int>(r)) shadowing[r] = -1;
    if (shadowing[r] < 0 || !pairs) continue;
    pairs->push_back(fmt::format("row {} '{}' has a name a patch cannot tell apart from that of "
                                 "row {} '{}' (they differ at most in letter case)",
                                 r, RowName(static_cast<int>(r)), shadowing[r],
                                 RowName(shadowing[r])));
  }
  return shadowing;
}

std::vector<std::pair<int, int>> tKVDTable::ShadowedRows() const {
  std::vector<std::pair<int, int>> pairs;
  const std::vector<int> shadowing = ShadowingRows(nullptr);
  for (size_t r = 0; r < shadowing.size(); ++r)
    if (shadowing[r] >= 0) pairs.emplace_back(static_cast<int>(r), shadowing[r]);
  return pairs;
}

namespace {

// Searching skips a long line many bytes at a time, where counting looks at every byte.
int CountLineEnds(std::string_view text) {
  int count = 0;
  for (size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1))
    ++count;
  return count;
}

} // namespace

std::vector<int> tKVDTable::RowLineNumbers() const {
  std::vector<int> lines(Rows.size(), 0);
  if (!Layout || Layout->Rows.size() != Rows.size()) return lines;
  const std::string_view bytes = Layout->Bytes;
  size_t counted = 0;
  int line = 1;
  for (size_t r = 0; r < Rows.size(); ++r) {
    const size_t begin = Layout->Rows[r].Begin;
    line += CountLineEnds(bytes.substr(counted, begin - counted));
    counted = begin;
    lines[r] = line;
  }
  return lines;
}

std::vector<std::string> tKVDTable::NameAliases() const {
  std::vector<std::string> pairs;
  ShadowingRows(&pairs);
  return pairs;
}

namespace {

void AddOnce(std::vector<std::string>* out, std::string text) {
  if (out && std::find(out->begin(), out->end(), text) == out->end())
    out->push_back(std::move(text));
}

} // namespace

bool tKVDTable::Difference(const tKVDTable& base, tStringList& out,
                           std::vector<std::string>* uncarried) const {
  out.Clear();
  // A row whose name finds another row first cannot be keyed; the row it finds still can.
  std::vector<std::string> pairs;
  const std::vector<int> firstRows = FirstRowsOfNames();
  const std::vector<int> shadowedHere = ShadowingRows(firstRows, &pairs);
  const std::vector<int> shadowedInBase = base.ShadowingRows(&pairs);
  for (std::string& pair : pairs) AddOnce(uncarried, std::move(pair));
  std::vector<bool> matched(Rows.size(), false);
  bool allNamed = true;
  for (int i = 0; i < base.RowCount(); ++i) {
    const int r = RowOfBaseRow(base, i, firstRows);
    if (r < 0) {
      allNamed = false;
      AddOnce(uncarried,
              fmt::format("row '{}' is in the base only (removed or renamed)", base.RowName(i)));
      continue;
    }
    matched[static_cast<size_t>(r)] = true;
    if (shadowedInBase[static_cast<size_t>(i)] >= 0 || shadowedHere[static_cast<size_t>(r)] >= 0 ||
        Row(r).ReadsAsLineOf(base.Row(i)))
      continue;
    // A cell whose very text is the marker would read back as "unchanged".
    for (int c = 0; c < ColumnCount(); ++c)
      if (Row(r).CellText(c) == UnchangedMarker && base.Row(i).CellText(c) != UnchangedMarker)
        throw EConvertError(fmt::format("row '{}', column {}: the text '{}' is the unchanged "
                                        "marker of patches and cannot be carried by one",
                                        base.RowName(i), c, UnchangedMarker));
    std::string d = Row(r).Difference(base.Row(i));
    // Keyed by the name that found the row: a row renamed here would otherwise be looked up
    // under its new name, unknown to the base or, worse, another row's.
    if (d != UnchangedMarker) out.Add(Concat({base.RowName(i), "=", d}));
  }
  for (int r = 0; r < RowCount(); ++r)
    if (!matched[static_cast<size_t>(r)] && shadowedHere[static_cast<size_t>(r)] < 0)
      AddOnce(uncarried, fmt::format("row '{}' is not in the base (added or renamed)", RowName(r)));
  return allNamed;
}

std::vector<std::pair<int, std::string_view>>
tKVDTable::CellsSetBy(std::string_view difference) const {
  std::vector<std::pair<int, std::string_view>> cells;
  if (difference == UnchangedMarker) return cells;
  ForEachDifferenceCell(difference, ColumnCount(), [&](int column, std::string_view cell) {
    if (cell != UnchangedMarker) cells.emplace_back(column, cell);
  });
  return cells;
}

// A difference that would leave a row the file cannot hold is refused, and the row keeps its
// text: saved, it would read back as other rows.
void tKVDTable::ApplyStorable(int row, std::string_view difference) {
  tKVDTableRow& target = Row(row);
  const std::string before = target.Format();
  try {
    target.Apply(difference);
    StorableLine(row, target.Format());
  } catch (...) {
    // Half a difference could leave a row whose lists no longer agree with its level count.
    target.Parse(before);
    throw;
  }
}

bool tKVDTable::Apply(const tStringList& lines, std::vector<std::string>* skipped) {
  const std::vector<int> shadowing = ShadowingRows(nullptr);
  std::vector<bool> aliased(Rows.size(), false);
  for (int shadow : shadowing)
    if (shadow >= 0) aliased[static_cast<size_t>(shadow)] = true;
  std::vector<bool> applied(Rows.size(), false);
  bool allNamed = true;
  for (int i = 0; i < lines.Count(); ++i) {
    const std::string_view line = lines.Item(i);
    size_t eq = line.find('=');
    std::string_view name = std::string_view(line).substr(0, eq);
    int row = eq == std::string::npos ? -1 : RowIndexOf(name);
    if (row < 0) {
      allNamed = false;
      AddOnce(skipped, fmt::format("row '{}' is not in the data: skipped", name));
      continue;
    }
    // A name that is not the row's very own may have meant a row the list cannot reach.
    if (shadowing[static_cast<size_t>(row)] >= 0 ||
        (aliased[static_cast<size_t>(row)] && RowName(row) != name)) {
      AddOnce(skipped,
              fmt::format("row '{}' names rows that differ only in letter case: skipped", name));
      continue;
    }
    if (applied[static_cast<size_t>(row)])
      AddOnce(skipped, fmt::format("row '{}' is named more than once: its lines are applied in "
                                   "order",
                                   name));
    applied[static_cast<size_t>(row)] = true;
    // The whole text after the first "=": a changed cell may hold "=" itself.
    try {
      ApplyStorable(row, std::string_view(line).substr(eq + 1));
    } catch (EKVDTableError& e) {
      e.SetRow(row, RowName(row));
      e.SetSourceTable(this);
      throw;
    } catch (const EConvertError& e) {
      throw EConvertError(fmt::format("row {}, {}", name, e.what()));
    }
  }
  return allNamed;
}

} // namespace vorkant
