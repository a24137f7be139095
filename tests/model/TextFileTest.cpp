/*
 * Checks line reading, whole-file saving and INI profiles, mostly against real files in a scratch
 * folder. A reader opened from a path refuses a carriage return inside a line unless told to join,
 * while one made from content drops it. A save either replaces the whole target or leaves it as it
 * was, so after failures the tests look at the old bytes and count the files in the folder. INI
 * writes are checked through the profile and in the bytes on disk.
 */
#include "TextFile.h"

#include "Codec.h"
#include "Errors.h"
#include "IniProfile.h"
#include "StringList.h"
#include "TestFiles.h"

#include <chrono>
#include <fmt/format.h>
#include <gtest/gtest.h>

using namespace vorkant;

TEST(TextFile, LineRules) {
  // A line ends at a line feed, carriage returns are dropped, and byte 0x1A ends the whole text.
  // So c and d with a return between them read as "cd", and nothing after "e" is seen.
  tTextReader reader = tTextReader::FromContent("a\r\nb\nc\rd\r\r\ne\x1Aignored\r\n");
  std::vector<std::string> lines;
  while (!reader.AtEnd()) lines.emplace_back(reader.ReadLine());
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "cd", "e"}));
  EXPECT_EQ(reader.ReadLine(), "");

  tTextReader last = tTextReader::FromContent("x\r\ny");
  last.ReadLine();
  EXPECT_FALSE(last.AtEnd());
  EXPECT_EQ(last.ReadLine(), "y");
  EXPECT_TRUE(last.AtEnd());

  tTextWriter writer;
  writer.WriteLine("a");
  writer.WriteLine("");
  EXPECT_EQ(writer.Content(), "a\r\n\r\n");
}

// A carriage return inside a line would join the next line to it: a file read from its path
// refuses it, naming the line. Carriage returns just before a line end join nothing.
TEST(TextFile, CarriageReturnInsideALineIsRefusedWithItsLine) {
  TempDir dir;
  struct Case {
    const char* bytes;
    int refusedLine; // 0: read
  } cases[] = {
      {"a\r\nb\rc\r\n", 2}, {"a\r\nb\r\r\n", 0},  {"a\r\n\r\rb\r\n", 2},
      {"a\r\nb\r", 0},      {"a\nb\r\x1A\rc", 0}, {"a\nb\r\rc\n", 2},
  };
  for (const Case& c : cases) {
    const std::filesystem::path path = dir.Path() / "lines.txt";
    WriteFile(path, c.bytes);
    try {
      tTextReader reader(path);
      while (!reader.AtEnd()) reader.ReadLine();
      EXPECT_EQ(c.refusedLine, 0) << c.bytes;
    } catch (const EConvertError& e) {
      EXPECT_NE(std::string(e.what()).find(fmt::format("lines.txt: line {}: ", c.refusedLine)),
                std::string::npos)
          << c.bytes << ": " << e.what();
    }
  }
  // Told to join, the reader says where the joined pieces begin.
  WriteFile(dir.Path() / "join.txt", "x\r\nab\rcd\r\ref\r\r\n");
  tTextReader joining(dir.Path() / "join.txt", tLoneCr::Join);
  joining.ReadLine();
  EXPECT_TRUE(joining.JoinedAt().empty());
  EXPECT_EQ(joining.ReadLine(), "abcdef");
  // Offsets count in the joined text "abcdef": "cd" begins at 2 and "ef" at 4. The two returns
  // before "ef" make one joint, and those before the line end make none.
  EXPECT_EQ(joining.JoinedAt(), (std::vector<size_t>{2, 4}));
  EXPECT_EQ(joining.LineNumber(), 2);
}

TEST(TextFile, ReadErrorsNameThePathAndReason) {
  TempDir dir;
  try {
    tTextReader reader(dir.Path() / "missing.txt");
    FAIL();
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.Path(), (dir.Path() / "missing.txt").string());
    EXPECT_EQ(e.Reason(), "No such file or directory");
  }
  EXPECT_THROW(tTextReader reader(dir.Path()), EInOutError);
}

TEST(TextFile, FailedSaveLeavesTheOldFileWhole) {
  TempDir dir;
  auto target = dir.Path() / "t.txt";
  SaveFileAtomically(target, "old");
  EXPECT_EQ(ReadFileBytes(target), "old");
  SaveFileAtomically(target, "new");
  EXPECT_EQ(ReadFileBytes(target), "new");
  // A folder in the way of the target: the rename fails, nothing else changes.
  std::filesystem::create_directory(dir.Path() / "sub");
  EXPECT_THROW(SaveFileAtomically(dir.Path() / "sub", "x"), EInOutError);
  EXPECT_THROW(SaveFileAtomically(dir.Path() / "nofolder" / "t.txt", "x"), EInOutError);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2)
      << "no temporary file is left behind";
}

