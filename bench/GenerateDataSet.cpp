// The demo game scaled: its tables and string files with every row, string and sub-list copied
// under new names. Copy 0 is the demo's own text; the other copies follow in an order the seed
// shuffles, with their numbers varied a little.
#include "Generator.h"
#include "GeneratorSupport.h"
#include "KVDNumbers.h"
#include "KVDStruc.h"
#include "TextFile.h"
#include "TextHelpers.h"
#include "UnitColumns.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

namespace vorkant::bench {
namespace {

// Copy c >= 1 adds "_" and c in letters. A name ending in a letter keeps the level names of a
// building ("X2") apart from other names, and "X1" still reads as level 1 of X.
std::string CopySuffix(int copy) {
  std::string letters;
  for (int c = copy; c > 0; c /= 26)
    letters.insert(letters.begin(), static_cast<char>('a' + c % 26));
  return copy == 0 ? std::string() : "_" + letters;
}

// Copy 0 first, the others in an order of the seed.
std::vector<int> CopyOrder(int copies, std::uint64_t seed) {
  std::vector<int> order(static_cast<size_t>(copies));
  std::iota(order.begin(), order.end(), 0);
  tRandom random(seed);
  for (int i = copies - 1; i > 1; --i)
    std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(1 + random.Below(i))]);
  return order;
}

std::vector<std::string> SplitAt(std::string_view text, char separator) {
  std::vector<std::string> parts;
  for (size_t from = 0;;) {
    size_t at = text.find(separator, from);
    parts.emplace_back(text.substr(from, at - from));
    if (at == std::string_view::npos) return parts;
    from = at + 1;
  }
}

std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
  std::string text;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) text += separator;
    text += parts[i];
  }
  return text;
}

// The cell with each integer of it passed through change: an integer cell or a list of them
// ("400,850", "{1, 2}", "\"5\""), written back in decimal. Any other cell stays as it is.
std::string ChangeIntegers(std::string_view cell,
                           const std::function<std::int64_t(std::int64_t)>& change) {
  const bool enclosed = cell.size() >= 2 && (cell.front() == '"' || cell.front() == '{');
  std::string_view inner = enclosed ? cell.substr(1, cell.size() - 2) : cell;
  std::vector<std::string> items = SplitAt(inner, ',');
  for (std::string& item : items) {
    std::int32_t value = 0;
    if (!TryStrToInt(TrimBlanks(item), value)) return std::string(cell);
    item = std::to_string(std::clamp<std::int64_t>(change(value), 0, 1'000'000));
  }
  std::string text = Join(items, ",");
  return enclosed ? cell.front() + text + (cell.front() == '{' ? '}' : '"') : text;
}

// What the copies of one table change in its rows.
struct tTableRecipe {
  size_t NameColumn;                 // renamed in every copy
  std::vector<size_t> VariedColumns; // numbers varied in copies after the first
  size_t EditedColumn;               // numbers an edit changes
  bool CopiesEdited;                 // whether edits reach the copies after the first
};

tTableRecipe RecipeOf(int position) {
  switch (position) {
  case TableProjectiles:
    // The structure names only the demo's projectile rows, and a patch reaches no other.
    return {0, {2, 3}, 2, false}; // damage and range
  case TableBuildings:
    return {1, {3, 11}, 3, true}; // costs and strength per level
  default:
    return {0, {2, 3, 7}, 2, true}; // recruitment cost, upkeep and men
  }
}

// A table file cut where the table reader cuts it.
struct tTableTemplate {
  std::vector<std::string> Head; // up to the header line, which is the last
  std::vector<std::string> Body; // rows (a continued row joined with "\n") and comment lines
  std::vector<std::string> Tail; // from the line that ends the table
};

bool IsComment(std::string_view line) {
  return line.starts_with(';');
}

