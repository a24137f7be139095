#include "CliCommands.h"

#include "Codec.h"
#include "DiagnoseCommand.h"
#include "KVDFields.h"
#include "KVDStruc.h"
#include "TerminalText.h"
#include "UnitColumns.h"
#include "UnitRatings.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <memory>
#include <optional>

namespace vorkant {
namespace {

struct Settings {
  std::string StructureFile;
  std::string StartPosition;
};

constexpr int ExitRejected = 1;
constexpr int ExitUsage = 2;

std::filesystem::path DefaultStructureFile() {
  std::error_code ec;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  return (ec ? std::filesystem::current_path() : program.parent_path()) / "kvdstruc.ini";
}

// Loads a data folder as the editor does: the structure, the campaign's start positions, then
// the folder itself. The data set is kept even when the load fails, for the failure's message.
class DataSetLoader {
public:
  explicit DataSetLoader(const Settings& settings) : Options(settings) {}

  tKVDStructureData& Load(const std::filesystem::path& folder) {
    Data = std::make_unique<tKVDStructureData>(StructurePath());
    if (!Options.StartPosition.empty())
      Data->ScanStartPositions(
          Data->StartPositionPath(folder, Utf8ToWin1251(Options.StartPosition)));
    Data->LoadDirectory(folder);
    return *Data;
  }

  // The user's message for a failure of any step.
  std::string Message(const std::exception& failure) const {
    const auto* conversion = dynamic_cast<const EKVDTableError*>(&failure);
    if (conversion && conversion->SourceTable() && Data)
      return TerminalText(Data->ConversionMessage(*conversion), tLineBreaks::Keep);
    return TerminalText(failure.what(), tLineBreaks::Keep);
  }

  std::filesystem::path StructurePath() const {
    return Options.StructureFile.empty() ? DefaultStructureFile()
                                         : std::filesystem::path(Options.StructureFile);
  }

private:
  const Settings& Options;
  std::unique_ptr<tKVDStructureData> Data;
};

void Check(tKVDStructureData& data, std::ostream& out) {
  data.CheckTablesReload();
  for (int position = 0; position < 3; ++position)
    out << fmt::format("table {}: {} rows\n", TerminalText(data.TableFileName(position)),
                       data.Table(position).RowCount());
  for (int i = 0; i < data.StringFileCount(); ++i)
    out << fmt::format("strings {}: {} entries\n", TerminalText(data.StringFileName(i)),
                       data.StringFile(i).Count());
}

std::string RatingsLine(const tKVDTableRow& unit, const tRatingOptions& options) {
  std::string line = TerminalText(unit.Field(0).GetText());
  for (int k = 1; k <= 5; ++k) line += '\t' + StatisticText(UnitStatistic(unit, k, options));
  return line + '\t' + RatingText(UnitRating(unit, options)) + '\n';
}

// A unit table whose columns the structure description made unlike the ratings' is named with
// the row where that showed.
void PrintRatings(const tKVDStructureData& data, const std::filesystem::path& structure,
                  const std::vector<int>& checked, std::ostream& out) {
  tRatingOptions options;
  for (int option : checked) options.set(static_cast<size_t>(option));
  const tKVDTable& units = data.Table(TableUnits);
  for (int r = 0; r < units.RowCount(); ++r) {
    const tKVDTableRow& unit = units.Row(r);
    if (!IsTroop(unit)) continue;
    try {
      out << RatingsLine(unit, options);
    } catch (const EConvertError& e) {
      throw EConvertError(fmt::format("{}, row {} \"{}\", {} (columns as {} defines them)",
                                      data.TableFileName(TableUnits), r, units.RowName(r), e.what(),
                                      PathText(structure)));
    }
  }
}

void PrintWarnings(const tPatchWarnings& warnings, std::ostream& err) {
  for (const std::string& warning : warnings) err << "warning: " << TerminalText(warning) << '\n';
}

// A patch that is not there would read as an empty one; one that is no regular file is refused
// by its reader.
void RequireFile(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) throw EInOutError(path, "No such file");
}

// Paths given on the command line name something: an empty one is a mistake, not "here".
const CLI::Validator NonEmpty(
    [](const std::string& value) { return value.empty() ? std::string("must not be empty") : ""; },
    "", "NONEMPTY");

// A start-position name becomes a game file name: it must be UTF-8 text Windows-1251 can hold.
const CLI::Validator GameFileName(
    [](const std::string& value) {
      try {
        Utf8ToWin1251(value);
        return std::string();
      } catch (const EConvertError&) {
        return std::string("is not UTF-8 text that Windows-1251 can hold");
      }
    },
    "", "NAME");

} // namespace

