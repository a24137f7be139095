#pragma once
// The game's tab-separated tables: the table, its rows, the base field that is both the plain
// text cell and the protocol of every typed field, and the conversion error of a cell.
//
// A cell keeps the exact text it was read with until its value changes; only changed cells are
// formatted anew, so an untouched table is written back byte for byte.

#include "Errors.h"
#include "KVDProblems.h"
#include "StringList.h"
#include "TextFile.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vorkant {

class tKVDField;
class tKVDTable;

// A class of the field-type registry: makes fields and knows its parent in the class tree, so
// callers can ask both "exactly this class?" (address equality) and "of this family?".
struct tKVDFieldClass {
  const char* Name;
  const tKVDFieldClass* Parent;
  std::unique_ptr<tKVDField> (*Create)();

  bool InheritsFrom(const tKVDFieldClass& ancestor) const;
};

// Declares the class descriptor of a field class; define it with VORKANT_DEFINE_FIELD_CLASS.
#define VORKANT_FIELD_CLASS                                                                        \
public:                                                                                            \
  static const tKVDFieldClass ClassInfo;                                                           \
  const tKVDFieldClass& Class() const override {                                                   \
    return ClassInfo;                                                                              \
  }

#define VORKANT_DEFINE_FIELD_CLASS(Type, ParentType)                                               \
  const tKVDFieldClass Type::ClassInfo = {                                                         \
      #Type, &ParentType::ClassInfo,                                                               \
      []() -> std::unique_ptr<tKVDField> { return std::make_unique<Type>(); }}

// The conversion error of a cell or a row while a table is read or a cell is set.
class EKVDTableError : public std::exception {
public:
  enum : std::int32_t { ReasonBadValue = 1, ReasonMissingCell = 2 };

  static EKVDTableError CreateForValue(std::string text, std::int32_t reason);
  static EKVDTableError CreateForMissingCell(std::int32_t column, std::int32_t reason);

  std::int32_t ColumnIndex() const { return Column; }
  std::int32_t RowIndex() const { return Row; }
  // The name of the failing row, kept here so that the message can be made once the row is gone.
  const std::string& RowName() const { return RowText; }
  const std::string& ValueText() const { return Value; }
  std::int32_t Reason() const { return Why; }
  const tKVDTable* SourceTable() const { return Table; }
  const std::string& FileName() const { return File; }
  // The line of the file where the cell stands and its first byte's column there (both from 1);
  // 0 when not known.
  std::int32_t LineNumber() const { return Line; }
  std::int32_t LineColumn() const { return Column1; }

  void SetColumnIndex(std::int32_t column);
  void SetRow(std::int32_t row, std::string name);
  void SetSourceTable(const tKVDTable* table) { Table = table; }
  void SetFileName(std::string file);
  // Where the cell begins in its row's line (a joined row's line holds a line feed).
  void SetCellStart(std::size_t offset) { CellStart = offset; }
  // The row's line begins at line rowLine of the file: the cell's line and column follow.
  void SetRowLine(std::int32_t rowLine, std::string_view line);

  // A plain diagnostic; the user's message is built by the data set from the members.
  const char* what() const noexcept override { return Message.c_str(); }

private:
  std::int32_t Column = -1;
  std::int32_t Row = 0;
  std::string RowText;
  std::string Value;
  std::int32_t Why = 0;
  const tKVDTable* Table = nullptr;
  std::string File;
  std::string Message;
  std::size_t CellStart = 0;
  std::int32_t Line = 0;
  std::int32_t Column1 = 0;

  void Describe();
};

// The plain text cell and the protocol every typed field implements.
class tKVDField {
public:
  static const tKVDFieldClass ClassInfo;

  tKVDField() = default; // no value list, zero values, stale with an empty text
  tKVDField(const tKVDField&) = delete;
  tKVDField& operator=(const tKVDField&) = delete;
  virtual ~tKVDField() = default;

  virtual const tKVDFieldClass& Class() const { return ClassInfo; }
  bool Is(const tKVDFieldClass& family) const { return Class().InheritsFrom(family); }

