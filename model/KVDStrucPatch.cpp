// Patch files: the differences of the current data against a base folder, stored per table row
// and per string in an INI file, and applied back onto a data set.
#include "Codec.h"
#include "DataPaths.h"
#include "KVDStruc.h"
#include "TextHelpers.h"

#include <fmt/format.h>

namespace vorkant {
namespace {

const std::string DescriptionSection = "Description";

std::string TableSection(const std::string& file) {
  return "table_" + file;
}
std::string LocSection(const std::string& file) {
  return "loc_" + file;
}
// Row differences that span lines (a changed cell of a continuation row) cannot be one INI
// value; they go to a section of their own, as the comma text of their lines. Readers that do
// not know the section skip it like any section of an unknown file.
std::string MultilineTableSection(const std::string& file) {
  return "multiline_table_" + file;
}

// The INI reader trims values and removes one pair of enclosing quotes; a value that would lose
// something to that is written inside one more pair of quotes.
std::string ProtectedValue(std::string_view value) {
  bool keep =
      value.empty() || (static_cast<unsigned char>(value.front()) > 32 &&
                        static_cast<unsigned char>(value.back()) > 32 &&
                        !(value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                          value.back() == value.front()));
  return keep ? std::string(value) : fmt::format("\"{}\"", value);
}

std::string Quoted(std::string_view value) {
  return fmt::format("\"{}\"", value);
}

std::string_view NameOf(std::string_view line) {
  return line.substr(0, line.find('='));
}

std::string_view ValueOf(std::string_view line) {
  size_t eq = line.find('=');
  return eq == std::string_view::npos ? std::string_view{} : line.substr(eq + 1);
}

// Why a row name or string key would not read back from a patch as the same key (the reader
// trims keys, ends them at "=", takes ";" lines for comments and "[...]" lines for sections);
// empty when it would.
std::string_view KeyProblem(std::string_view key) {
  if (key.find_first_of("\r\n\x1A") != std::string_view::npos) return "holds a line end";
  if (key.find('=') != std::string_view::npos) return "holds \"=\"";
  if (TrimBlanks(key) != key) return "begins or ends with a blank or control character";
  if (key.starts_with(';') || key.starts_with('[')) return "begins with \";\" or \"[\"";
  return {};
}

[[noreturn]] void RefuseKey(std::string_view file, std::string_view what, std::string_view key,
                            std::string_view problem) {
  throw EConvertError(
      fmt::format("{}, {} \"{}\": it {}, which a patch cannot carry", file, what, key, problem));
}

// Rows whose names the row-name list cannot hold (it keeps them trimmed and ends them at "=")
// are never paired with the base's; one that was edited is refused, not left out.
void RefuseUnpairedEdits(const tKVDTable& current, const tKVDTable& base, std::string_view file) {
  if (current.Kind() == KindFixedRows) return;
  for (int r = 0; r < current.RowCount(); ++r) {
    const std::string name = current.RowName(r);
    std::string_view problem = KeyProblem(name);
    if (problem.empty()) continue;
    for (int b = 0; b < base.RowCount(); ++b)
      if (base.RowName(b) == name && base.Row(b).Format() != current.Row(r).Format())
        RefuseKey(file, "row", name, problem);
  }
}

void WriteRowDifferences(const tStringList& lines, const std::string& file, tIniProfile& patch) {
  for (int i = 0; i < lines.Count(); ++i) {
    std::string_view line = lines.Item(i);
    if (std::string_view problem = KeyProblem(NameOf(line)); !problem.empty())
      RefuseKey(file, "row", NameOf(line), problem);
    std::string_view difference = ValueOf(line);
    if (difference.find('\n') == std::string_view::npos) {
      patch.AppendValue(TableSection(file), NameOf(line), ProtectedValue(difference));
      continue;
    }
    tStringList parts;
    for (size_t from = 0;;) {
      size_t lf = difference.find('\n', from);
      parts.Add(std::string(difference.substr(from, lf - from)));
      if (lf == std::string_view::npos) break;
      from = lf + 1;
    }
    patch.AppendValue(MultilineTableSection(file), NameOf(line), Quoted(parts.JoinCommaText()));
  }
}

// The lines of both table sections of a file, multi-line differences joined again.
void ReadRowDifferences(const tIniProfile& patch, const std::string& file, tStringList& lines) {
  patch.ReadSectionLines(TableSection(file), lines);
  tStringList multiline, parts;
  patch.ReadSectionLines(MultilineTableSection(file), multiline);
  for (int i = 0; i < multiline.Count(); ++i) {
    parts.SplitCommaText(multiline.ValueAt(i));
    std::string line(multiline.NameAt(i));
    line += '=';
    for (int p = 0; p < parts.Count(); ++p) {
      if (p > 0) line += '\n';
      line += parts.Item(p);
    }
    lines.Add(std::move(line));
  }
}

} // namespace

void tKVDStructureData::SavePatch(const std::filesystem::path& baseFolder,
                                  const std::filesystem::path& patchPath,
                                  const tStringList* description) {
  // The new patch is built in memory and replaces the old file only once it is complete, so a
  // failure keeps the previous patch whole.
  tIniProfile patch(patchPath, tIniProfile::tStartEmpty{});
  try {
    if (description && description->Count() > 0)
      patch.WriteValue(DescriptionSection, DescriptionSection, description->JoinCommaText());
    MakePatch(baseFolder, patch);
  } catch (...) {
    patch.Discard();
    throw;
  }
  patch.Flush();
}

void tKVDStructureData::MakePatch(const std::filesystem::path& baseFolder,
                                  tIniProfile& patch) const {
  for (int position = 0; position < 3; ++position)
    WriteTableDifference(position, *ReadTableAside(baseFolder, position), patch);
  // One base string file at a time: a folder's string files may be large.
  tKVDLocalisation base;
  for (int i = 0; i < StringFileCount(); ++i) {
    base.LoadFromFile(StringFilePath(baseFolder, i));
    WriteStringFileDifference(i, base, patch);
  }
}

void tKVDStructureData::MakePatch(const tKVDContents& base, tIniProfile& patch) const {
  for (int position = 0; position < 3; ++position)
    WriteTableDifference(position, *base.Tables.at(position), patch);
  for (int i = 0; i < StringFileCount(); ++i)
    WriteStringFileDifference(i, *base.StringFiles.at(i), patch);
}

void tKVDStructureData::WriteTableDifference(int position, const tKVDTable& base,
                                             tIniProfile& patch) const {
  RefuseUnpairedEdits(Table(position), base, TableFileName(position));
  tStringList lines;
  Table(position).Difference(base, lines);
  WriteRowDifferences(lines, TableFileName(position), patch);
}

void tKVDStructureData::WriteStringFileDifference(int i, const tKVDLocalisation& base,
                                                  tIniProfile& patch) const {
  tKVDDifference difference;
  StringFile(i).Difference(base, difference);
  const tStringList& entries = difference.Entries();
  const std::string section = LocSection(StringFileName(i));
  for (int e = 0; e < entries.Count(); ++e) {
    const tStringList* items = entries.ListAt(e);
    std::string_view problem = KeyProblem(entries.NameAt(e));
    // A key beginning with "_" is read back as a sub-list's.
    if (problem.empty() && !items && entries.NameAt(e).starts_with('_'))
      problem = "begins with \"_\", the mark of a sub-list";
    if (!problem.empty())
      RefuseKey(StringFileName(i), items ? "sub-list" : "string", entries.NameAt(e), problem);
    patch.AppendValue(section, entries.NameAt(e),
                      Quoted(items ? items->JoinCommaText() : std::string(entries.ValueAt(e))));
  }
}

void tKVDStructureData::LoadPatch(const std::filesystem::path& patchPath) {
  tIniProfile patch(patchPath);
  // A patch that is missing reads as an empty one; one that is there must be read whole, or a
  // part of it would be taken for all of it.
  std::error_code ec;
  if (!patch.ReadError().empty() && std::filesystem::exists(patchPath, ec))
    throw EInOutError(patchPath, patch.ReadError());
  if (!patch.LayoutProblem().empty())
    throw EConvertError(fmt::format("{}: {}", PathText(patchPath), patch.LayoutProblem()));
  ApplyPatch(patch);
}

void tKVDStructureData::ApplyPatch(const tIniProfile& patch) {
  tStringList lines;
  for (int position = 0; position < 3; ++position) {
    ReadRowDifferences(patch, TableFileName(position), lines);
    try {
      Table(position).Apply(lines);
    } catch (EKVDTableError& e) {
      e.SetFileName(PathText(patch.Path()));
      throw;
    } catch (const EConvertError& e) {
      throw EConvertError(fmt::format("{}, [{}], {}", PathText(patch.Path()),
                                      TableSection(TableFileName(position)), e.what()));
    }
  }
  tKVDDifference difference;
  for (int i = 0; i < StringFileCount(); ++i) {
    patch.ReadSectionLines(LocSection(StringFileName(i)), lines);
    if (lines.Count() == 0) continue;
    difference.Clear();
    for (int e = 0; e < lines.Count(); ++e) {
      if (lines.Item(e).front() == '_')
        difference.AddSubList(std::string(lines.NameAt(e)) + "=_").SplitCommaText(lines.ValueAt(e));
      else
        difference.Add(lines.Item(e));
    }
    try {
      StringFile(i).Apply(difference.Entries());
    } catch (const EConvertError& e) {
      throw EConvertError(fmt::format("{}, [{}]: {}", PathText(patch.Path()),
                                      LocSection(StringFileName(i)), e.what()));
    }
  }
}

std::string tKVDStructureData::ConversionMessage(const EKVDTableError& error) const {
  static constexpr int FieldLists[3] = {ListProjectileFields, ListUnitFields, ListBuildingFields};
  const tKVDTable* table = error.SourceTable();
  const tStringList& fields = List(FieldLists[table ? table->Kind() : KindNamedRows]);
  const int column = error.ColumnIndex();
  const std::string definitionEntry =
      column >= 0 && column < fields.Count() ? fields.Item(column) : "";
  std::string_view definition = DelimitedField(definitionEntry, 2, '=');
  std::string typeText;
  size_t paren = definition.find('(');
  if (paren != std::string_view::npos) {
    std::string_view typeName = definition.substr(0, paren);
    std::string_view listName = definition.substr(paren + 1, definition.size() - paren - 2);
    typeText =
        List(ListFieldTypes).ValueOf(typeName) + " (" + List(ListMaster).ValueOf(listName) + ")";
  } else {
    typeText = List(ListFieldTypes).ValueOf(definition);
  }
  return fmt::format("\xCE\xF8\xE8\xE1\xEA\xE0 \xEF\xF0\xE5\xEE\xE1\xF0\xE0\xE7\xEE\xE2\xE0\xED"
                     "\xE8\xFF \xE4\xE0\xED\xED\xFB\xF5 \xE8\xE3\xF0\xFB\r\n"
                     " \xD4\xE0\xE9\xEB: {}\r\n"
                     " C\xF2\xF0\xEE\xEA\xE0: {}\r\n"
                     " \xCF\xEE\xEB\xE5: {}\r\n"
                     " \xD2\xE8\xEF: {}\r\n"
                     " \xC7\xED\xE0\xF7\xE5\xED\xE8\xE5: {}",
                     error.FileName(), error.RowName(), NameOf(definitionEntry), typeText,
                     error.ValueText());
}

} // namespace vorkant
