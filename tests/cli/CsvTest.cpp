// The tables as CSV files and back: export then import changes no byte; what spreadsheets do to
// separators, encodings, quotes and numbers changes nothing; a changed value is set in its
// field's format, in a folder or a patch; every refused cell, row and column is named with its
// place, and nothing is written.
#include "Codec.h"
#include "CsvFiles.h"
#include "KVDFields.h"
#include "KVDStruc.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

using namespace vorkant;

namespace {

// Only the first match is replaced, so callers pass a text long enough to hit the intended cell.
// The function returns a value, which rules out the fatal ASSERT macros of GoogleTest; a missing
// text is therefore recorded as a failure and the caller goes on with the unchanged text.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  // Without the test for npos, replace would throw std::out_of_range and hide the message about
  // the text not found.
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Exports the folder into dir/csv and returns the folder of the CSV files.
std::filesystem::path Exported(const TempDir& dir, const std::filesystem::path& game) {
  const auto out = dir.Path() / "csv";
  const CliRun run = Cli({"export", game.string(), out.string()});
  // A failed export is recorded but does not stop the caller, which may then fail again on the
  // missing files.
  EXPECT_EQ(run.code, 0) << run.err;
  return out;
}

TEST(Csv, ExportThenImportChangesNoByte) {
  for (const std::filesystem::path& game : {std::filesystem::path(Demo), CsvGame}) {
    // A fresh folder for each game keeps the CSV files and the result of one from mixing with
    // those of the other.
    TempDir dir;
    const auto csv = Exported(dir, game);
    const CliRun run = Import(game, CsvFilesIn(csv), dir.Path() / "dest");
    EXPECT_EQ(run.code, 0) << run.err;
    // The count shows that the import itself saw no difference, and the comparison after it shows
    // that writing the tables did not disturb their bytes either.
    EXPECT_EQ(run.out, "0 cells changed\n");
    ExpectFilesOf(dir.Path() / "dest", game);
  }
}

TEST(Csv, ExportWritesEveryCellsExactTextUnderTheCaptions) {
  TempDir dir;
  const auto csv = Exported(dir, CsvGame);
  const std::string missiles = ReadFile(csv / "ab_missiles.csv");
  // One prefix fixes the UTF-8 mark, the caption row led by the table's header marker, the CRLF
  // line end and the start of the first row. A row gives its name twice, as the leading cell and
  // again as column 0, hence "none","none".
  EXPECT_TRUE(missiles.starts_with(
      "\xEF\xBB\xBF\"MISSILE_TYPES\",\"Название\",\"Вид\",\"Урон\",\"Дальность\"," // UTF-8
      "\"Скорость полёта\",\"Точность\",\"Бронебойность\",\"Перезарядка\",\"Эффекты\","
      "\"Модель\",\"Звук полёта\",\"Траектория\",\"Ключ названия\",\"Примечание\"\r\n"
      "\"none\",\"none\",\"\",\"0\","));
  // Numbers keep the spelling of the table ("05", "22.50") and the model path keeps its trailing
  // blank.
  EXPECT_NE(missiles.find("\"javelin\",\"javelin\",\"javelin\",\"05\",\"35\",\"22.50\","
                          "\"0.6\",\"1\",\"1.5\",\"pierce\",\"models\\missiles\\javelin.kmd \""),
            std::string::npos);
  EXPECT_NE(missiles.find(",\"Тяжёлый; \"\"дротик\"\"\"\r\n"), std::string::npos);
  const std::string units = ReadFile(csv / "ab_units.csv");
  // A value that has quotes of its own gets them doubled inside the cell's quotes, so a quoted
  // list begins with three. The line break inside the first cell stays a bare LF, unlike the CRLF
  // that ends a row. The last cell holds the tab and ends with the byte 0x98 written as U+0098,
  // which is C2 98 in UTF-8.
  for (const char* cell : {"\"\"\"attack(0.4), defence(0.7),\n garrison(0.8), siege(0.3), "
                           "escort(0.2)\"\"\"",
                           "\"say \"\"hi\"\", then go; ok\"", "\"  padded  \"", "\"007\"",
                           "\"=1+2\"", "\"tab\there, €™ «ёлка» №\xC2\x98\"\r\n"})
    EXPECT_NE(units.find(cell), std::string::npos) << cell;
}

TEST(Csv, ExportOfOneTableNamedByItsFile) {
  TempDir dir;
  const auto out = dir.Path() / "csv";
  CliRun run = Cli({"export", CsvGame.string(), out.string(), "--table", "ab_units"});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, "ab_units.csv: 3 rows\n");
  // Comparing the whole list also proves that no other table was exported.
  EXPECT_EQ(CsvFilesIn(out), std::vector<std::string>{(out / "ab_units.csv").string()});
  // The name must match the table file's name without its extension. An unknown one ends with
  // status 2, where refused CSV content ends with 1.
  run = Cli({"export", CsvGame.string(), out.string(), "--table", "units"});
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.err, "--table: no table is named units; the tables are ab_missiles.txt, "
                     "ab_buildings.txt and ab_units.txt\n");
}

