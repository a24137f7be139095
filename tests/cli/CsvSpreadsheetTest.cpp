// A real spreadsheet between export and import: LibreOffice, run headless, opens the exported
// CSV files and saves them back (with commas and with semicolons), and importing them changes
// nothing although it writes numbers its own way; cells edited in a flat ODF spreadsheet
// (.fods, edited here as text) come back as exactly those cells. A table whose texts may look like
// numbers is opened with its text columns as text, as a modder opens such a file.
#include "CsvFiles.h"
#include "KVDCsv.h"
#include "KVDFields.h"
#include "KVDStruc.h"

#include <cstdlib>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <map>
#include <tuple>

using namespace vorkant;

namespace {

bool HaveLibreOffice() {
  return std::system("command -v soffice >/dev/null 2>&1") == 0;
}

// The CSV import options of LibreOffice for a table: UTF-8, the first line on, its text columns
// as text and its numbers as numbers ("0120" becomes 120), special numbers not detected.
std::string CsvOpening(const tKVDStructureData& data, int position) {
  std::string columns = "1/2";
  const tKVDTable& table = data.Table(position);
  for (int c = 0; c < table.ColumnCount(); ++c) {
    const tKVDFieldClass* type = table.Column(c).FieldClass;
    const bool number = type == &tKVDIntField::ClassInfo || type == &tKVDFloatField::ClassInfo;
    columns += fmt::format("/{}/{}", c + 2, number ? 1 : 2);
  }
  return fmt::format("CSV:44,34,76,1,{},0,false,false", columns);
}

// Every column as LibreOffice guesses it.
const std::string PlainOpening = "CSV:44,34,76,1,,0,false,false";

// Saving as CSV: UTF-8, with separator, cells as shown.
std::string CsvSaving(char separator) {
  return fmt::format("csv:Text - txt - csv (StarCalc):{},34,76,1,,0,false,true,true",
                     static_cast<int>(separator));
}

// One run of LibreOffice with a profile of its own under dir, converting file into out.
void Convert(const TempDir& dir, const std::string& opening, const std::string& saving,
             const std::filesystem::path& file, const std::filesystem::path& out) {
  const std::string command = fmt::format(
      "soffice -env:UserInstallation=file://{} --headless{} --convert-to '{}' --outdir '{}' '{}' "
      ">/dev/null 2>&1",
      (dir.Path() / "profile").string(), opening.empty() ? "" : " --infilter='" + opening + "'",
      saving, out.string(), file.string());
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  ASSERT_TRUE(std::filesystem::exists(
      out / file.filename().replace_extension(saving.starts_with("csv") ? ".csv" : ".fods")))
      << command;
}

struct tExported {
  std::unique_ptr<tKVDStructureData> Data;
  std::filesystem::path Folder;
};

tExported Export(const TempDir& dir, const std::filesystem::path& game) {
  tExported exported{std::make_unique<tKVDStructureData>(Structure), dir.Path() / "csv"};
  exported.Data->LoadDirectory(game);
  EXPECT_EQ(Cli({"export", game.string(), exported.Folder.string()}).code, 0);
  return exported;
}

std::filesystem::path CsvOf(const tExported& exported, int position) {
  return exported.Folder / CsvFileName(*exported.Data, position);
}

// Saves the game's tables back through LibreOffice with each separator and imports them: no
// byte changes. With each table opened its own way (opening), or all alike (none given).
void ExpectSavedBackUnchanged(const std::filesystem::path& game, bool ownOpening) {
  for (char separator : {',', ';'}) {
    SCOPED_TRACE(std::string("separator ") + separator);
    TempDir dir;
    const tExported exported = Export(dir, game);
    const auto saved = dir.Path() / "saved";
    for (int position = 0; position < 3; ++position)
      Convert(dir, ownOpening ? CsvOpening(*exported.Data, position) : PlainOpening,
              CsvSaving(separator), CsvOf(exported, position), saved);
    // The spreadsheet wrote the numbers its own way.
    EXPECT_EQ(ReadFile(saved / "ab_units.csv").find("+60"), std::string::npos);
    const CliRun run = Import(game, CsvFilesIn(saved), dir.Path() / "dest");
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "0 cells changed\n");
    ExpectFilesOf(dir.Path() / "dest", game);
  }
}

