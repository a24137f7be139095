// The catalogue of malformed inputs: for each kind of file the realistic ways it gets broken, and
// what the system does with each. A rejection is one of the model's errors whose message names
// the file (and what is wrong); nothing on disk changes; the data in memory stays as it was, or,
// where a step before the failing one changed it (a patch applied part-way, a campaign scanned
// before its game folder fails to load), comes back whole when the good folder is loaded again,
// as the editor does after a failed load.
//
// Its settings-file cases cover the profile reader on a broken settings file and the file-name
// check the editor's main window makes; the window's warnings are shown in its own tests.
#include "Codec.h"
#include "IniProfile.h"
#include "KVDStruc.h"
#include "TestFiles.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>

using namespace vorkant;

namespace {

// VORKANT_FIXTURES is a string the build defines. The tests read from this folder and break copies
// of it, so the fixtures themselves stay as they are.
const std::filesystem::path Fixtures = std::filesystem::path(VORKANT_FIXTURES) / "struc";

// Expected texts are typed in this source as UTF-8, while the game's files hold Windows-1251. A
// Cyrillic literal has to pass through here before it is compared with loaded data or searched for
// in a file's bytes.
std::string W(const char* utf8) {
  return Utf8ToWin1251(utf8);
}

// Copies each text into a string of its own, so that the result can still be compared after the
// list has been refilled by another load.
std::vector<std::string> Items(const tStringList& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.Count(); ++i) out.emplace_back(list.Item(i));
  return out;
}

// Maps each path to the file's whole contents. Comparing two such maps therefore shows a file that
// was added, removed or changed. Folders are not entered, so a folder put in a file's place
// appears as that file missing from the map.
std::map<std::filesystem::path, std::string> FilesBelow(const std::filesystem::path& folder) {
  std::map<std::filesystem::path, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files[entry.path()] = ReadFile(entry.path());
  return files;
}

// What a load can change: the filled lists, every row and every string.
std::vector<std::string> Snapshot(const tKVDStructureData& data) {
  // One flat sequence in a fixed order, so that two snapshots can be compared with a plain ==. A
  // list that loading begins to fill has to be added to the loop below, or a rejected load could
  // change it without the test noticing.
  std::vector<std::string> all;
  for (int list : {ListUnitNames, ListBuildingLevels, ListBuildingNames, ListFactions, ListRegions,
                   ListTableFiles, ListStringFiles})
    for (std::string& item : Items(data.List(list))) all.push_back(item);
  // The table bound is a fixed 3, unlike the string files, which are counted from the data. Rows
  // are compared by their formatted text, not field by field.
  for (int t = 0; t < 3; ++t)
    for (int r = 0; r < data.Table(t).RowCount(); ++r) all.push_back(data.Table(t).Row(r).Format());
  for (int i = 0; i < data.StringFileCount(); ++i)
    for (std::string& item : Items(data.StringFile(i).Entries())) all.push_back(item);
  return all;
}

// A structure description, a good game folder and a copy to break, a settings file and a patch;
// Data holds the good folder as the editor loads it.
struct Scene {
  // Has to stay the first member: members are initialised in the order they are declared, and the
  // paths below are built from Dir.Path(). Campaign depends on Game in the same way.
  TempDir Dir;
  std::filesystem::path Structure = Dir.Path() / "kvdstruc.ini";
  std::filesystem::path Good = Dir.Path() / "good";
  // The breakages for game files and the campaign work on this copy. Good is never broken, which
  // is what lets the test load it again after a rejection.
  std::filesystem::path Game = Dir.Path() / "game";
  std::filesystem::path Campaign = Game / "Startpos files" / "campaign.txt";
  std::filesystem::path Settings = Dir.Path() / "Vorkant.INI";
  std::filesystem::path Patch = Dir.Path() / "edits.kvt";
  std::unique_ptr<tKVDStructureData> Data;
  std::unique_ptr<tKVDStructureData> Created;      // a data set the structure reader built
  std::map<std::string, std::string> SettingsRead; // what the settings reader read
  std::string SettingsReadError;