tTableTemplate ReadTableTemplate(const std::filesystem::path& path, std::string_view header) {
  tTextReader reader(path);
  tTableTemplate table;
  do table.Head.emplace_back(reader.ReadLine());
  while (!table.Head.back().starts_with(header));
  while (!reader.AtEnd()) {
    std::string line(reader.ReadLine());
    if (line.empty() || line.front() == '\t') {
      table.Tail.push_back(line);
      break;
    }
    if (!IsComment(line) && line.ends_with("),")) line += "\n" + std::string(reader.ReadLine());
    table.Body.push_back(line);
  }
  while (!reader.AtEnd()) table.Tail.emplace_back(reader.ReadLine());
  return table;
}

std::string CopyRow(std::string_view row, const tTableRecipe& recipe, int copy, tRandom& random,
                    bool edited) {
  std::vector<std::string> cells = SplitAt(row, '\t');
  if (copy > 0) {
    cells[recipe.NameColumn] += CopySuffix(copy);
    for (size_t column : recipe.VariedColumns) {
      const int percent = 80 + random.Below(45);
      cells[column] = ChangeIntegers(cells[column], [&](std::int64_t v) {
        return v > 0 ? std::max<std::int64_t>(1, v * percent / 100) : v;
      });
    }
  }
  if (edited)
    cells[recipe.EditedColumn] =
        ChangeIntegers(cells[recipe.EditedColumn], [](std::int64_t v) { return v * 3 / 2 + 1; });
  return Join(cells, "\t");
}

void WriteTable(const tTableTemplate& table, int position, int copies, size_t rowLimit,
                const tDataSetOptions& options, const std::filesystem::path& target) {
  const tTableRecipe recipe = RecipeOf(position);
  tTextWriter out;
  for (const std::string& line : table.Head) out.WriteLine(line);
  size_t rows = 0;
  for (int copy : CopyOrder(copies, SeedOf(options.Seed, position))) {
    tRandom random(SeedOf(options.Seed, position, static_cast<std::uint64_t>(copy)));
    for (size_t i = 0; i < table.Body.size() && rows < rowLimit; ++i) {
      const std::string& line = table.Body[i];
      if (IsComment(line)) {
        out.WriteLine(line);
        continue;
      }
      const bool edited =
          (copy == 0 || recipe.CopiesEdited) &&
          IsEdited(SeedOf(options.Seed, position, static_cast<std::uint64_t>(copy), i),
                   options.EditShare);
      out.WriteLine(CopyRow(line, recipe, copy, random, edited));
      ++rows;
    }
  }
  for (const std::string& line : table.Tail) out.WriteLine(line);
  out.SaveTo(target);
}

// ---- string files ------------------------------------------------------------------------

// A string file cut at its two directives: the lines up to "SetShowTransOn" and those up to
// "SetShowTransOff"; what follows that is left out.
struct tStringTemplate {
  std::vector<std::string> Head, Body;
};

tStringTemplate ReadStringTemplate(const std::filesystem::path& path) {
  tTextReader reader(path);
  tStringTemplate strings;
  do strings.Head.emplace_back(reader.ReadLine());
  while (TrimBlanks(strings.Head.back()) != "SetShowTransOn");
  for (std::string line; !reader.AtEnd();) {
    line = reader.ReadLine();
    if (TrimBlanks(line) == "SetShowTransOff") break;
    strings.Body.push_back(line);
  }
  return strings;
}

// Where a string key takes a copy's suffix: a unit's text before the ending that ties it to its
// unit ("north_militia_u_Plural" belongs to the copied unit "north_militia_u"), any other key at
// its end.
size_t CopySuffixAt(std::string_view key) {
  for (tUnitText text : {tUnitText::Singular, tUnitText::Plural, tUnitText::Description}) {
    const std::string ending = UnitTextKey("", text);
    if (key.size() > ending.size() && key.ends_with(ending)) return key.size() - ending.size();
  }
  return key.size();
}

// Copies the lines of one string file's entries: keys and sub-list names take the copy's
// suffix, and an edited value or item gets one more word before its closing quote.
class tStringCopier {
public:
  tStringCopier(std::uint64_t seed, double editShare) : Seed(seed), EditShare(editShare) {}

  void Copy(const std::vector<std::string>& body, int copy, tTextWriter& out) {
    InValue = false;
    Element = 0;
    CopyIndex = copy;
    for (const std::string& line : body) out.WriteLine(CopyLine(line));
  }

private:
  std::uint64_t Seed;
  double EditShare;
  bool InValue = false;
  std::uint64_t Element = 0;
  int CopyIndex = 0;