int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CLI::App app{"Checks, copies and patches data sets of \"Altgard Brennmark\"."};
  app.name("vorkant-cli");
  app.require_subcommand(1);
  app.fallthrough();
  Settings settings;
  app.add_option("--struc", settings.StructureFile,
                 "Structure description (default: kvdstruc.ini beside the program)");
  app.add_option("--startpos", settings.StartPosition,
                 "Start-position file in the data folder's start-position folder, scanned first")
      ->check(GameFileName);

  std::string dir, source, dest, base, patch;
  std::vector<int> options;
  auto* check = app.add_subcommand("check", "Load a data set and count its rows and strings");
  check->add_option("DIR", dir, "Data folder")->required()->check(NonEmpty);
  auto* copy = app.add_subcommand("copy", "Load a data set and save it into another folder");
  copy->add_option("SRC", source, "Data folder to read")->required()->check(NonEmpty);
  copy->add_option("DEST", dest, "Folder to write")->required()->check(NonEmpty);
  auto* makePatch = app.add_subcommand("make-patch", "Write the patch of DIR against BASE");
  makePatch->add_option("BASE", base, "Base data folder")->required()->check(NonEmpty);
  makePatch->add_option("DIR", dir, "Edited data folder")->required()->check(NonEmpty);
  makePatch->add_option("OUT", patch, "Patch file to write")->required()->check(NonEmpty);
  bool strict = false;
  makePatch->add_flag("--strict", strict,
                      "Fail, writing nothing, when the patch cannot carry every row");
  auto* applyPatch = app.add_subcommand("apply-patch", "Apply PATCH onto DIR and save into DEST");
  applyPatch->add_option("DIR", dir, "Data folder to read")->required()->check(NonEmpty);
  applyPatch->add_option("PATCH", patch, "Patch file")->required()->check(NonEmpty);
  applyPatch->add_option("DEST", dest, "Folder to write")->required()->check(NonEmpty);
  auto* ratings = app.add_subcommand("ratings", "Print the statistics and rating of every troop");
  ratings->add_option("DIR", dir, "Data folder")->required()->check(NonEmpty);
  ratings->add_option("--options", options, "Checked bonus options, e.g. 0,3,7")
      ->delimiter(',')
      ->check(CLI::Range(0, RatingOptionCount - 1));
  tDiagnoseCommand diagnose(app, NonEmpty);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    int code = app.exit(e, out, err);
    return code == 0 ? 0 : ExitUsage;
  }

  DataSetLoader loader(settings);
  if (diagnose.Parsed()) return diagnose.Run(loader.StructurePath(), settings.StartPosition, out);
  try {
    if (check->parsed()) {
      Check(loader.Load(dir), out);
    } else if (copy->parsed()) {
      loader.Load(source).SaveDirectory(dest);
    } else if (makePatch->parsed()) {
      bool written =
          loader.Load(dir).SavePatch(base, patch, nullptr, [&](const tPatchWarnings& warnings) {
            PrintWarnings(warnings, err);
            return !strict;
          });
      if (!written) {
        err << "--strict: the patch cannot carry every row; nothing written\n";
        return ExitRejected;
      }
    } else if (applyPatch->parsed()) {
      RequireFile(patch);
      tKVDStructureData& data = loader.Load(dir);
      tPatchWarnings warnings;
      data.LoadPatch(patch, &warnings);
      PrintWarnings(warnings, err);
      data.SaveDirectory(dest);
    } else if (ratings->parsed()) {
      PrintRatings(loader.Load(dir), loader.StructurePath(), options, out);
    }
  } catch (const std::exception& e) {
    err << loader.Message(e) << '\n';
    return ExitRejected;
  }
  return 0;
}

} // namespace vorkant