  // Each test builds its own scene, so a breakage cannot reach another case. The files must be in
  // place before Data is made, because its constructor takes the structure description and
  // LoadGood reads the good folder.
  Scene() {
    std::filesystem::copy_file(Fixtures / "kvdstruc.ini", Structure);
    std::filesystem::copy(Fixtures / "game", Good, std::filesystem::copy_options::recursive);
    std::filesystem::copy(Fixtures / "game", Game, std::filesystem::copy_options::recursive);
    // The order of lines matters to the cases: Options stands on the first line, where a
    // byte-order mark hides it, and Standard is the last key, so cutting inside it leaves the
    // other settings whole.
    WriteFile(Settings, "[Options]\r\nStruc=kvdstruc.ini\r\nStartpos=campaign.txt\r\n"
                        "[Directories]\r\nGame=" +
                            Game.string() + "\r\nStandard=Standard data\r\n");
    // \xB9 is the byte of the № sign in Windows-1251, written as an escape because the UTF-8
    // source would give more than one byte. The patch has one table section and one string
    // section, so a case can spoil the first and see whether the second still applies.
    WriteFile(Patch, "[table_units.txt]\r\nspear=\xB9\t5\r\n[loc_s03.txt]\r\nk3=\"patched\"\r\n");
    Data = std::make_unique<tKVDStructureData>(Structure);
    LoadGood(*Data);
  }

  // The scan comes before the load because the units name factions that the campaign declares.
  // With none declared, the load stops at a unit's "west", as the empty campaign case shows. The
  // constructor and the recovery in the test share this function, so both end in the same state.
  void LoadGood(tKVDStructureData& data) const {
    data.ScanStartPositions(Good / "Startpos files" / "campaign.txt");
    data.LoadDirectory(Good);
  }
};

// The readers of the catalogue, as the editor uses them.
enum class Reader { Structure, Folder, StartPositions, Patch, Settings };

// Errors are not caught here: they travel to the test, which decides whether a rejection was due.
// What an accepted input gave is left in the scene for the case's Check.
void Read(Reader reader, Scene& s) {
  switch (reader) {
  case Reader::Structure: // start-up: create the data set, scan the campaign, load the game
    // The new set goes into Created, not Data. If its constructor throws, Created stays empty and
    // Data is untouched, so the test can compare Data without loading it again.
    s.Created = std::make_unique<tKVDStructureData>(s.Structure);
    s.Created->ScanStartPositions(s.Campaign);
    s.Created->LoadDirectory(s.Game);
    return;
  case Reader::Folder:
    s.Data->LoadDirectory(s.Game);
    return;
  case Reader::StartPositions:
    // A good scan followed by a failing load leaves Data with the new campaign's factions. The
    // test therefore loads the good folder again for this reader before it compares.
    s.Data->ScanStartPositions(s.Campaign);
    s.Data->LoadDirectory(s.Game);
    return;
  case Reader::Patch:
    s.Data->LoadPatch(s.Patch);
    return;
  case Reader::Settings: {
    // The profile lives for this block alone, so its error text and the values are copied into the
    // scene for the Check to look at later.
    const tIniProfile ini(s.Settings);
    s.SettingsReadError = ini.ReadError();
    // The defaults for Startpos, Game and Standard differ from what the file holds, so a Check can
    // tell a value that was read from one that fell back. Struc has the same text in both places.
    s.SettingsRead = {{"Struc", ini.ReadValue("Options", "Struc", "kvdstruc.ini")},
                      {"Startpos", ini.ReadValue("Options", "Startpos", "")},
                      {"Game", ini.ReadValue("Directories", "Game", "default game")},
                      {"Standard", ini.ReadValue("Directories", "Standard", "Standard")}};
    // Called for its check of the name, and the path it returns is dropped. A name such as
    // ..\campaign.txt makes it throw. An empty name, which is also what an unreadable Startpos
    // gives, is passed over.
    if (!s.SettingsRead["Startpos"].empty())
      s.Data->StartPositionPath(s.Game, s.SettingsRead["Startpos"]);
    return;
  }
  }
}