// ---- what spreadsheets write ---------------------------------------------------------------

struct tSheetForm {
  // Bom and QuoteAll can go with either separator. Win1251 decides whether texts are written in
  // the table's own encoding or converted to UTF-8, so it is not combined with Bom.
  const char* Name;
  char Separator;
  bool Bom, Win1251, QuoteAll;
  const char* LineEnd;
};

// A spreadsheet's CSV file of the table: the names and the cells of the data, quoted only
// where needed (or always), numbers written as a spreadsheet shows them ("0120" as "120",
// "1.5E0" as "1.5", "+60" as "60").
std::string SheetCsv(const tKVDStructureData& data, int position, const tSheetForm& form) {
  const tKVDTable& table = data.Table(position);
  std::string out = form.Bom ? "\xEF\xBB\xBF" : "";
  // Appends one cell to out: encoding first, then the separator unless the cell opens a line, then
  // quoting. The order matters because quotes are looked for in the text as it will be written.
  auto add = [&](std::string_view cell, bool first) {
    // The loaded data holds its texts in Windows-1251, so that form copies the bytes and only the
    // UTF-8 forms convert.
    std::string text = form.Win1251 ? std::string(cell) : Win1251ToUtf8(cell);
    if (!first) out += form.Separator;
    // The separator of this form counts, not both: a cell "a;b" is quoted in a semicolon file and
    // stays bare in a comma file.
    if (form.QuoteAll ||
        text.find_first_of(std::string("\"\r\n") + form.Separator) != std::string::npos) {
      // Inserting at the quote pushes the original to at + 1, so the search resumes at at + 2. For
      // a"b the quote is at 1, the text becomes a""b and the search goes on from 3; resuming any
      // earlier would find the same quote again without end.
      for (size_t at = text.find('"'); at != std::string::npos; at = text.find('"', at + 2))
        text.insert(at, "\"");
      text = "\"" + text + "\"";
    }
    out += text;
  };
  add(table.HeaderMarker(), true);
  for (int c = 0; c < table.ColumnCount(); ++c) add(data.ColumnCaption(position, c), false);
  out += form.LineEnd;
  for (int r = 0; r < table.RowCount(); ++r) {
    add(table.RowName(r), true);
    for (int c = 0; c < table.ColumnCount(); ++c) {
      // The field classes are told apart by the address of their ClassInfo. Anything but a plain
      // int or float, such as a list of ints, goes out as its stored text.
      const tKVDFieldClass* type = table.Column(c).FieldClass;
      const tKVDField& field = table.Row(r).Field(c);
      // Formatting the parsed value drops the stored spelling. An import that still reports no
      // changed cells must therefore compare numbers by value, not by text.
      if (type == &tKVDIntField::ClassInfo)
        add(fmt::format("{}", field.IntValue()), false);
      else if (type == &tKVDFloatField::ClassInfo)
        add(fmt::format("{}", field.RealValue()), false);
      else
        add(field.GetText(), false);
    }
    out += form.LineEnd;
  }
  return out;
}