// A save leaves a file that holds its bytes untouched, refuses a read-only one, and gives a
// replaced file the permissions it had.
TEST(TextFile, SavesTouchOnlyWhatChangesAndKeepPermissions) {
  namespace fs = std::filesystem;
  TempDir dir;
  auto target = dir.Path() / "t.txt";
  SaveFileAtomically(target, "same");
  // Setting the time back a day makes a rewrite visible even where file times are coarse.
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
  fs::last_write_time(target, old);
  SaveFileAtomically(target, "same");
  EXPECT_EQ(fs::last_write_time(target), old) << "the very bytes are not written again";

  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  SaveFileAtomically(target, "changed");
  EXPECT_EQ(ReadFileBytes(target), "changed");
  EXPECT_EQ(fs::status(target).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  fs::permissions(target, fs::perms::owner_read | fs::perms::group_read);
  try {
    SaveFileAtomically(target, "refused");
    ADD_FAILURE() << "a read-only file was replaced";
  } catch (const EInOutError& e) {
    EXPECT_EQ(std::string(e.what()), PathText(target) + ": the file is read-only");
  }
  EXPECT_EQ(ReadFileBytes(target), "changed");
  // Unchanged content is recognised before the read-only state matters, so this save succeeds
  // where the one with other bytes was refused.
  SaveFileAtomically(target, "changed"); // nothing to write: no refusal
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), {}), 1)
      << "no temporary file is left behind";
}

TEST(IniProfile, ValuesAreTrimmedAndUnquotedOnce) {
  TempDir dir;
  auto path = dir.Path() / "p.ini";
  WriteFile(path, "; comment\r\n[Sec]\r\n"
                  "a=\"  padded  \"\r\n"
                  "b='ab'\r\n"
                  "c=   spaced   \r\n"
                  "d=\"\"x\"\"\r\n"
                  "Key = v=w\r\n"
                  "noequals\r\n"
                  "[Other]\r\nk=1\r\n");
  tIniProfile ini(path);
  EXPECT_EQ(ini.ReadValue("sec", "A", "-"), "  padded  ");
  EXPECT_EQ(ini.ReadValue("SEC", "b", "-"), "ab");
  EXPECT_EQ(ini.ReadValue("Sec", "c", "-"), "spaced");
  EXPECT_EQ(ini.ReadValue("Sec", "d", "-"), "\"x\"");
  EXPECT_EQ(ini.ReadValue("Sec", "key", "-"), "v=w");
  EXPECT_EQ(ini.ReadValue("Sec", "missing", "-"), "-");
  EXPECT_EQ(ini.ReadValue("Nope", "a", "def"), "def");
  tStringList lines;
  ini.ReadSectionLines("sec", lines);
  // "noequals" is left out, which makes five lines of the six in the section. The others arrive
  // with names trimmed and values unquoted.
  ASSERT_EQ(lines.Count(), 5);
  EXPECT_EQ(lines.Item(0), "a=  padded  ");
  EXPECT_EQ(lines.Item(4), "Key=v=w");
  // The list still holds five lines here; a missing section must empty it rather than leave them.
  ini.ReadSectionLines("missing", lines);
  EXPECT_EQ(lines.Count(), 0);

  tIniProfile none(dir.Path() / "absent.ini");
  EXPECT_EQ(none.ReadValue("a", "b", "x"), "x");
}

TEST(IniProfile, WritesKeepPlacesAndAppendNewKeysAndSections) {
  TempDir dir;
  auto path = dir.Path() / "p.ini";
  WriteFile(path, "[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\nz=3\r\n");
  {
    tIniProfile ini(path);
    ini.WriteValue("a", "X", "10");
    // A new key goes behind the last entry of its section, in front of the blank line before [B],
    // whereas a new section goes to the end of the file.
    ini.WriteValue("A", "new", "4");
    ini.WriteValue("C", "k", "\" kept \"");
    std::string long_value(100000, 'v');
    ini.WriteValue("C", "long", long_value);
    EXPECT_EQ(ini.ReadValue("c", "long", ""), long_value);
  }
  EXPECT_EQ(ReadFile(path),
            "[A]\r\nX=10\r\ny=2\r\nnew=4\r\n\r\n[B]\r\nz=3\r\n[C]\r\nk=\" kept \"\r\nlong=" +
                std::string(100000, 'v') + "\r\n");
  tIniProfile again(path);
  // A second profile reads from disk and takes the quotes off. The file itself keeps them, since
  // without them the outer blanks would be trimmed away.
  EXPECT_EQ(again.ReadValue("C", "k", ""), " kept ");
}

TEST(IniProfile, UnwritableFileIsReported) {
  TempDir dir;
  // Construction does not fail here: a file that does not exist is accepted, and the first write
  // reports the error.
  tIniProfile ini(dir.Path() / "missing-folder" / "p.ini");
  try {
    ini.WriteValue("a", "b", "c");
    FAIL();
  } catch (const EIniError& e) {
    EXPECT_EQ(std::string(e.what()), "Unable to write to " +
                                         (dir.Path() / "missing-folder" / "p.ini").string() +
                                         ": No such file or directory");
  }
  tIniProfile ok(dir.Path() / "p.ini");
  // A line break in the value would split the entry over two lines of the file, and reading could
  // not give the value back.
  EXPECT_THROW(ok.WriteValue("a", "b", "two\r\nlines"), EIniError);
}