  virtual void SetRealValue(double x);
  virtual void SetIntValue(std::int32_t n);
  virtual void SetCount(std::int32_t n);
  virtual void SetValueList(const tStringList* list);
  virtual void ApplyText(std::string_view text);

  const std::string& GetText() const;
  // The text the field's value is written as anew, whatever text it was read with: equal values
  // give equal texts ("1.50" and "1.5", "0100" and "100" alike).
  std::string ValueText() const { return FormatValue(); }
  // Parses and stores the text; a text equal to the current clean text is not even parsed.
  // A failure raises EKVDTableError and leaves field and text as they were.
  void SetText(std::string_view text);
  void Changed();
  // "№" when both texts are equal, else this field's value in the type's difference form.
  std::string Difference(const tKVDField& base) const;

  std::int32_t IntValue() const { return mIntValue; }
  double RealValue() const { return mRealValue; }
  std::int32_t Count() const { return mCount; }
  const tStringList* ValueList() const { return mValueList; }
  bool IsStale() const { return mStale; }

protected:
  virtual void ParseValue(std::string_view text);
  virtual std::string FormatValue() const;
  virtual std::string ValueDifference(const tKVDField& base) const;

  // Typed fields keep their values here, as the editors read them.
  std::int32_t mIntValue = 0;
  double mRealValue = 0;
  std::int32_t mCount = 0;
  const tStringList* mValueList = nullptr;

private:
  friend class tKVDTableRow;

  mutable std::string mText;
  mutable bool mStale = true;

  // Holds text with the values a new field has: a row's cell that no longer reads against
  // its value list (the list changed since the row was read) keeps its text this way.
  void KeepText(std::string_view text);
};

// One cell of a row difference: "№" keeps the field, anything else is applied.
void ApplyCell(tKVDField& field, std::string_view cell);

// The column definitions of a table: a field class and an optional borrowed value list each.
struct tKVDColumn {
  const tKVDFieldClass* FieldClass;
  const tStringList* ValueList;
};
using tKVDFieldTypeArr = std::vector<tKVDColumn>;

enum tKVDTableKind : std::uint8_t { KindFixedRows = 0, KindNamedRows = 1, KindLevelRows = 2 };

// Reads the row lines of a table file: past the header line (which must not be the last line),
// skipping comment lines, joining a line that ends with ")," to the next one, up to the end of
// the table (an empty or tab-led line, or the end of the file). The table loader and the unit
// pre-scan read the same lines this way, so row numbers agree.
class tTableLineReader {
public:
  // Raises EInOutError for an unreadable file, EConvertError when no header line is found.
  tTableLineReader(const std::filesystem::path& path, std::string_view header);
  // The same over bytes already read; path names them in errors.
  tTableLineReader(tTextReader reader, std::string_view header, const std::filesystem::path& path);
  // The next row line; false at the end of the table.
  bool NextRow(std::string& line);
  // Where the row line just read stands in the file's bytes, its line ends included.
  size_t RowBegin() const { return Begin; }
  size_t RowEnd() const { return Reader.Offset(); }
  // The line of the file where the row line just read begins, from 1.
  int RowLine() const { return BeginLine; }
  // How many rows at most are left to read.
  size_t RowsAhead() const { return Reader.LinesAhead(); }
  const std::string& Bytes() const { return Reader.Bytes(); }
  std::string TakeBytes() { return Reader.TakeBytes(); }
  // The file's reader, from its beginning again.
  tTextReader TakeRewoundReader();

private:
  size_t Begin = 0;
  int BeginLine = 0;
  tTextReader Reader;
  bool Ended = false;
};

// Reads lines up to the one that begins with header; EConvertError naming path when the end
// of the file comes first or right after it.
void SkipToHeader(tTextReader& reader, std::string_view header, const std::filesystem::path& path);

// What a row of the game's building table says of its levels: the level count cell plus one
// levels, the name, and the quoted list of level names, one for each level. The names view into
// line.
struct tLevelRowNames {
  std::string Name;
  std::int32_t LevelCount;
  std::vector<std::string_view> Levels;
};
// Raises EConvertError saying what is wrong when a level has no name.
tLevelRowNames ReadLevelRowNames(std::string_view line);