TEST(Csv, ImportTakesWhatSpreadsheetsWrite) {
  // Each form varies separator, encoding, quoting and line end together, as the locale and
  // settings of a spreadsheet would.
  const tSheetForm forms[] = {
      {"commas, UTF-8 without its mark, LF", ',', false, false, false, "\n"},
      {"semicolons, Windows-1251 (a Russian locale)", ';', false, true, false, "\r\n"},
      {"semicolons, UTF-8 with its mark, every cell quoted", ';', true, false, true, "\r\n"},
  };
  for (const std::filesystem::path& game : {std::filesystem::path(Demo), CsvGame}) {
    // Loaded once for each game, since SheetCsv only reads it.
    tKVDStructureData data(Structure);
    data.LoadDirectory(game);
    for (const tSheetForm& form : forms) {
      SCOPED_TRACE(form.Name);
      TempDir dir;
      std::vector<std::string> files;
      for (int position = 0; position < 3; ++position) {
        // The file names say nothing about the table, so the import has to recognise it by the
        // first cell of the header.
        files.push_back((dir.Path() / fmt::format("sheet{}.csv", position)).string());
        WriteFile(files.back(), SheetCsv(data, position, form));
      }
      const CliRun run = Import(game, files, dir.Path() / "dest");
      EXPECT_EQ(run.code, 0) << run.err;
      EXPECT_EQ(run.out, "0 cells changed\n");
      ExpectFilesOf(dir.Path() / "dest", game);
    }
  }
}

// ---- changes -------------------------------------------------------------------------------

// A cell edited in the CSV file, and what its table file holds then (texts in UTF-8).
struct tCellEdit {
  // From and To are in CSV spelling, with quotes doubled, while Before and After are in the table
  // file's spelling. Neighbouring cells are included where the value alone would be too short to
  // find the right place.
  const char* Csv;
  const char *From, *To;
  const char* Table;
  const char *Before, *After;
};

// Each entry changes exactly one cell, so the import must count four. A changed value loses its
// old form: "0150" is stored as 150, and the list typed with a blank and without quotes comes back
// as "400,900,1400,2050" in quotes. Untouched cells around it keep their bytes.
const tCellEdit Edits[] = {
    {"ab_units.csv", "\"0\",\"0120\",\"60\"", "\"0\",\"0150\",\"60\"", // int
     "data/ab_units.txt", "\t0\t0120\t60\t", "\t0\t150\t60\t"},
    {"ab_units.csv", "\"1.5E0\"", "\"1.75\"", // float
     "data/ab_units.txt", "\t1.5E0\t", "\t1.75\t"},
    {"ab_buildings.csv", "\"\"\"0400,850,1400,2050\"\"\"", "\"400, 900,1400,2050\"", // int list
     "data/ab_buildings.txt", "\"0400,850,1400,2050\"", "\"400,900,1400,2050\""},
    {"ab_missiles.csv", "\"Тяжёлый; \"\"дротик\"\"\"", "\"Тяжёлое \"\"копьё\"\"\"", // text
     "data/ab_missiles.txt", "Тяжёлый; \"дротик\"", "Тяжёлое \"копьё\""},
};