  std::string CopyLine(std::string line) {
    if (InValue) return CloseValue(std::move(line));
    // Decided before the line changes: inserting may move its text.
    std::string_view trimmed = TrimBlanks(line);
    const bool namesEntry = trimmed.starts_with("[\"") || trimmed.starts_with("@[\"");
    const bool isItem = trimmed.starts_with("@{\"");
    if (namesEntry) {
      const size_t key = line.find('"') + 1;
      const size_t quote = line.find('"', key);
      line.insert(key + CopySuffixAt(std::string_view(line).substr(key, quote - key)),
                  CopySuffix(CopyIndex));
    }
    if (isItem) return Closed(std::move(line));
    if (line.find("{\"") == std::string::npos) return line;
    InValue = true;
    return CloseValue(std::move(line));
  }

  // A line inside a value: the value ends on it when it holds a double quote and a brace.
  std::string CloseValue(std::string line) {
    if (line.find("\"}") == std::string::npos) return line;
    InValue = false;
    return Closed(std::move(line));
  }

  // The line that closes a value or holds an item.
  std::string Closed(std::string line) {
    if (IsEdited(SeedOf(Seed, static_cast<std::uint64_t>(CopyIndex), Element++), EditShare))
      line.insert(line.find("\"}"), " " + std::string(EditWord));
    return line;
  }
};

void WriteStringFile(const tStringTemplate& strings, int file, const tDataSetOptions& options,
                     const std::filesystem::path& target) {
  tTextWriter out;
  for (const std::string& line : strings.Head) out.WriteLine(line);
  tStringCopier copier(SeedOf(options.Seed, 100 + static_cast<std::uint64_t>(file)),
                       options.EditShare);
  for (int copy :
       CopyOrder(options.Scale, SeedOf(options.Seed, 200 + static_cast<std::uint64_t>(file))))
    copier.Copy(strings.Body, copy, out);
  for (std::string_view line : {"", "SetShowTransOff", ""}) out.WriteLine(line);
  out.SaveTo(target);
}

// Where a file of the demo game goes in the new folder.
std::filesystem::path Counterpart(const std::filesystem::path& demoFile,
                                  const std::filesystem::path& folder) {
  std::filesystem::path target = folder / demoFile.lexically_relative(DemoGameFolder());
  std::filesystem::create_directories(target.parent_path());
  return target;
}

size_t RowCount(const tTableTemplate& table) {
  return static_cast<size_t>(
      std::count_if(table.Body.begin(), table.Body.end(),
                    [](const std::string& line) { return !IsComment(line); }));
}

} // namespace

std::filesystem::path StructureFile() {
  return std::filesystem::path(VORKANT_DATA) / "kvdstruc.ini";
}

std::filesystem::path DemoGameFolder() {
  return std::filesystem::path(VORKANT_DATA) / "demo-game";
}

void GenerateDataSet(const std::filesystem::path& folder, const tDataSetOptions& options) {
  const tKVDStructureData structure(StructureFile());
  const std::filesystem::path demo = DemoGameFolder();
  for (int position = 0; position < 3; ++position) {
    const std::filesystem::path source = structure.TableFilePath(demo, position);
    const tTableTemplate table = ReadTableTemplate(source, structure.Table(position).HeaderText());
    size_t rows = RowCount(table) * static_cast<size_t>(options.Scale);
    if (position == TableUnits && options.UnitRows > 0)
      rows = static_cast<size_t>(options.UnitRows);
    const int copies = static_cast<int>((rows + RowCount(table) - 1) / RowCount(table));
    WriteTable(table, position, copies, rows, options, Counterpart(source, folder));
  }
  for (int file = 0; file < structure.StringFileCount(); ++file) {
    const std::filesystem::path source = structure.StringFilePath(demo, file);
    WriteStringFile(ReadStringTemplate(source), file, options, Counterpart(source, folder));
  }
}

} // namespace vorkant::bench