// A row keeps the line it was read from and where each cell begins; the field of a cell is made
// from its text when a caller first asks for it. A row read from a file thus costs its line,
// and untouched cells keep their exact bytes.
class tKVDTableRow {
public:
  // Creates one field per column; the row belongs to the table but is not one of its rows.
  explicit tKVDTableRow(const tKVDTable& table);

  // Every cell is checked as its field reads it; a failure raises EKVDTableError (or
  // EConvertError for a bad level count) and leaves the row as a field-by-field reading leaves
  // it. With failures, each cell that does not convert is added to them instead (the first
  // missing one too) and the row is read all the same.
  void Parse(std::string_view line, std::vector<EKVDTableError>* failures = nullptr);
  std::string Format() const;
  std::string Difference(const tKVDTableRow& base) const;
  void Apply(std::string_view difference);

  int FieldCount() const;
  tKVDField& Field(int i);
  const tKVDField& Field(int i) const;
  // The text cell i is written with, without making its field.
  std::string_view CellText(int i) const;
  // Cell i as its field reads it, without making the row's field: the made field when there is
  // one, else the table's reading field of the column given the cell. What it refers to holds
  // until the next ReadField of that column in the table.
  const tKVDField& ReadField(int i) const;
  const tKVDTable& Table() const { return *Owner; }

private:
  friend class tKVDTable; // moves rows between tables of the same columns

  enum tUnread { Unread };
  // A row without fields, for a table to read a line into.
  tKVDTableRow(const tKVDTable& table, tUnread);

  const tKVDTable* Owner;
  // The line last read. One that stands as it reads in the file the table was read from is
  // not copied: the row keeps where it stands there.
  static constexpr std::size_t NotInFile = static_cast<std::size_t>(-1);
  std::string OwnLine;
  std::size_t FileLineBegin = NotInFile, FileLineSize = 0;
  bool Read = false;
  // Where each cell of the line begins: cut when the first field is made.
  mutable std::vector<std::uint32_t> CellStarts;
  // The level count of the line, for fields made later (level tables only).
  std::int32_t Levels = 0;
  // None, or one slot per column; a slot stays empty until its field is asked for.
  mutable std::vector<std::unique_ptr<tKVDField>> Fields;

  bool HasLine() const { return Read; }
  // Whether both rows are the same line read, without a field made: they are then equal.
  bool ReadsAsLineOf(const tKVDTableRow& other) const;
  std::string_view Line() const;
  std::string_view StoredCell(int column) const;
  bool HasField(int column) const;
  tKVDField& MadeField(int column) const;
  // Gives field, a field of the column, the stored cell's text; a text that does not convert
  // (its value list changed since the row was read) is kept as it is, and false returned.
  bool ReadStoredCell(tKVDField& field, int column) const;
  void MakeAllFields() const;
  // Parse with scratch, a row of made fields of the same table, checking the cells. A line
  // that stands at fileBegin in the bytes of the file being read is not copied.
  // With failures, a row whose cells do not convert is read all the same: each failing cell (or
  // the first missing one) is added to failures, and its field is made from its text when asked.
  void ParseChecked(std::string_view line, tKVDTableRow& scratch, std::size_t fileBegin = NotInFile,
                    std::vector<EKVDTableError>* failures = nullptr);
  // Takes the line of other, a row without fields of a table of the same columns and file.
  void CopyLineOf(const tKVDTableRow& other);
  // Keeps a copy of its line, which stands in bytes: the file of the table, which a failed read
  // does not keep.
  void CopyLineFrom(std::string_view bytes);
  // Every made field takes its cell of line, as reading a table does. reread parses cells
  // equal to a field's text again when the level count changed, which a field's own skip of
  // equal texts does not see.
  // With failures, a cell that does not convert is added to them and the reading goes on.
  void ReadCells(std::string_view line, bool reread, std::vector<EKVDTableError>* failures);
  // Gives every made field levels + 1 elements; EConvertError for a count that is not 0..9999.
  void ResizeMadeFields(std::string_view levelCount);
  // Gives every field levels + 1 elements, as a new level count in a difference does.
  void ResizeToLevels(std::string_view levelCount);
  // Applies one cell; a failure learns its column.
  void ApplyCellOf(int column, std::string_view cell);
};

