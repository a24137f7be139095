/*
 * Declares the whole command line with CLI11, parses it once and runs the one command it names.
 * Parsing writes into local variables, or into members of the three command objects, and callbacks
 * at the end of a command's parsing split mixed file lists into patches and a destination. Only
 * then is the data set loader built, and an if chain picks the command by asking which one was
 * parsed. Usage mistakes end as status 2, while an exception from the load and save steps inside
 * the try block becomes a message on err and status 1.
 */
#include "CliCommands.h"

#include "CliSupport.h"
#include "Codec.h"
#include "CsvCommands.h"
#include "DiagnoseCommand.h"
#include "KVDFields.h"
#include "KVDStruc.h"
#include "MassEditCommand.h"
#include "PatchCommands.h"
#include "ProgramFolders.h"
#include "RatingsCommands.h"
#include "TextConv.h"
#include "UnitColumns.h"
#include "UnitRatings.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <map>
#include <memory>
#include <optional>

namespace vorkant {
namespace {

// CheckTablesReload runs before the first line is printed, so if it throws, no counts reach out
// and the caller's handler reports the failure.
void Check(tKVDStructureData& data, std::ostream& out) {
  data.CheckTablesReload();
  for (int position = 0; position < 3; ++position)
    out << fmt::format("table {}: {} rows\n", TerminalText(data.TableFileName(position)),
                       data.Table(position).RowCount());
  for (int i = 0; i < data.StringFileCount(); ++i)
    out << fmt::format("strings {}: {} entries\n", TerminalText(data.StringFileName(i)),
                       data.StringFile(i).Count());
}

// Paths given on the command line name something: an empty one is a mistake, not "here".
const CLI::Validator NonEmpty(
    [](const std::string& value) { return value.empty() ? std::string("must not be empty") : ""; },
    "", "NONEMPTY");

// A start-position name becomes a game file name: it must be UTF-8 text Windows-1251 can hold.
const CLI::Validator GameFileName(
    [](const std::string& value) {
      // The converted text is thrown away: only whether the conversion throws matters. CLI11 takes
      // an empty string from a validator as success and other text as the error message.
      try {
        Utf8ToWin1251(value);
        return std::string();
      } catch (const EConvertError&) {
        return std::string("is not UTF-8 text that Windows-1251 can hold");
      }
    },
    "", "NAME");

// Files named on the command line, each of which must not be empty.
std::vector<std::filesystem::path> NonEmptyPaths(const std::vector<std::string>& values,
                                                 const char* name) {
  // The order of the values is kept, because patches are applied in that order. The first empty
  // value ends the loop with a ValidationError. Since this is called from parse callbacks, that
  // error surfaces from app.parse and becomes a usage error.
  std::vector<std::filesystem::path> paths;
  for (const std::string& value : values) {
    if (value.empty()) throw CLI::ValidationError(name, "must not be empty");
    paths.emplace_back(value);
  }
  return paths;
}

} // namespace

// Returns the process exit status. The order inside matters: all options are declared first, then
// parsed, and only then are the bound variables read.
int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CLI::App app{"Checks, copies and patches data sets of \"Altgard Brennmark\"."};
  app.name("vorkant-cli");
  // Exactly one command per run. The commands below rely on this when they bind their options to
  // the same variables.
  app.require_subcommand(1);
  // Lets --struc and --startpos also stand after the command's name. Subcommands copy this setting
  // from the app when they are created, so it has to come before the first add_subcommand.
  app.fallthrough();
  app.set_version_flag("--version", "vorkant-cli " + std::string(ProgramVersion()));
  // The manual page is made from this help.
  app.set_help_all_flag("--help-all", "Print the help of every command and exit");
  app.footer("Exit status: 0 on success, 1 when the data or a patch is refused, 2 for a wrong "
             "command line.");
  // The loader built further down keeps a reference to this object, so it must outlive the loader
  // and be filled by the parse before a path is asked for.
  Settings settings;
  app.add_option("--struc", settings.StructureFile,
                 "Structure description (default: kvdstruc.ini of the installed tree, or beside "
                 "the program)");
  app.add_option("--startpos", settings.StartPosition,
                 "Start-position file in the data folder's start-position folder, scanned first")
      ->check(GameFileName);

