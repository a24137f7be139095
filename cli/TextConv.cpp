/*
 * Finds out what kind of file it was given and prints it as one line per entry, so that a line
 * diff points at single cells and strings. A table header is looked for first, then the section
 * names of a patch, and anything else is loaded as a string file. Patches and string files share
 * the same string printer.
 */
#include "TextConv.h"

#include "CliSupport.h"
#include "Collation.h"
#include "TextHelpers.h"

#include <optional>

namespace vorkant {
namespace {

void PrintLine(std::ostream& out, std::string_view place, std::string_view text) {
  out << TerminalText(place) << ": " << TerminalText(text) << '\n';
}

// Empty cells are kept: "a", tab, tab, "b" gives three cells, and an empty line gives one empty
// cell. The views point into line, which must outlive them and stay unchanged.
std::vector<std::string_view> Cells(std::string_view line) {
  std::vector<std::string_view> cells;
  for (size_t from = 0;;) {
    const size_t tab = line.find('\t', from);
    // Without a further tab the length is far too large, and substr cuts it to the rest of the
    // line.
    cells.push_back(line.substr(from, tab - from));
    if (tab == std::string_view::npos) return cells;
    from = tab + 1;
  }
}

// The table position whose header line the file holds, if any.
std::optional<int> TablePosition(const tKVDStructureData& structure, const std::string& bytes,
                                 const std::filesystem::path& file) {
  for (int position = 0; position < 3; ++position) {
    try {
      // A fresh reader for each try, as the search for the header moves it. An EConvertError
      // counts as "not this table", and the first position that fits wins.
      tTextReader reader = tTextReader::FromContent(bytes);
      SkipToHeader(reader, structure.Table(position).HeaderMarker(), file);
      return position;
    } catch (const EConvertError&) {
    }
  }
  return std::nullopt;
}

void PrintTable(const tKVDStructureData& structure, int position, const std::string& bytes,
                const std::filesystem::path& file, std::ostream& out) {
  const tKVDTable& table = structure.Table(position);
  tTableLineReader lines(tTextReader::FromContent(bytes), table.HeaderMarker(), file);
  std::string line;
  for (int r = 0; lines.NextRow(line); ++r) {
    const std::vector<std::string_view> cells = Cells(line);
    // A row may have fewer cells than the name asks for; the absent ones count as empty instead of
    // being read past the end.
    const std::string name = table.RowNameOf(r, [&](int column) {
      return column < static_cast<int>(cells.size()) ? cells[column] : std::string_view{};
    });
    for (size_t c = 0; c < cells.size(); ++c)
      PrintLine(out, name + " / " + structure.ColumnCaption(position, static_cast<int>(c)),
                cells[c]);
  }
}

void PrintStrings(const tKVDLocalisation& strings, std::string_view prefix, std::ostream& out) {
  const tStringList& entries = strings.Entries();
  for (int e = 0; e < entries.Count(); ++e) {
    const std::string place = std::string(prefix) + std::string(entries.NameAt(e));
    // An entry is either a sub-list or a single text. Items holding UnchangedMarker are not
    // printed but still counted, so the others keep their real numbers.
    if (const tStringList* items = entries.ListAt(e)) {
      for (int j = 0; j < items->Count(); ++j)
        if (items->Item(j) != UnchangedMarker)
          PrintLine(out, place + " / " + std::to_string(j), items->Item(j));
    } else {
      PrintLine(out, place, entries.ValueAt(e));
    }
  }
}

bool IsPatch(const tIniProfile& profile) {
  for (const std::string& section : profile.SectionNames()) {
    // Folded to upper case, so the prefixes match however the section names are written.
    const std::string folded = UpperCaseText(section);
    if (folded.starts_with("TABLE_") || folded.starts_with("LOC_") ||
        folded.starts_with("MULTILINE_TABLE_"))
      return true;
  }
  return false;
}

void PrintPatch(const tKVDStructureData& structure, const tIniProfile& patch, std::ostream& out) {
  tStringList lines;
  for (int position = 0; position < 3; ++position) {
    structure.PatchRowLines(patch, position, lines);
    const std::string file = structure.TableFileName(position);
    for (int i = 0; i < lines.Count(); ++i) {
      const std::string row = file + " / " + std::string(lines.NameAt(i));
      // Only the cells the patch sets are printed, not the whole row.
      for (auto [column, cell] : structure.Table(position).CellsSetBy(lines.ValueAt(i)))
        PrintLine(out, row + " / " + structure.ColumnCaption(position, column), cell);
    }
  }
  for (int i = 0; i < structure.StringFileCount(); ++i) {
    tKVDDifference difference;
    structure.PatchStringDifference(patch, i, difference);
    tKVDLocalisation strings;
    // Applied to an empty set of strings, so what is printed comes from the patch alone and no
    // game folder is needed.
    strings.Apply(difference.Entries());
    PrintStrings(strings, structure.StringFileName(i) + " / ", out);
  }
}

} // namespace

void PrintAsText(const tKVDStructureData& structure, const std::filesystem::path& file,
                 std::ostream& out) {
  // Read once: the same bytes serve the search for the header and the printing of the table.
  const std::string bytes = ReadFileBytes(file);
  if (const std::optional<int> position = TablePosition(structure, bytes, file))
    return PrintTable(structure, *position, bytes, file, out);
  if (IsPatch(tIniProfile(file)))
    return PrintPatch(structure, *tKVDStructureData::ReadPatchFile(file), out);
  tKVDLocalisation strings;
  strings.LoadFromFile(file);
  PrintStrings(strings, "", out);
}

} // namespace vorkant
