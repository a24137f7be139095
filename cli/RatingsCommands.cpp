/*
 * Computes the ratings of the troops in the unit table and prints them as text, CSV or JSON,
 * either alone or compared with a base data set. Results are gathered in full before printing
 * starts, so a row that cannot be rated raises its error before any output. JSON carries the plain
 * numbers, while text and CSV share formatted fields and one line printer. Errors gain their
 * context on the way out: the row is added first, then the table and the structure description.
 */
#include "RatingsCommands.h"

#include "Codec.h"
#include "Errors.h"
#include "UnitColumns.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <limits>
#include <nlohmann/json.hpp>

namespace vorkant {
namespace {

// A field of a CSV line (RFC 4180): quoted when it holds a separator, a quote or a line break.
std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  // A quote inside the field is doubled, so a"b becomes "a""b".
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + '"';
}

std::string CsvLine(const std::vector<std::string>& fields) {
  std::string line;
  for (const std::string& field : fields) line += (line.empty() ? "" : ",") + CsvField(field);
  return line + "\r\n";
}

// A failure of the ratings on a unit table whose columns the structure description made unlike
// the ratings' names the table, the row and the structure description.
template <typename Compute>
auto NamingTheTable(const tKVDStructureData& data, const tRatingsReport& report, Compute compute) {
  // Only EConvertError is caught and rethrown with more text; other exceptions pass unchanged. The
  // result of compute is returned as it is.
  try {
    return compute();
  } catch (const EConvertError& e) {
    throw EConvertError(fmt::format("{}, {} (columns as {} defines them)",
                                    data.TableFileName(TableUnits), e.what(),
                                    PathText(report.Structure)));
  }
}

// The name stays in Windows-1251 here and is converted only when printed.
struct tTroop {
  std::string Unit;
  tUnitValues Values;
};

std::vector<tTroop> Troops(const tKVDStructureData& data, const tRatingsReport& report) {
  return NamingTheTable(data, report, [&] {
    std::vector<tTroop> troops;
    const tKVDTable& units = data.Table(TableUnits);
    for (int r = 0; r < units.RowCount(); ++r) {
      // Rows that are not troops are left out, so a position in the result is not a row number of
      // the table.
      if (!IsTroop(units.Row(r))) continue;
      try {
        troops.push_back({units.RowName(r), UnitValues(units.Row(r), report.Options)});
      } catch (const EConvertError& e) {
        // Adds the row, counted from 0; NamingTheTable then puts the table in front, giving:
        // table, row 3 "Name", reason (columns as the structure description defines them).
        throw EConvertError(fmt::format("row {} \"{}\", {}", r, units.RowName(r), e.what()));
      }
    }
    return troops;
  });
}

// The texts of a rating change: unit, base rating, rating, change, base rank, rank, rank change
// (places climbed); the base's and the changes are empty for a troop the base lacks.
std::vector<std::string> ChangeFields(const tKVDTable& units, const tRatingChange& c) {
  const bool inBase = c.BaseRating.has_value();
  // The presence of the base rating also vouches for the base rank, so the two must be set
  // together. The rank change is base minus current: from rank 5 to rank 2 is 3 places climbed.
  return {units.RowName(c.Row),
          inBase ? RatingText(*c.BaseRating) : "",
          RatingText(c.Rating),
          inBase ? RatingChangeText(c.Rating - *c.BaseRating) : "",
          inBase ? std::to_string(*c.BaseRank) : "",
          std::to_string(c.Rank),
          inBase ? RankChangeText(*c.BaseRank - c.Rank) : ""};
}

// A line of the text or CSV form; fields are game text, the first one a unit's name.
void PrintLine(const std::vector<std::string>& fields, tOutputFormat format, std::ostream& out) {
  if (format == tOutputFormat::Csv) {
    // Quoting is done on the game text and the finished line is converted once.
    out << Win1251ToUtf8(CsvLine(fields));
    return;
  }
  // Only the name needs escaping, the other fields being numbers or fixed words. A tab within a
  // name is shown as \x09, so it cannot shift the columns.
  std::string line = TerminalText(fields.front());
  for (size_t f = 1; f < fields.size(); ++f) line += '\t' + fields[f];
  out << line << '\n';
}

nlohmann::ordered_json OrNull(const std::optional<double>& value) {
  return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

} // namespace

tRatingOptions OptionsOf(const std::vector<int>& checked) {
  tRatingOptions options;
  // Each number is the position of the option it switches on, so a repeated one changes nothing
  // more and an empty list leaves the options as constructed.
  for (int option : checked) options.set(static_cast<size_t>(option));
  return options;
}

void PrintRatings(const tKVDStructureData& data, const tRatingsReport& report, std::ostream& out) {
  const std::vector<tTroop> troops = Troops(data, report);
  if (report.Format == tOutputFormat::Json) {
    auto json = nlohmann::ordered_json::array();
    for (const tTroop& troop : troops)
      json.push_back({{"unit", Win1251ToUtf8(troop.Unit)},
                      {"statistics", troop.Values.Statistics},
                      {"rating", troop.Values.Rating}});
    out << json.dump(2) << '\n';
    return;
  }
  // Only CSV gets a header line; the text form starts with the first troop.
  if (report.Format == tOutputFormat::Csv)
    out << CsvLine(
        {"unit", "statistic1", "statistic2", "statistic3", "statistic4", "statistic5", "rating"});
  for (const tTroop& troop : troops) {
    std::vector<std::string> fields = {troop.Unit};
    for (double statistic : troop.Values.Statistics) fields.push_back(StatisticText(statistic));
    fields.push_back(RatingText(troop.Values.Rating));
    PrintLine(fields, report.Format, out);
  }
}

void PrintRatingChanges(const tKVDStructureData& data, const tKVDStructureData& base,
                        const tRatingsReport& report, std::ostream& out) {
  const tKVDTable& units = data.Table(TableUnits);
  std::vector<tRatingChange> changes = NamingTheTable(
      data, report, [&] { return CompareRatings(units, base.Table(TableUnits), report.Options); });
  // The size ignores direction, so a fall of 4 comes before a rise of 2. Infinity puts a troop
  // without a base rating ahead of any finite change.
  auto size = [](const tRatingChange& c) {
    return c.BaseRating ? std::fabs(c.Rating - *c.BaseRating)
                        : std::numeric_limits<double>::infinity();
  };
  // Stable, so troops with equal changes, and the new ones among themselves, keep the order
  // CompareRatings gave them.
  std::stable_sort(changes.begin(), changes.end(),
                   [&](const auto& a, const auto& b) { return size(a) > size(b); });
  if (report.Format == tOutputFormat::Json) {
    auto json = nlohmann::ordered_json::array();
    for (const tRatingChange& c : changes)
      json.push_back({{"unit", Win1251ToUtf8(units.RowName(c.Row))},
                      {"baseRating", OrNull(c.BaseRating)},
                      {"rating", c.Rating},
                      {"baseRank", c.BaseRank ? nlohmann::ordered_json(*c.BaseRank) : nullptr},
                      {"rank", c.Rank},
                      {"new", !c.BaseRating.has_value()}});
    out << json.dump(2) << '\n';
    return;
  }
  if (report.Format == tOutputFormat::Csv)
    out << CsvLine(
        {"unit", "base_rating", "rating", "rating_change", "base_rank", "rank", "rank_change"});
  for (const tRatingChange& c : changes) {
    std::vector<std::string> fields = ChangeFields(units, c);
    // Index 1 is the base rating in ChangeFields. CSV leaves it empty, so that the column holds
    // nothing but ratings.
    if (!c.BaseRating && report.Format == tOutputFormat::Text) fields[1] = "new";
    PrintLine(fields, report.Format, out);
  }
}

} // namespace vorkant