  // Shared between commands, with a role that depends on the command: patch is the file written by
  // make-patch and merge-patches but the file read by show-patch. An empty base means that ratings
  // got no --against.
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
  auto* applyPatch =
      app.add_subcommand("apply-patch", "Apply the patches in order onto DIR and save into DEST");
  applyPatch->add_option("DIR", dir, "Data folder to read")->required()->check(NonEmpty);
  // Holds the patches and DEST together, because a positional of open length takes the remaining
  // arguments. With "a.kvt b.kvt out" the callback below leaves a.kvt and b.kvt here and moves out
  // into dest.
  std::vector<std::string> patchesThenDest;
  // The minimum of two is what guarantees a last element for DEST and at least one patch before
  // it.
  applyPatch
      ->add_option("PATCH", patchesThenDest,
                   "Patch files, applied in the order given, then DEST, the folder to write")
      ->required()
      ->expected(2, CLI::detail::expected_max_vector_size);
  std::vector<std::filesystem::path> patches;
  // Runs once the command's own arguments are read, still inside app.parse, so an error thrown
  // here is reported like other usage errors. DEST must be taken off before the rest is converted,
  // or it would be treated as a patch.
  applyPatch->parse_complete_callback([&] {
    dest = patchesThenDest.back();
    patchesThenDest.pop_back();
    if (dest.empty()) throw CLI::ValidationError("DEST", "must not be empty");
    patches = NonEmptyPaths(patchesThenDest, "PATCH");
  });
  tOutputFormat format = tOutputFormat::Text;
  // Csv is left out on purpose of this map, so commands using it refuse csv although the enum has
  // such a value; ratings brings its own map.
  const std::map<std::string, tOutputFormat> formats = {{"text", tOutputFormat::Text},
                                                        {"json", tOutputFormat::Json}};
  // Captures by reference, so each command it is applied to writes the same format variable, which
  // stays Text when the option is absent. Case is ignored: JSON and json give the same value.
  auto addFormat = [&](CLI::App* command) {
    command->add_option("--format", format, "Output: text (default) or json")
        ->transform(CLI::CheckedTransformer(formats, CLI::ignore_case));
  };
  auto* showPatch =
      app.add_subcommand("show-patch", "List every change PATCH makes to the data folder BASE");
  showPatch->add_option("PATCH", patch, "Patch file")->required()->check(NonEmpty);
  showPatch->add_option("--base", base, "Base data folder")->required()->check(NonEmpty);
  addFormat(showPatch);
  auto* diff = app.add_subcommand(
      "diff", "List what a patch of DIR against BASE would record, without writing one");
  diff->add_option("BASE", base, "Base data folder")->required()->check(NonEmpty);
  diff->add_option("DIR", dir, "Edited data folder")->required()->check(NonEmpty);
  addFormat(diff);
  auto* mergePatches = app.add_subcommand(
      "merge-patches", "Write one patch OUT with the effect of the patches applied in order");
  mergePatches->add_option("--base", base, "Base data folder")->required()->check(NonEmpty);
  mergePatches->add_option("OUT", patch, "Patch file to write")->required()->check(NonEmpty);
  // Here OUT comes before the open-ended list, so no splitting is needed: "out.kvt a.kvt b.kvt"
  // puts out.kvt into patch and the other two here.
  std::vector<std::string> mergedPatches;
  mergePatches->add_option("PATCH", mergedPatches, "Patch files, in order")->required();
  bool laterWins = false;
  mergePatches->add_flag("--later-wins", laterWins,
                         "Where patches conflict, take the later one's text (and warn)");
  mergePatches->parse_complete_callback([&] { patches = NonEmptyPaths(mergedPatches, "PATCH"); });
  std::string file;
  auto* textconv = app.add_subcommand(
      "textconv", "Print a table, string file or patch as UTF-8 text, one cell per line (for git)");
  textconv->add_option("FILE", file, "Table, string file or patch")->required()->check(NonEmpty);
  auto* ratings = app.add_subcommand("ratings", "Print the statistics and rating of every troop");
  ratings->add_option("DIR", dir, "Data folder")->required()->check(NonEmpty);
  // One comma-separated argument is split before the check, so "0,3,7" gives three numbers, each
  // tested on its own. Range includes both ends, hence the - 1: the valid numbers run from 0 to
  // RatingOptionCount - 1.
  ratings->add_option("--options", options, "Checked bonus options, e.g. 0,3,7")
      ->delimiter(',')
      ->check(CLI::Range(0, RatingOptionCount - 1));
  ratings
      ->add_option("--against", base,
                   "Base data folder: each troop's rating and rank there and here, largest "
                   "change first")
      ->check(NonEmpty);
  ratings->add_option("--format", format, "Output: text (default), csv or json")
      ->transform(CLI::CheckedTransformer(
          std::map<std::string, tOutputFormat>{{"text", tOutputFormat::Text},
                                               {"csv", tOutputFormat::Csv},
                                               {"json", tOutputFormat::Json}},
          CLI::ignore_case));
  // Each object adds its commands to app and binds options to its own members, so all three must
  // be built before the parse and stay in place, not copied or moved, until it has run.
  tDiagnoseCommand diagnose(app, NonEmpty);
  tMassEditCommand massEdit(app, NonEmpty);
  tCsvCommands csv(app, NonEmpty);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 raises help and version requests as ParseError too; exit prints them to out and
    // returns 0. Its various nonzero codes are folded into one, so a failed validation, 105 in
    // CLI11, leaves as 2.
    int code = app.exit(e, out, err);
    return code == 0 ? 0 : ExitUsage;
  }

  // Built outside the try block because the handler below needs it to word the message.
  DataSetLoader loader(settings);
  // Takes the structure path rather than the loader: it builds its own data set, so that a
  // structure description that does not read can be listed as a problem.
  if (diagnose.Parsed()) return diagnose.Run(loader.StructurePath(), settings.StartPosition, out);
  try {
    // Commands that tell several failures apart return their own status; the branches without a
    // return fall through to the 0 at the end.
    if (csv.Parsed()) return csv.Run(loader, out, err);
    if (check->parsed()) {
      Check(loader.Load(dir), out);
    } else if (copy->parsed()) {
      loader.Load(source).SaveDirectory(dest);
    } else if (makePatch->parsed()) {
      // The callback receives the warnings before the patch is written, and its result decides
      // whether that happens. With --strict it answers false, so the warnings are still printed
      // but written comes back false.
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
      ApplyPatches(loader, dir, patches, dest, err);
    } else if (showPatch->parsed()) {
      ShowPatch(loader, patch, base, format, out);
    } else if (diff->parsed()) {
      ShowDifference(loader, base, dir, format, out);
    } else if (mergePatches->parsed()) {
      return MergePatches(loader, base, patch, patches, laterWins, err);
    } else if (textconv->parsed()) {
      // Needs the structure description but no data folder, so it builds a bare data set instead
      // of going through Load.
      PrintAsText(tKVDStructureData(loader.StructurePath()), file, out);
    } else if (massEdit.Parsed()) {
      return massEdit.Run(loader, out, err);
    } else if (ratings->parsed()) {
      // This reference stays valid when base is loaded below: the loader holds each data set
      // through a unique_ptr, so growth of its vector moves pointers, not data sets.
      const tKVDStructureData& data = loader.Load(dir);
      const tRatingsReport report{loader.StructurePath(), OptionsOf(options), format};
      if (base.empty())
        PrintRatings(data, report, out);
      else
        PrintRatingChanges(data, loader.Load(base), report, out);
    }
  } catch (const std::exception& e) {
    err << loader.Message(e) << '\n';
    return ExitRejected;
  }
  return 0;
}

} // namespace vorkant