class tKVDTable {
public:
  tKVDTable(std::string headerMarker, std::shared_ptr<const tKVDFieldTypeArr> columns,
            const tStringList* rowNames, tKVDTableKind kind);

  std::string HeaderText() const;
  // Replaces all rows by the file's. On failure the rows read so far stay, the failing one too.
  void LoadFromFile(const std::filesystem::path& path);
  // The same over a file's bytes already read; path names them in errors.
  // With report, a row whose cells do not convert is kept as it reads, and each failing cell is
  // reported as an error (EKVDTableError with file, line, row, column and value).
  void LoadFrom(tTextReader reader, const std::filesystem::path& path,
                const tProblemReport* report = nullptr);
  void SaveToFile(const std::filesystem::path& path) const;
  // The bytes SaveToFile writes: for a table read from a file, that file's bytes with the lines
  // of changed rows replaced (in the file's line ends); for a table made anew, the header, the
  // generator notice and the rows. A changed row that would not read back as itself (a line
  // break other than one after "),", a line that would end the table or read as a comment, a
  // line its row rule refuses) raises EConvertError naming the row, before anything is written.
  std::string FormatFile() const;
  // Whether FormatFile would give the very bytes the rows were read from.
  bool WritesWhatItRead() const;
  // Fills out with lines name=row difference; false when a base row has no name here. Rows a
  // difference cannot carry (on one side only, or a row whose name finds another row, alike
  // but for letter case) get no line; each is described in uncarried when it is given. A
  // text cell holding the unchanged marker raises EConvertError naming row and column.
  bool Difference(const tKVDTable& base, tStringList& out,
                  std::vector<std::string>* uncarried = nullptr) const;
  // Applies lines name=row difference; false when a name is unknown (the line is skipped). A
  // line naming one of rows alike but for letter case is applied only when it names the first
  // of them exactly, never to another. What is skipped, and names given twice, are described in
  // skipped when it is given. A
  // difference that would leave a row FormatFile refuses raises EConvertError; that row is
  // restored, rows applied before it keep their new values.
  bool Apply(const tStringList& lines, std::vector<std::string>* skipped = nullptr);
  // The cells a row difference sets when applied, with their columns: those that are not the
  // unchanged marker, as far as its cells reach. The texts view into difference.
  std::vector<std::pair<int, std::string_view>> CellsSetBy(std::string_view difference) const;

  // A further rule every row line must keep to be written or patched, for readers that see the
  // file before the table does; rule raises EConvertError saying what is wrong.
  void SetRowRule(std::function<void(std::string_view line)> rule) { RowRule = std::move(rule); }
  // Exchanges all rows with other, a table of the same columns: a table read aside takes the
  // place of this one's rows without copying a field.
  void SwapRows(tKVDTable& other) noexcept;
  // Replaces all rows by copies of other's, a table of the same columns, cell texts exact.
  void CopyRowsFrom(const tKVDTable& other);

  // A description of each pair of rows whose names differ only in letter case (or in what the
  // name list ignores): no patch key tells them apart.
  std::vector<std::string> NameAliases() const;
  // The same pairs as rows: each row whose name finds an earlier row instead of itself (a name
  // given twice, or alike but for letter case), with the row it finds.
  std::vector<std::pair<int, int>> ShadowedRows() const;
  // For each row, the line of the file where it begins (from 1); 0 for a row not read from it.
  std::vector<int> RowLineNumbers() const;