// ---- breakages -----------------------------------------------------------------------------

using Breakage = std::function<void(const Scene&)>;
using FileOf = std::function<std::filesystem::path(const Scene&)>;

// The base of most breakages: read the whole file, change the bytes, write them back. The lambda
// captures by value because the catalogue keeps it long after these parameters are gone. The path
// is worked out when the breakage runs, since each scene has its own folder.
Breakage Edited(FileOf file, std::function<std::string(std::string)> edit) {
  return [=](const Scene& s) { WriteFile(file(s), edit(ReadFile(file(s)))); };
}

// Cut off in the middle of the first occurrence of text.
Breakage TruncatedInside(FileOf file, std::string text) {
  // Keeps what stands before the text and half of the text itself. For "Standard=Standard data",
  // 22 bytes long, 11 are kept, so the file ends in "Standard=St" and the setting reads as "St".
  // The text has to be present in the file.
  return Edited(
      file, [=](std::string bytes) { return bytes.substr(0, bytes.find(text) + text.size() / 2); });
}

// Does what an editor does when it saves the file as UTF-8: the Windows-1251 letters are
// re-encoded and the three bytes EF BB BF go in front. The mark becomes part of the first line, so
// the outcome depends on what that line is.
Breakage Utf8WithByteOrderMark(FileOf file) {
  return Edited(file, [](std::string bytes) { return "\xEF\xBB\xBF" + Win1251ToUtf8(bytes); });
}

// Removes the line feed of each CR LF pair, turning "a\r\nb" into "a\rb". Each pass shortens the
// text by one byte, so the loop ends once no pair is left. A line feed without a carriage return
// before it stays.
std::string CrOnly(std::string bytes) {
  for (size_t at; (at = bytes.find("\r\n")) != std::string::npos;) bytes.erase(at + 1, 1);
  return bytes;
}

Breakage CrOnlyLineEnds(FileOf file) {
  return Edited(file, CrOnly);
}

// Changes the first occurrence and no other. If the text is missing, the expectation fails and the
// bytes stay as they were, so a fixture that has changed shows up by the text sought and not as a
// puzzling result of the reader.
Breakage Replaced(FileOf file, std::string from, std::string to) {
  return Edited(file, [=](std::string bytes) {
    size_t at = bytes.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? bytes : bytes.replace(at, from.size(), to);
  });
}

// The lines go straight after the file's last byte, with no line break put between, so they rely
// on the file ending its last line.
Breakage Appended(FileOf file, std::string lines) {
  return Edited(file, [=](std::string bytes) { return bytes + lines; });
}

// The file stays in place with no bytes in it, which is a different case from a file that is
// missing.
Breakage Emptied(FileOf file) {
  return Edited(file, [](std::string) { return std::string(); });
}

// The file has to go first, since a directory cannot be created under a name that a file holds.
// Opening the folder as a file then fails with the system's own text, "Is a directory", which the
// cases look for.
Breakage FolderInstead(FileOf file) {
  return [=](const Scene& s) {
    std::filesystem::remove(file(s));
    std::filesystem::create_directory(file(s));
  };
}