// The demo game holds no text that looks like a number: opened as LibreOffice opens any file.
TEST(CsvSpreadsheet, DemoGameSavedBackByLibreOfficeChangesNothing) {
  if (!HaveLibreOffice()) GTEST_SKIP() << "soffice is not installed (libreoffice-calc-nogui)";
  ExpectSavedBackUnchanged(Demo, false);
}

TEST(CsvSpreadsheet, EveryFieldTypeSavedBackByLibreOfficeChangesNothing) {
  if (!HaveLibreOffice()) GTEST_SKIP() << "soffice is not installed (libreoffice-calc-nogui)";
  ExpectSavedBackUnchanged(CsvGame, true);
}

// Replaces the first from after anchor in text.
void ReplaceAfter(std::string& text, const std::string& anchor, const std::string& from,
                  const std::string& to) {
  const size_t at = text.find(from, text.find(anchor));
  ASSERT_NE(text.find(anchor), std::string::npos) << anchor;
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

// A number cell of the row named anchor in a flat ODF spreadsheet, its value and its text.
void SetNumberAfter(std::string& fods, const std::string& anchor, const std::string& from,
                    const std::string& to) {
  ReplaceAfter(fods, anchor, "office:value=\"" + from + "\"", "office:value=\"" + to + "\"");
  ReplaceAfter(fods, anchor, "<text:p>" + from + "</text:p>", "<text:p>" + to + "</text:p>");
}

TEST(CsvSpreadsheet, CellsEditedInLibreOfficeComeBackAsExactlyThoseCells) {
  if (!HaveLibreOffice()) GTEST_SKIP() << "soffice is not installed (libreoffice-calc-nogui)";
  TempDir dir;
  const tExported exported = Export(dir, Demo);
  const auto sheets = dir.Path() / "sheets";
  const auto saved = dir.Path() / "saved";
  for (int position : {TableProjectiles, TableUnits}) {
    Convert(dir, CsvOpening(*exported.Data, position), "fods", CsvOf(exported, position), sheets);
    const auto sheet = sheets / CsvOf(exported, position).filename().replace_extension(".fods");
    std::string fods = ReadFile(sheet);
    if (position == TableUnits) {
      SetNumberAfter(fods, "<text:p>north_militia</text:p>", "120", "150");
      ReplaceAfter(fods, "<text:p>north_militia</text:p>", "north_militia.kmd", "militia.kmd");
    } else {
      SetNumberAfter(fods, "<text:p>javelin</text:p>", "22.5", "24");
    }
    WriteFile(sheet, fods);
    Convert(dir, "", CsvSaving(','), sheet, saved);
  }
  std::filesystem::copy(CsvOf(exported, TableBuildings), saved);
  const CliRun run = Import(Demo, CsvFilesIn(saved), dir.Path() / "dest");
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, "3 cells changed\n");

  // Every cell as it was but those three.
  tKVDStructureData imported(Structure);
  imported.LoadDirectory(dir.Path() / "dest");
  const tKVDStructureData& before = *exported.Data;
  std::map<std::tuple<int, std::string, int>, std::string> expected = {
      {{TableUnits, "north_militia", 2}, "150"},
      {{TableUnits, "north_militia", 6}, "models\\units\\militia.kmd"},
      {{TableProjectiles, "javelin", 4}, "24"}};
  for (int position = 0; position < 3; ++position) {
    const tKVDTable& table = imported.Table(position);
    ASSERT_EQ(table.RowCount(), before.Table(position).RowCount());
    for (int r = 0; r < table.RowCount(); ++r)
      for (int c = 0; c < table.ColumnCount(); ++c) {
        const auto edited = expected.find({position, table.RowName(r), c});
        EXPECT_EQ(table.Row(r).CellText(c), edited != expected.end()
                                                ? edited->second
                                                : before.Table(position).Row(r).CellText(c))
            << table.RowName(r) << " " << c;
      }
  }
}

} // namespace