TEST(Csv, ChangedValuesAreSetInTheFieldsFormatIntoAFolderOrAPatch) {
  TempDir dir;
  const auto csv = Exported(dir, CsvGame);
  const auto expected = dir.Path() / "expected";
  // The expected result is the game itself with the same edits made by hand, so the comparison
  // also catches changes outside the edited cells.
  std::filesystem::copy(CsvGame, expected, std::filesystem::copy_options::recursive);
  for (const tCellEdit& edit : Edits) {
    // The file is read again for every edit, so the two edits of ab_units.csv add up instead of
    // the second undoing the first.
    WriteFile(csv / edit.Csv, Replaced(ReadFile(csv / edit.Csv), edit.From, edit.To));
    // Table files are in Windows-1251, so both the text sought and its replacement are converted
    // from the UTF-8 of this source.
    WriteFile(expected / edit.Table,
              Replaced(ReadFile(expected / edit.Table), Utf8ToWin1251(edit.Before),
                       Utf8ToWin1251(edit.After)));
  }
  CliRun run = Import(CsvGame, CsvFilesIn(csv), dir.Path() / "dest");
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, "4 cells changed\n");
  ExpectFilesOf(dir.Path() / "dest", expected);

  const auto patch = dir.Path() / "csv.kvt";
  // The arguments are built here because the Import helper always ends with a destination folder,
  // and this run writes a patch instead.
  std::vector<std::string> args = {"import", CsvGame.string()};
  for (const std::string& file : CsvFilesIn(csv)) args.push_back(file);
  args.insert(args.end(), {"--patch", patch.string()});
  run = Cli(args);
  EXPECT_EQ(run.code, 0) << run.err;
  // The patch is applied to the untouched game and must give the same bytes as the direct import,
  // so both ways out of the import agree.
  run = Cli({"apply-patch", CsvGame.string(), patch.string(), (dir.Path() / "patched").string()});
  EXPECT_EQ(run.code, 0) << run.err;
  ExpectFilesOf(dir.Path() / "patched", expected);
}

// ---- refusals ------------------------------------------------------------------------------

struct tRefusal {
  // From is replaced once in the exported file, so each case spoils one place of an otherwise good
  // import.
  const char* Name;
  const char* Csv; // the file edited; the others are imported as exported
  const char *From, *To;
  const char* Errors; // every line printed, the folder of the CSV files left out
};

const tRefusal Refusals[] = {
    {"added row", "ab_missiles.csv", "\"missile_throwing_axe\",\"\"\r\n",
     "\"missile_throwing_axe\",\"\"\r\n\"bolt\",\"bolt\",\"\",\"1\",\"1\",\"1\",\"1\",\"1\",\"1\","
     "\"\",\"\",\"\",\"\",\"\",\"\"\r\n",
     "ab_missiles.csv:6:1: error: row \"bolt\" is not in ab_missiles.txt: rows cannot be added\n"},
    {"removed row", "ab_missiles.csv",
     "\"throwing_axe\",\"throwing_axe\",\"axe\",\"8\",\"20\",\"18\",\"0.5\",\"2\",\"2.5\","
     "\"stun\",\"models\\missiles\\throwing_axe.kmd\",\"snd_missile_axe\",\"\"\"gravity(1), "
     "arc(1), spread(0.15), drag(0.03)\"\"\",\"missile_throwing_axe\",\"\"\r\n",
     "",
     "ab_missiles.csv: error: row \"throwing_axe\" of ab_missiles.txt is missing: rows cannot be "
     "removed\n"},
    {"renamed row", "ab_missiles.csv", "\"javelin\",\"javelin\"", "\"spear\",\"javelin\"",
     "ab_missiles.csv:3:1: error: row \"javelin\" is named \"spear\" here: rows cannot be "
     "renamed\n"},
    {"renamed through its name cell", "ab_units.csv", "\"north_axemen\",\"north_axemen\"",
     "\"north_axemen\",\"north_berserkers\"",
     "ab_units.csv:5:1: error: row \"north_axemen\" would be renamed \"north_berserkers\": rows "
     "cannot be renamed\n"},
    {"moved column", "ab_missiles.csv", "\"Урон\",\"Дальность\"", "\"Дальность\",\"Урон\"",
     "ab_missiles.csv:1:1: error: column 2 is \"Дальность\" where \"Урон\" stands in "
     "ab_missiles.txt: columns cannot be moved\n"},
    {"missing and unknown columns", "ab_missiles.csv", "\"Модель\",\"Звук полёта\"", "\"Звук\"",
     "ab_missiles.csv:1:1: error: column 9 \"Модель\" of ab_missiles.txt is missing\n"
     "ab_missiles.csv:1:1: error: column 10 \"Звук полёта\" of ab_missiles.txt is missing\n"
     "ab_missiles.csv:1:1: error: column \"Звук\" is not a column of ab_missiles.txt\n"},
    {"bad values, all of them", "ab_missiles.csv", "\"05\",\"35\",\"22.50\"",
     "\"five\",\"35\",\"fast\"",
     "ab_missiles.csv:3:1: error: row \"javelin\", column 2 \"Урон\": \"five\" does not convert "
     "to Целое число\n"
     "ab_missiles.csv:3:1: error: row \"javelin\", column 4 \"Скорость полёта\": \"fast\" does not "
     "convert to Вещественное число\n"},
    {"broken quoting", "ab_missiles.csv", "\"none\",\"none\"", "\"none\",\"no\"ne\"",
     "ab_missiles.csv:2:1: error: the CSV does not read: a quote stands inside a cell that is not "
     "quoted, text follows a closing quote, or a quoted cell is never closed\n"},
    {"a quoted cell never closed", "ab_missiles.csv", "\"missile_throwing_axe\",\"\"\r\n",
     "\"missile_throwing_axe\",\"\r\n",
     "ab_missiles.csv:5:1: error: the CSV does not read: a quote stands inside a cell that is not "
     "quoted, text follows a closing quote, or a quoted cell is never closed\n"},
    {"a tab where the table would cut the cell", "ab_missiles.csv", "\"snd_missile_axe\"",
     "\"snd\tmissile_axe\"",
     "ab_missiles.csv:5:1: error: row \"throwing_axe\", column 10 \"Звук полёта\": "
     "\"snd\\x09missile_axe\" holds a tab: only the last column may\n"},
    {"a character Windows-1251 lacks", "ab_missiles.csv", "\"служебная запись\"",
     "\"служебная запись ☺\"",
     "ab_missiles.csv:2:1: error: row \"none\", column 13 \"Примечание\": the character U+263A "
     "cannot be written in Windows-1251\n"},
    {"cells missing from a row", "ab_missiles.csv", "\"+5\",\"\"\r\n", "\"+5\"\r\n",
     "ab_missiles.csv:3:1: error: row \"javelin\" has 14 cells where the header has 15\n"},
    {"a header that names no table", "ab_missiles.csv", "\"MISSILE_TYPES\"", "\"MISSILES\"",
     "ab_missiles.csv:1:1: error: the header begins with \"MISSILES\", which names no table: a "
     "table's CSV file begins with MISSILE_TYPES, BUILDING_TYPES or UNIT_TYPES\n"},
};