// These are functions and not paths because no scene exists yet when the catalogue is built. They
// must be defined above the catalogue: objects in one source file are initialised in order, and
// the catalogue copies them.
const FileOf StructureFile = [](const Scene& s) { return s.Structure; };
const FileOf CampaignFile = [](const Scene& s) { return s.Campaign; };
const FileOf PatchFile = [](const Scene& s) { return s.Patch; };
const FileOf SettingsFile = [](const Scene& s) { return s.Settings; };
// Resolves against the copy in Game, never against Good, so the folder used for recovery stays
// whole.
FileOf GameFile(std::string relative) {
  return [=](const Scene& s) { return s.Game / relative; };
}
const FileOf Units = GameFile("data/units.txt");
const FileOf Buildings = GameFile("data/buildings.txt");
const FileOf Projectiles = GameFile("data/projectiles.txt");
FileOf Strings(const char* name) {
  return GameFile(std::string("data/text/") + name);
}

// ---- the catalogue -------------------------------------------------------------------------

struct MalformedInput {
  // File and Broken together make the test's name, so no two entries may share the pair:
  // GoogleTest does not accept the same parameter name twice.
  const char* File;
  const char* Broken;
  Reader By;
  // Runs after Data has been loaded from the good folder, so the broken bytes are first met by the
  // reader named in By.
  Breakage Break;
  // What the rejection's message names; no text at all when the input is accepted.
  std::vector<std::string> Names;
  // What an accepted input gave.
  std::function<void(const Scene&)> Check = nullptr;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of MalformedInput.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const MalformedInput& c, std::ostream* out) {
  *out << c.File << ", " << c.Broken;
}

