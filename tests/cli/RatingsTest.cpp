// The ratings of the troops against a base data set: which troop moved, by how much, and in
// which form.
#include "CliRun.h"

#include <functional>
#include <gtest/gtest.h>
#include <sstream>

using namespace vorkant;

namespace {

// Cuts at "\n" only: a "\r" stays at the end of its line, and a final line break adds no empty
// line.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> Fields(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, separator);) fields.push_back(field);
  // getline yields nothing after a trailing separator, so the empty last field is added here:
  // "a\tb\t" gives "a", "b" and "". Without it a line ending in an empty field would come out one
  // short.
  if (!line.empty() && line.back() == separator) fields.emplace_back();
  return fields;
}

} // namespace

TEST(Ratings, AgainstABaseTheLargestChangeComesFirst) {
  struct tCase {
    const char* Name;
    std::function<void(const std::filesystem::path&)> Edit;
    const char* FirstUnit;
    const char* RatingChangeSign; // of the first line: "+", "-", or "" for a new troop
  };
  // The rating weighs strength against cost: raising the cell from 360 to 3600 must lower it, and
  // cutting it to 60 must raise it.
  const tCase cases[] = {
      {"a unit made stronger",
       [](const auto& game) {
         Edit(game / "data/ab_units.txt", "skill( 3 ), charge( 2 ), defence( 3 ), armour( 1 )",
              "skill( 9 ), charge( 9 ), defence( 9 ), armour( 9 )");
       },
       "north_spearmen", "+"},
      {"a unit made cheaper",
       [](const auto& game) {
         Edit(game / "data/ab_units.txt", "north_axemen\t0\t360", "north_axemen\t0\t60");
       },
       "north_axemen", "+"},
      {"a unit made dearer",
       [](const auto& game) {
         Edit(game / "data/ab_units.txt", "north_axemen\t0\t360", "north_axemen\t0\t3600");
       },
       "north_axemen", "-"},
      {"a new unit",
       [](const auto& game) { AddUnitCopy(game, "north_axemen", "north_axemen_copy"); },
       "north_axemen_copy", ""},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TempDir dir;
    // A fresh copy for each case, so that edits do not add up.
    const auto game = CopyOfDemo(dir);
    c.Edit(game);
    CliRun run = Cli({"ratings", game.string(), "--against", Demo, "--options", "7,8"});
    ASSERT_EQ(run.code, 0) << run.err;
    const auto lines = LinesOf(run.out);
    const auto first = Fields(lines.at(0), '\t');
    // Fields up to index 6 are read below, so a shorter line has to stop the test.
    ASSERT_EQ(first.size(), 7u) << lines[0];
    EXPECT_EQ(first[0], c.FirstUnit);
    if (*c.RatingChangeSign) {
      EXPECT_EQ(first[3].substr(0, 1), c.RatingChangeSign) << lines[0];
      // The rank change is the base rank minus the new one: moving from 5 to 2 gives 3.
      EXPECT_EQ(std::stoi(first[6]), std::stoi(first[4]) - std::stoi(first[5])) << lines[0];
    } else {
      EXPECT_EQ(first[1], "new");
      EXPECT_EQ(first[3], "");
    }
    // Every other troop that kept its rating shows no change of it.
    for (size_t i = 1; i < lines.size(); ++i)
      if (Fields(lines[i], '\t').at(3) != "0.000") ADD_FAILURE() << "moved: " << lines[i];
  }

  // The demo against itself must show zero for every troop, written without a sign.
  CliRun same = Cli({"ratings", Demo, "--against", Demo});
  for (const std::string& line : LinesOf(same.out)) {
    const auto fields = Fields(line, '\t');
    EXPECT_EQ(fields.at(3), "0.000") << line;
    EXPECT_EQ(fields.at(6), "0") << line;
  }
}

TEST(Ratings, BothFormsComeAsCsvAndJson) {
  CliRun csv = Cli({"ratings", Demo, "--format", "csv"});
  const auto lines = LinesOf(csv.out);
  // CSV lines end in "\r\n", and LinesOf leaves the "\r" in place.
  EXPECT_EQ(lines.at(0), "unit,statistic1,statistic2,statistic3,statistic4,statistic5,rating\r");
  EXPECT_EQ(lines.at(1), "north_militia,2,2,1,0,2,0.243\r");
  const std::string text = Cli({"ratings", Demo}).out;
  // The CSV has one line more than the text form, its header.
  EXPECT_EQ(LinesOf(text).size() + 1, lines.size());

  // With --against the columns change: base and new values replace the statistics.
  CliRun against = Cli({"ratings", Demo, "--against", Demo, "--format", "csv"});
  EXPECT_EQ(LinesOf(against.out).at(0),
            "unit,base_rating,rating,rating_change,base_rank,rank,rank_change\r");

  CliRun json = Cli({"ratings", Demo, "--against", Demo, "--format", "json"});
  EXPECT_EQ(json.code, 0) << json.err;
  // Pins the JSON layout too, line break and indentation included, and the key baseRating where
  // the CSV has base_rating.
  EXPECT_NE(json.out.find("\"unit\": \"north_militia\",\n    \"baseRating\": "), std::string::npos)
      << json.out.substr(0, 300);
  EXPECT_NE(Cli({"ratings", Demo, "--format", "json"}).out.find("\"statistics\": ["),
            std::string::npos);
}