TEST(Csv, RefusalsNameEveryPlaceAndWriteNothing) {
  for (const tRefusal& refusal : Refusals) {
    SCOPED_TRACE(refusal.Name);
    TempDir dir;
    const auto csv = Exported(dir, CsvGame);
    WriteFile(csv / refusal.Csv, Replaced(ReadFile(csv / refusal.Csv), refusal.From, refusal.To));
    // All three tables are imported together, though only one of them is spoiled.
    const CliRun run = Import(CsvGame, CsvFilesIn(csv), dir.Path() / "dest");
    EXPECT_EQ(run.code, 1);
    std::string errors = run.err;
    // The temporary folder differs from run to run, so it is cut out of every message; the extra 1
    // removes the slash after it. Each pass erases one occurrence, which ends the loop.
    for (size_t at; (at = errors.find(csv.string() + "/")) != std::string::npos;)
      errors.erase(at, csv.string().size() + 1);
    // Takes the last line. The search starts at size - 2 to step over the final newline: for
    // "a\nb\n" it finds the newline at 1 and the summary is "b\n". With a single line nothing is
    // found, and npos + 1 wraps to 0, which takes the whole text.
    const std::string summary = errors.substr(errors.rfind('\n', errors.size() - 2) + 1);
    // Everything before the summary must match exactly, so an additional, missing or reordered
    // message fails the case.
    EXPECT_EQ(errors.substr(0, errors.size() - summary.size()), refusal.Errors);
    EXPECT_TRUE(summary.ends_with(" errors, 0 warnings; nothing written\n") ||
                summary == "1 error, 0 warnings; nothing written\n")
        << summary;
    // One bad cell holds back the good tables too: the destination folder is not even created.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "dest"));
  }
}

} // namespace