// GoogleTest takes letters, digits and underscores in a parameter name. "unit table" with "CR-only
// line ends" becomes unit_table_CR_only_line_ends.
std::string CaseName(const testing::TestParamInfo<MalformedInput>& info) {
  std::string name = std::string(info.param.File) + "_" + info.param.Broken;
  // The cast is needed because isalnum is undefined for negative values, which a plain char can
  // hold.
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

// An entry lists the texts that must all occur in the rejection's message, in whatever order. An
// entry with an empty list must be accepted, and its last member then checks the result. The
// entries do not depend on each other, as each gets a new scene.
const MalformedInput Catalogue[] = {
    // The structure description: creation fails, naming the file; no data set is made.
    {"structure",
     "truncated mid-line",
     Reader::Structure,
     TruncatedInside(StructureFile, "[Extra22]"),
     {"kvdstruc.ini", "[Extra22]"}},
    {"structure",
     "UTF-8 with a byte-order mark",
     Reader::Structure,
     Utf8WithByteOrderMark(StructureFile),
     {},
     [](const Scene& s) {
       // W gives the Windows-1251 bytes and Win1251ToUtf8 turns them into UTF-8 just as the
       // breakage did, so the expected value is the bytes now in the file. A reader that converted
       // the text back would fail here.
       EXPECT_EQ(s.Created->List(ListMaster).ValueAt(0), Win1251ToUtf8(W("Список 0")))
           << "the texts are taken as the bytes they are";
     }},
    {"structure",
     "byte-order mark before [Lists]",
     Reader::Structure,
     Edited(StructureFile,
            [](std::string bytes) { return "\xEF\xBB\xBF" + bytes.substr(bytes.find("[Lists]")); }),
     {"kvdstruc.ini", "[Lists]"}},
    {"structure",
     "CR-only line ends",
     Reader::Structure,
     CrOnlyLineEnds(StructureFile),
     {"kvdstruc.ini", "[Lists]"}},
    {"structure",
     "missing header",
     Reader::Structure,
     Replaced(StructureFile, "[Lists]\r\n", ""),
     {"kvdstruc.ini", "[Lists]"}},
    {"structure",
     "unknown name",
     Reader::Structure,
     Replaced(StructureFile, "=Int\r\n", "=Integer\r\n"),
     {"kvdstruc.ini", "Integer"}},
    {"structure",
     "file name with a path",
     Reader::Structure,
     Replaced(StructureFile, "Units=units.txt", "Units=..\\units.txt"),
     {"kvdstruc.ini", "..\\units.txt"}},
    {"structure",
     "folder leaving the data folder",
     Reader::Structure,
     Replaced(StructureFile, "TableFiles=\\data", "TableFiles=\\..\\data"),
     {"kvdstruc.ini", "leaves the data folder"}},
    {"structure", "empty file", Reader::Structure, Emptied(StructureFile), {"kvdstruc.ini"}},
    {"structure",
     "folder in its place",
     Reader::Structure,
     FolderInstead(StructureFile),
     {"kvdstruc.ini", "Is a directory"}},

    // Tables: the load fails naming the file, the row and the value where there is one.
    {"unit table",
     "truncated mid-line",
     Reader::Folder,
     TruncatedInside(Units, "ship\t3\t300"),
     {"units.txt", "row 3", "no cell"}},
    {"unit table",
     "UTF-8 with a byte-order mark",
     Reader::Folder,
     Utf8WithByteOrderMark(Units),
     {},
     [](const Scene& s) {
       // The projectile table, by contrast, is rejected for the same mark, because there it lands
       // on the header line itself.
       EXPECT_EQ(s.Data->Table(TableUnits).RowCount(), 4) << "the mark is on a line before the "
                                                             "header, which is not read";
     }},
    {"projectile table",
     "UTF-8 with a byte-order mark",
     Reader::Folder,
     Utf8WithByteOrderMark(Projectiles),
     {"projectiles.txt", "no header line"}},
    {"building table",
     "UTF-8 with a byte-order mark",
     Reader::Folder,
     Utf8WithByteOrderMark(Buildings),
     {"buildings.txt", "it is UTF-8 text"}},
    {"unit table",
     "CR-only line ends",
     Reader::Folder,
     CrOnlyLineEnds(Units),
     {"units.txt", "carriage return alone"}},
    {"unit table",
     "carriage return inside a line",
     Reader::Folder,
     Replaced(Units, "100\tall\r\n", "100\tall\r"),
     {"units.txt", "line 3", "carriage return"}},
    {"projectile table",
     "missing header",
     Reader::Folder,
     Replaced(Projectiles, "PROJ\t\t\r\n", ""),
     {"projectiles.txt", "no header line"}},
    {"unit table",
     "huge number",
     Reader::Folder,
     Replaced(Units, "\t100\t", "\t99999999999\t"),
     {"units.txt", "row 0", "99999999999"}},
    {"building table",
     "huge level count",
     Reader::Folder,
     Replaced(Buildings, "2\tfarm", "99999\tfarm"),
     {"buildings.txt", "100000 levels"}},
    {"unit table",
     "unknown name",
     Reader::Folder,
     Replaced(Units, "{west}", "{nowhere}"),
     {"units.txt", "row 3", "nowhere"}},
    {"projectile table",
     "empty file",
     Reader::Folder,
     Emptied(Projectiles),
     {"projectiles.txt", "no header line"}},
    {"unit table",
     "folder in its place",
     Reader::Folder,
     FolderInstead(Units),
     {"units.txt", "Is a directory"}},

    // String files: the load fails naming the file and the line.
    {"string file",
     "truncated mid-line",
     Reader::Folder,
     TruncatedInside(Strings("s03.txt"), W("значение 3")),
     {"s03.txt", "ends inside the value"}},
    {"string file",
     "UTF-8 with a byte-order mark",
     Reader::Folder,
     Utf8WithByteOrderMark(Strings("s03.txt")),
     {"s03.txt", "it is UTF-8 text"}},
    {"string file",
     "CR-only line ends",
     Reader::Folder,
     Edited(Strings("s03.txt"),
            [](std::string bytes) { return CrOnly(bytes + "[\"k4\"]\r\n{\"four\"}\r\n"); }),
     {"s03.txt", "carriage return alone"}},
    {"string file",
     "carriage return inside a line",
     Reader::Folder,
     Appended(Strings("s03.txt"), "[\"k4\"]\r\n{\"four\"}\r[\"k5\"]\r\n{\"five\"}\r\n"),
     {"s03.txt", "line 4", "carriage return"}},
    {"string file",
     "unknown name",
     Reader::Folder,
     Appended(Strings("s03.txt"), "SetShowTransMaybe\r\n"),
     {"s03.txt", "SetShowTransMaybe"}},
    {"string file",
     "item outside a sub-list",
     Reader::Folder,
     Appended(Strings("s03.txt"), "@{\"item\"}\r\n"),
     {"s03.txt", "outside a sub-list"}},
    {"faction string file",
     "empty file",
     Reader::Folder,
     Emptied(Strings("s20.txt")),
     {"s20.txt", "_factions_xzy"}},
    {"string file",
     "folder in its place",
     Reader::Folder,
     FolderInstead(Strings("s05.txt")),
     {"s05.txt", "Is a directory"}},

    // Start-position files: a rejected scan changes nothing.
    {"start positions",
     "truncated mid-line",
     Reader::StartPositions,
     TruncatedInside(CampaignFile, "\"east\""),
     {},
     [](const Scene& s) {
       // The text "east" with its quotes is 6 bytes, of which 3 are kept: the opening quote, e and
       // a. The missing closing quote is tolerated.
       EXPECT_EQ(s.Data->List(ListFactions).NameAt(3), "ea") << "the name as far as it goes";
     }},
    {"start positions",
     "UTF-8 with a byte-order mark",
     Reader::StartPositions,
     Utf8WithByteOrderMark(CampaignFile),
     {},
     [](const Scene& s) {
       // Four factions, numbered 0 to 3, is the full count: the one cut short in the case above is
       // number 3.
       EXPECT_EQ(s.Data->List(ListFactions).Count(), 4) << "the mark is on the comment line";
     }},
    {"start positions",
     "CR-only line ends",
     Reader::StartPositions,
     CrOnlyLineEnds(CampaignFile),
     {"campaign.txt", "carriage return alone"}},
    {"start positions",
     "carriage return before a declaration",
     Reader::StartPositions,
     Replaced(CampaignFile, "\"east\"\r\n", "\"east\"\r"),
     {"campaign.txt", "line 4", "DeclareLandRegion"}},
    {"start positions",
     "carriage return inside another line",
     Reader::StartPositions,
     Replaced(CampaignFile, "; campaign\r\n", "; camp\raign\r\n"),
     {},
     [](const Scene& s) {
       // The stray carriage return falls inside a comment, so the joined line hides no
       // declaration. In the case before, it joins DeclareLandRegion to the line of a faction, and
       // that is refused.
       EXPECT_EQ(s.Data->List(ListFactions).Count(), 4) << "nothing is lost to the join";
     }},
    {"start positions",
     "unknown name",
     Reader::StartPositions,
     Appended(CampaignFile, "DeclareFaction:: \"north\"\r\nDeclareFaction:: \"south\"\r\n"),
     {"s20.txt", "_factions_xzy", "north"}},
    {"start positions",
     "file name with a path",
     Reader::StartPositions,
     Appended(CampaignFile, "Prodfiles:: \"..\\..\\units.txt\" \"buildings.txt\"\r\n"),
     {"campaign.txt", "..\\..\\units.txt"}},
    // An empty campaign declares no faction: a unit of the campaign's factions does not convert.
    {"start positions",
     "empty file",
     Reader::StartPositions,
     Emptied(CampaignFile),
     {"units.txt", "row 1", "west"}},
    {"start positions",
     "folder in its place",
     Reader::StartPositions,
     FolderInstead(CampaignFile),
     {"campaign.txt", "Is a directory"}},

    // Patches: refused when they cannot be read whole; a cell that does not convert names the
    // patch; what the system ignores by design is ignored.
    {"patch",
     "truncated mid-line",
     Reader::Patch,
     TruncatedInside(PatchFile, "patched"),
     {"edits.kvt", "truncated"}},
    {"patch",
     "UTF-8 with a byte-order mark",
     Reader::Patch,
     Utf8WithByteOrderMark(PatchFile),
     {"edits.kvt", "it is UTF-8 text"}},
    {"patch",
     "CR-only line ends",
     Reader::Patch,
     CrOnlyLineEnds(PatchFile),
     {"edits.kvt", "carriage return alone"}},
    {"patch",
     "missing header",
     Reader::Patch,
     Replaced(PatchFile, "[table_units.txt]\r\n", ""),
     {"edits.kvt", "before the first section"}},
    {"patch",
     "huge number",
     Reader::Patch,
     Replaced(PatchFile, "\t5", "\t99999999999"),
     {"edits.kvt", "99999999999"}},
    {"patch",
     "unknown value name",
     Reader::Patch,
     Replaced(PatchFile, "\t5\r\n", "\t5\r\nhorse=\xB9\t\xB9\t\xB9\tnowhere\r\n"),
     {"edits.kvt", "nowhere"}},
    {"patch",
     "unknown row name",
     Reader::Patch,
     Replaced(PatchFile, "spear=", "nobody="),
     {},
     [](const Scene& s) {
       EXPECT_EQ(s.Data->Table(TableUnits).Row(0).Field(1).GetText(), "0") << "no row changed";
       // k3 belongs to the second section, so finding it patched shows that reading went on past
       // the row that matched nothing.
       EXPECT_EQ(s.Data->StringFile(3).ValueOf("k3"), "patched") << "the rest applies";
     }},
    {"patch",
     "section for a file with a path",
     Reader::Patch,
     Replaced(PatchFile, "[table_units.txt]", "[table_..\\units.txt]"),
     {},
     [](const Scene& s) {
       EXPECT_EQ(s.Data->Table(TableUnits).Row(0).Field(1).GetText(), "0")
           << "a section of a file the structure does not name is ignored";
     }},
    {"patch",
     "empty file",
     Reader::Patch,
     Emptied(PatchFile),
     {},
     [](const Scene& s) { EXPECT_EQ(s.Data->StringFile(3).ValueOf("k3"), W("значение 3")); }},
    {"patch",
     "folder in its place",
     Reader::Patch,
     FolderInstead(PatchFile),
     {"edits.kvt", "Is a directory"}},

    // The settings file never fails to read: what cannot be read takes its default (the main
    // window will warn of ReadError); a start-position name with a path is refused.
    {"settings file",
     "truncated mid-line",
     Reader::Settings,
     TruncatedInside(SettingsFile, "Standard=Standard data"),
     {},
     [](const Scene& s) { EXPECT_EQ(s.SettingsRead.at("Standard"), "St") << "as far as it goes"; }},
    {"settings file",
     "UTF-8 with a byte-order mark",
     Reader::Settings,
     Utf8WithByteOrderMark(SettingsFile),
     {},
     [](const Scene& s) {
       // The mark stands before [Options], so the keys under it belong to no known section and
       // Startpos takes its default, the empty text. That also makes Read skip the file-name
       // check.
       EXPECT_EQ(s.SettingsRead.at("Startpos"), "") << "the first section is not recognised";
       // [Directories] begins on a later line, away from the mark, and is read as usual.
       EXPECT_EQ(s.SettingsRead.at("Standard"), "Standard data");
     }},
    {"settings file",
     "CR-only line ends",
     Reader::Settings,
     CrOnlyLineEnds(SettingsFile),
     {},
     [](const Scene& s) { EXPECT_EQ(s.SettingsRead.at("Game"), "default game"); }},
    {"settings file",
     "missing header",
     Reader::Settings,
     Replaced(SettingsFile, "[Options]\r\n", ""),
     {},
     [](const Scene& s) { EXPECT_EQ(s.SettingsRead.at("Startpos"), ""); }},
    {"settings file",
     "unknown name",
     Reader::Settings,
     Appended(SettingsFile, "Strcu=other.ini\r\n"),
     {},
     [](const Scene& s) { EXPECT_EQ(s.SettingsRead.at("Struc"), "kvdstruc.ini"); }},
    {"settings file",
     "start-position name with a path",
     Reader::Settings,
     Replaced(SettingsFile, "Startpos=campaign.txt", "Startpos=..\\campaign.txt"),
     {"..\\campaign.txt", "not a plain file name"}},
    {"settings file",
     "empty file",
     Reader::Settings,
     Emptied(SettingsFile),
     {},
     [](const Scene& s) { EXPECT_EQ(s.SettingsRead.at("Game"), "default game"); }},
    {"settings file",
     "folder in its place",
     Reader::Settings,
     FolderInstead(SettingsFile),
     {},
     [](const Scene& s) {
       // Both halves matter: the read does not throw and gives defaults, and the reason is still
       // there for the caller to ask for.
       EXPECT_EQ(s.SettingsRead.at("Game"), "default game");
       EXPECT_EQ(s.SettingsReadError, "Is a directory");
     }},
};

// Holds no state of its own; the scene is made in the test body, so that its setup and the
// breakage stand in plain order.
class MalformedInputs : public testing::TestWithParam<MalformedInput> {};

} // namespace

