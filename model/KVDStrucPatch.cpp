// Patch files: the differences of the current data against a base folder, stored per table row
// and per string in an INI file, and applied back onto a data set.
#include "Codec.h"
#include "Collation.h"
#include "DataPaths.h"
#include "KVDStruc.h"
#include "MadeAside.h"
#include "TextHelpers.h"

#include <algorithm>
#include <fmt/format.h>
#include <future>
#include <memory>
#include <vector>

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
    std::string_view problem = PatchKeyProblem(name);
    if (problem.empty()) continue;
    for (int b = 0; b < base.RowCount(); ++b)
      if (base.RowName(b) == name && base.Row(b).Format() != current.Row(r).Format())
        RefuseKey(file, "row", name, problem);
  }
}

void WriteRowDifferences(const tStringList& lines, const std::string& file, tIniProfile& patch) {
  for (int i = 0; i < lines.Count(); ++i) {
    std::string_view line = lines.Item(i);
    if (std::string_view problem = PatchKeyProblem(NameOf(line)); !problem.empty())
      RefuseKey(file, "row", NameOf(line), problem);
    std::string_view difference = ValueOf(line);
    if (difference.find('\n') == std::string_view::npos) {
      patch.AppendValue(TableSection(file), NameOf(line), ProtectedValue(difference));
      continue;
    }
    tStringList parts;
    for (size_t from = 0;;) {
      size_t lf = difference.find('\n', from);
      parts.Add(difference.substr(from, lf - from));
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

// The reader trims keys, ends them at "=", takes ";" lines for comments and "[...]" lines for
// sections.
std::string_view PatchKeyProblem(std::string_view key) {
  if (key.find_first_of("\r\n\x1A") != std::string_view::npos) return "holds a line end";
  if (key.find('=') != std::string_view::npos) return "holds \"=\"";
  if (TrimBlanks(key) != key) return "begins or ends with a blank or control character";
  if (key.starts_with(';') || key.starts_with('[')) return "begins with \";\" or \"[\"";
  return {};
}

std::string_view PatchEntryProblem(std::string_view name, bool subList) {
  const std::string_view problem = PatchKeyProblem(name);
  // A key beginning with "_" is read back as a sub-list's.
  if (problem.empty() && !subList && name.starts_with('_'))
    return "begins with \"_\", the mark of a sub-list";
  return problem;
}

bool tKVDStructureData::SavePatch(const std::filesystem::path& baseFolder,
                                  const std::filesystem::path& patchPath,
                                  const tStringList* description, const tPatchConfirm& confirm) {
  // The new patch is built in memory and replaces the old file only once it is complete, so a
  // failure keeps the previous patch whole.
  tIniProfile patch(patchPath, tIniProfile::tStartEmpty{});
  tPatchWarnings warnings;
  try {
    if (description && description->Count() > 0)
      patch.WriteValue(DescriptionSection, DescriptionSection, description->JoinCommaText());
    MakePatch(baseFolder, patch, &warnings);
  } catch (...) {
    patch.Discard();
    throw;
  }
  if (!warnings.empty() && confirm && !confirm(warnings)) {
    patch.Discard();
    return false;
  }
  patch.Flush();
  return true;
}

void tKVDStructureData::MakePatch(const std::filesystem::path& baseFolder, tIniProfile& patch,
                                  tPatchWarnings* warnings) const {
  // The base string files need nothing the tables read: they are read on a second core while the
  // tables are. Failures still come in the order of a reading in turn: the tables', then each
  // string file's, its loading before its comparison.
  const std::vector<std::filesystem::path> stringPaths = StringFilePaths(baseFolder);
  auto baseStrings = MakeAside(StringFileCount(), [&stringPaths](int i) {
    auto file = std::make_unique<tKVDLocalisation>();
    file->LoadFromFile(stringPaths[static_cast<size_t>(i)]);
    return file;
  });
  // The base is named by its own rows: the data's names may have changed since.
  auto base = ReadTablesAside(
      [&](int position) { return tTextReader(TableFilePath(baseFolder, position)); },
      [&](int position) { return TableFilePath(baseFolder, position); });
  for (int position = 0; position < 3; ++position)
    WriteTableDifference(position, *base->Tables[static_cast<size_t>(position)], patch, warnings);
  auto strings = baseStrings.get();
  for (int i = 0; i < StringFileCount(); ++i) WriteStringFileDifference(i, *strings.At(i), patch);
}

tKVDContents tKVDStructureData::ReadFolderAside(const std::filesystem::path& dataFolder) const {
  // As in a load: the string files on a second core, a failure of the tables still first.
  auto stringFiles = std::async(
      std::launch::async, [this, &dataFolder] { return ReadStringFiles(dataFolder, nullptr); });
  std::shared_ptr<tTablesAside> tables = ReadTablesAside(
      [&](int position) { return tTextReader(TableFilePath(dataFolder, position)); },
      [&](int position) { return TableFilePath(dataFolder, position); });
  tKVDContents contents;
  for (auto& table : tables->Tables) contents.Tables.push_back(std::move(table));
  contents.StringFiles = stringFiles.get();
  contents.NameLists = std::move(tables);
  return contents;
}

void tKVDStructureData::MakePatch(const tKVDContents& base, tIniProfile& patch,
                                  tPatchWarnings* warnings) const {
  for (int position = 0; position < 3; ++position)
    WriteTableDifference(position, *base.Tables.at(position), patch, warnings);
  for (int i = 0; i < StringFileCount(); ++i)
    WriteStringFileDifference(i, *base.StringFiles.at(i), patch);
}

void tKVDStructureData::WriteTableDifference(int position, const tKVDTable& base,
                                             tIniProfile& patch, tPatchWarnings* warnings) const {
  RefuseUnpairedEdits(Table(position), base, TableFileName(position));
  tStringList lines;
  std::vector<std::string> uncarried;
  const std::string file = TableFileName(position);
  try {
    Table(position).Difference(base, lines, &uncarried);
  } catch (const EConvertError& e) {
    throw EConvertError(fmt::format("{}: {}", file, e.what()));
  }
  if (warnings)
    for (const std::string& row : uncarried)
      warnings->push_back(fmt::format("{}: {}; the patch does not carry it", file, row));
  WriteRowDifferences(lines, file, patch);
}

void tKVDStructureData::WriteStringFileDifference(int i, const tKVDLocalisation& base,
                                                  tIniProfile& patch) const {
  tKVDDifference difference;
  StringFile(i).Difference(base, difference);
  const tStringList& entries = difference.Entries();
  const std::string section = LocSection(StringFileName(i));
  for (int e = 0; e < entries.Count(); ++e) {
    const tStringList* items = entries.ListAt(e);
    if (std::string_view problem = PatchEntryProblem(entries.NameAt(e), items != nullptr);
        !problem.empty())
      RefuseKey(StringFileName(i), items ? "sub-list" : "string", entries.NameAt(e), problem);
    patch.AppendValue(section, entries.NameAt(e),
                      Quoted(items ? items->JoinCommaText() : std::string(entries.ValueAt(e))));
  }
}

std::unique_ptr<tIniProfile>
tKVDStructureData::ReadPatchFile(const std::filesystem::path& patchPath) {
  auto patch = std::make_unique<tIniProfile>(patchPath);
  // A patch that is missing reads as an empty one; one that is there must be read whole, or a
  // part of it would be taken for all of it.
  std::error_code ec;
  if (!patch->ReadError().empty() && std::filesystem::exists(patchPath, ec))
    throw EInOutError(patchPath, patch->ReadError());
  if (!patch->LayoutProblem().empty())
    throw EConvertError(fmt::format("{}: {}", PathText(patchPath), patch->LayoutProblem()));
  return patch;
}

void tKVDStructureData::LoadPatch(const std::filesystem::path& patchPath,
                                  tPatchWarnings* warnings) {
  ApplyPatch(*ReadPatchFile(patchPath), warnings);
}

void tKVDStructureData::PatchRowLines(const tIniProfile& patch, int position,
                                      tStringList& lines) const {
  ReadRowDifferences(patch, TableFileName(position), lines);
}

void tKVDStructureData::PatchStringDifference(const tIniProfile& patch, int i,
                                              tKVDDifference& difference) const {
  tStringList lines;
  patch.ReadSectionLines(LocSection(StringFileName(i)), lines);
  difference.Clear();
  for (int e = 0; e < lines.Count(); ++e) {
    if (lines.Item(e).front() == '_')
      difference.AddSubList(std::string(lines.NameAt(e)) + "=_").SplitCommaText(lines.ValueAt(e));
    else
      difference.Add(lines.Item(e));
  }
}

// Sections no file of the data set reads, and sections given twice (only the first is read).
void tKVDStructureData::WarnOfUnknownSections(const tIniProfile& patch,
                                              tPatchWarnings& warnings) const {
  std::vector<std::string> known = {UpperCaseText(DescriptionSection)};
  for (int position = 0; position < 3; ++position) {
    known.push_back(UpperCaseText(TableSection(TableFileName(position))));
    known.push_back(UpperCaseText(MultilineTableSection(TableFileName(position))));
  }
  for (int i = 0; i < StringFileCount(); ++i)
    known.push_back(UpperCaseText(LocSection(StringFileName(i))));
  std::vector<std::string> seen;
  for (const std::string& section : patch.SectionNames()) {
    std::string folded = UpperCaseText(section);
    if (std::find(seen.begin(), seen.end(), folded) != seen.end())
      warnings.push_back(
          fmt::format("[{}] is given more than once: only its first part is read", section));
    else if (std::find(known.begin(), known.end(), folded) == known.end())
      warnings.push_back(
          fmt::format("[{}] names no table or string file of the data: ignored", section));
    seen.push_back(std::move(folded));
  }
}

void tKVDStructureData::ApplyPatch(const tIniProfile& patch, tPatchWarnings* warnings) {
  // Names alike but for letter case that the data held before are its own, not the patch's.
  const std::vector<std::string> aliasesBefore = TableNameAliases();
  tPatchWarnings found;
  WarnOfUnknownSections(patch, found);
  tStringList lines;
  for (int position = 0; position < 3; ++position) {
    PatchRowLines(patch, position, lines);
    std::vector<std::string> skipped;
    try {
      Table(position).Apply(lines, &skipped);
    } catch (EKVDTableError& e) {
      e.SetFileName(PathText(patch.Path()));
      throw;
    } catch (const EConvertError& e) {
      throw EConvertError(fmt::format("{}, [{}], {}", PathText(patch.Path()),
                                      TableSection(TableFileName(position)), e.what()));
    }
    for (const std::string& row : skipped)
      found.push_back(fmt::format("[{}]: {}", TableSection(TableFileName(position)), row));
  }
  tKVDDifference difference;
  for (int i = 0; i < StringFileCount(); ++i) {
    PatchStringDifference(patch, i, difference);
    if (difference.Entries().Count() == 0) continue;
    try {
      StringFile(i).Apply(difference.Entries());
    } catch (const EConvertError& e) {
      throw EConvertError(fmt::format("{}, [{}]: {}", PathText(patch.Path()),
                                      LocSection(StringFileName(i)), e.what()));
    }
  }
  if (warnings)
    for (std::string& text : found)
      warnings->push_back(fmt::format("{}: {}", PathText(patch.Path()), std::move(text)));
  try {
    CheckTablesReload(aliasesBefore);
  } catch (const EConvertError& e) {
    throw EConvertError(fmt::format("{}: the patched data would not load again: {}",
                                    PathText(patch.Path()), e.what()));
  }
}

void tKVDStructureData::CheckTablesReload(const std::vector<std::string>& tolerated) const {
  bool asRead = true;
  for (int position = 0; position < 3; ++position)
    asRead = asRead && Table(position).WritesWhatItRead();
  // Tables that would write the very bytes they were read from load again as they loaded.
  std::unique_ptr<tTablesAside> again = asRead ? nullptr : ReadTablesAsWritten();
  for (int position = 0; position < 3; ++position) {
    const tKVDTable& table =
        again ? *again->Tables[static_cast<size_t>(position)] : Table(position);
    for (const std::string& pair : table.NameAliases()) {
      std::string text = fmt::format("{}: {}", TableFileName(position), pair);
      if (std::find(tolerated.begin(), tolerated.end(), text) == tolerated.end())
        throw EConvertError(text);
    }
  }
}

std::unique_ptr<tKVDStructureData::tTablesAside> tKVDStructureData::ReadTablesAsWritten() const {
  std::string bytes[3];
  for (int position = 0; position < 3; ++position) bytes[position] = Table(position).FormatFile();
  auto fileOf = [&](int position) { return std::filesystem::path(TableFileName(position)); };
  try {
    return ReadTablesAside([&](int position) { return tTextReader::FromContent(bytes[position]); },
                           fileOf);
  } catch (const EKVDTableError& e) {
    throw EConvertError(fmt::format("{}, row '{}', column {}: '{}' does not convert", e.FileName(),
                                    e.RowName(), e.ColumnIndex(), e.ValueText()));
  }
}

std::vector<std::string> tKVDStructureData::TableNameAliases() const {
  std::vector<std::string> all;
  for (int position = 0; position < 3; ++position)
    for (const std::string& pair : Table(position).NameAliases())
      all.push_back(fmt::format("{}: {}", TableFileName(position), pair));
  return all;
}

} // namespace vorkant