  int RowCount() const { return static_cast<int>(Rows.size()); }
  int ColumnCount() const { return static_cast<int>(Columns->size()); }
  const tKVDColumn& Column(int i) const;
  tKVDTableRow& Row(int i);
  const tKVDTableRow& Row(int i) const;
  std::string RowName(int i) const;
  // The name row i would have with the cells cell gives, by the rule of the table's kind.
  std::string RowNameOf(int i, const std::function<std::string_view(int column)>& cell) const;
  // The row the name list finds for name, -1 when it finds none.
  int RowIndexOf(std::string_view name) const;

  tKVDTableKind Kind() const { return TableKind; }
  const std::string& HeaderMarker() const { return Marker; }
  const tStringList& RowNames() const { return *RowNameList; }

private:
  friend class tKVDTableRow; // a row's line may stand in the file's bytes

  // The file the rows were read from: its bytes and where each row's lines stand in them, so
  // that a save writes back every line but those of changed rows as it was.
  struct tFileLayout {
    struct tSpan {
      size_t Begin, End;
    };
    std::string Bytes;
    std::vector<tSpan> Rows;
  };
  // None for a table made anew.
  std::shared_ptr<const tFileLayout> Layout;

  std::shared_ptr<const tKVDFieldTypeArr> Columns;
  std::vector<std::unique_ptr<tKVDTableRow>> Rows;
  tKVDTableKind TableKind;
  const tStringList* RowNameList;
  tStringList Notices;
  std::string Marker;
  std::function<void(std::string_view)> RowRule;

  // One field per column for reading cells without making fields, made when first asked for.
  mutable std::vector<std::unique_ptr<tKVDField>> ReadingFields;

  std::unique_ptr<tKVDField> NewField(int column) const;
  // The reading field of the column; anew, one that no cell was read into yet.
  tKVDField& ReadingField(int column, bool anew) const;
  std::unique_ptr<tKVDTableRow> UnreadRow() const;
  // A row line as the file gives it.
  struct tRowLine {
    std::string_view Text; // a view of the file's bytes when it stands there as read
    size_t Begin, End;     // its bytes in the file, line ends included
    int Line;              // the file's line where it begins, from 1
    bool InFile;           // whether it stands in the file's bytes as read
  };
  // Reads the lines into Rows, one row each, in two halves on two threads when there are many.
  // It ends as a reading in turn would: the report told of the failing cells of the rows before
  // the first row that fails, then that row's failure raised, Rows cut after it.
  void ReadRows(const std::vector<tRowLine>& lines, std::string_view bytes,
                const std::filesystem::path& path, const tProblemReport* report);
  // Reads row r's line into it, checking its cells with scratch; a failure names path and the
  // row. With problems, a failing cell is added to them instead, placed, and the row kept as it
  // reads.
  void ReadRowLine(size_t r, const tRowLine& line, std::string_view bytes, tKVDTableRow& scratch,
                   const std::filesystem::path& path, std::vector<EKVDTableError>* problems);
  // For each row, the row that first bears a name equal to its own under the name list's rule,
  // or -1 when the list does not find its name.
  std::vector<int> FirstRowsOfNames() const;
  // The column of the cell that bears a row's name, and that cell of row i; a table of fixed
  // rows names its rows by its name list instead.
  int NameColumn() const;
  std::string_view NameCell(int i) const;
  // For each row, -1, or the row its name finds instead of it (names alike but for letter
  // case); a description of each such pair is added to pairs when it is given.
  std::vector<int> ShadowingRows(std::vector<std::string>* pairs) const;
  // The same from the rows FirstRowsOfNames gives.
  std::vector<int> ShadowingRows(const std::vector<int>& firstRows,
                                 std::vector<std::string>* pairs) const;
  // RowIndexOf the name of row i of base; firstRows (FirstRowsOfNames) answers it when row i
  // here bears the very name.
  int RowOfBaseRow(const tKVDTable& base, int i, const std::vector<int>& firstRows) const;
  std::string_view StorableLine(int row, std::string_view line) const;
  // Whether row r would read back from the bytes it was read from, which are in Layout.
  bool RowReadsAsItsBytes(size_t r) const;
  std::string FormatAnew() const;
  std::string FormatInLayout() const;
  void ApplyStorable(int row, std::string_view difference);
};

} // namespace vorkant