TEST_P(MalformedInputs, GetTheirIntendedBehaviour) {
  const MalformedInput& c = GetParam();
  Scene s;
  // Taken before the breakage and from the good folder, so it is the state that Data must have
  // again after a rejection.
  const std::vector<std::string> before = Snapshot(*s.Data);
  c.Break(s);
  // Taken after the breakage, so that the broken file counts as the starting point and any later
  // difference comes from the reader.
  const auto disk = FilesBelow(s.Dir.Path());
  try {
    Read(c.By, s);
    // Getting this far means that nothing was thrown, which is right for entries without expected
    // texts. Check runs next, while the scene still holds what was read.
    EXPECT_TRUE(c.Names.empty()) << "accepted";
    if (c.Check) c.Check(s);
  } catch (const std::exception& e) {
    // An assertion and not an expectation: it leaves the test at once, since for an input that
    // should have been accepted there is no message to compare.
    ASSERT_FALSE(c.Names.empty()) << "rejected: " << e.what();
    // The pointer form of dynamic_cast gives null for another type. An error from the standard
    // library, such as one from the filesystem, therefore fails the expectation below, even if its
    // message happens to contain the right words.
    const bool modelError =
        dynamic_cast<const EConvertError*>(&e) || dynamic_cast<const EKVDTableError*>(&e) ||
        dynamic_cast<const EListError*>(&e) || dynamic_cast<const EInOutError*>(&e);
    EXPECT_TRUE(modelError) << "not one of the model's errors: " << e.what();
    for (const std::string& name : c.Names)
      EXPECT_NE(std::string(e.what()).find(name), std::string::npos)
          << "\"" << e.what() << "\" does not name " << name;
    // The recovery of the editor after a failed load: the good folder again.
    if (c.By == Reader::Patch || c.By == Reader::StartPositions) s.LoadGood(*s.Data);
    // The folder, structure and settings readers come here without a reload, so for them this
    // shows that the rejected read itself left Data alone. For the other two it shows that a
    // reload restores it.
    EXPECT_EQ(Snapshot(*s.Data), before) << "the data in memory";
  }
  // Reached by accepted and rejected inputs alike, since reading must not write in either case.
  EXPECT_EQ(FilesBelow(s.Dir.Path()), disk) << "nothing is written";
}

// Builds one test per entry, with CaseName supplying the last part of its name, as in
// Catalogue/MalformedInputs.GetTheirIntendedBehaviour/patch_huge_number.
INSTANTIATE_TEST_SUITE_P(Catalogue, MalformedInputs, testing::ValuesIn(Catalogue), CaseName);
