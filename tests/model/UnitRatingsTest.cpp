/*
 * Checks the unit statistics, the rating built from them and the texts both are shown as.
 * UnitFixture builds a one-row unit table in memory, and its Unit method refills that row for each
 * case, so a case names only the columns it needs. Options turns a list of option numbers into the
 * set that UnitStatistic and UnitRating take.
 */
#include "UnitRatings.h"

#include "KVDFields.h"

#include <gtest/gtest.h>
#include <map>

using namespace vorkant;

namespace {

// A unit table of 43 columns: text key, integers, and the parameters in column 21.
struct UnitFixture {
  // The columns point to params and the table is given rowNames, so both are declared first and
  // destroyed last; likewise the row goes before its table.
  tStringList params, rowNames;
  std::unique_ptr<tKVDTable> table;
  std::unique_ptr<tKVDTableRow> row;

  UnitFixture() {
    for (int i = 0; i < 20; ++i) params.Add("p" + std::to_string(i) + "=");
    auto columns = std::make_shared<tKVDFieldTypeArr>();
    for (int c = 0; c < 43; ++c)
      columns->push_back({c == 0    ? &tKVDField::ClassInfo
                          : c == 21 ? &tKVDIntParams::ClassInfo
                                    : &tKVDIntField::ClassInfo,
                          c == 21 ? &params : nullptr});
    table = std::make_unique<tKVDTable>("UNITS", columns, &rowNames, KindNamedRows);
    row = std::make_unique<tKVDTableRow>(*table);
  }

  // P15..P19 = 5, 3, 6, 2, 4; columns set as given, the rest 0.
  tKVDTableRow& Unit(std::map<int, int> columns) {
    // Each integer column is written on every call, so nothing carries over from the case before.
    // Column 0 holds text and column 21 the parameter list, hence the gaps. The same row is
    // returned each time, so a later call changes what an earlier reference shows.
    for (int c = 1; c < 43; ++c)
      if (c != 21) row->Field(c).SetIntValue(columns.count(c) ? columns[c] : 0);
    auto& p = dynamic_cast<tKVDIntList&>(row->Field(21));
    int rated[] = {5, 3, 6, 2, 4};
    for (int k = 0; k < 5; ++k) p.SetItem(15 + k, rated[k]);
    return *row;
  }
};

tRatingOptions Options(std::initializer_list<int> checked) {
  tRatingOptions options;
  for (int option : checked) options.set(static_cast<size_t>(option));
  return options;
}

} // namespace

TEST(UnitRatings, RatingWeighsStatisticsByNumbersAndCosts) {
  UnitFixture fx;
  tKVDTableRow& unit = fx.Unit({{7, 60}, {2, 100}, {3, 40}});
  // The leading digits of each rating, and its text.
  struct Case {
    // A rating must lie from digits up to, but not including, digits + unit: options 7 and 8
    // together allow 0.12772 <= r < 0.12773.
    std::initializer_list<int> options;
    double digits;
    double unit;
    const char* text;
  } cases[] = {{{}, 0.50480769, 1e-8, "0.505"},
               {{7, 8}, 0.12772, 1e-5, "0.128"},
               {{8}, 0.10411, 1e-5, "0.104"},
               {{7}, 0.37154, 1e-5, "0.372"}};
  for (const Case& c : cases) {
    double r = UnitRating(unit, Options(c.options));
    EXPECT_GE(r, c.digits);
    EXPECT_LT(r, c.digits + c.unit);
    EXPECT_EQ(RatingText(r), c.text);
  }
  // Without options a statistic is the bare parameter: statistic k reads item 14 + k, so statistic
  // 1 is item 15, which is 5.
  const double rated[] = {5, 3, 6, 2, 4};
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(UnitStatistic(unit, k, {}), rated[k - 1]);
}

TEST(UnitRatings, BonusesFollowTheirOptions) {
  UnitFixture fx;
  struct Case {
    // Bonuses add to the base values 5, 3, 6, 2, 4 of statistics 1 to 5. Column 34 = 1 under
    // option 0 gives 5 + 1 = 6 for statistic 1 but 3 + 0.5 = 3.5 for statistic 2; shield code 1
    // lifts armour to 6 + 2 x 3 = 12.
    std::map<int, int> columns;
    std::initializer_list<int> options;
    int statistic;
    double value;
  } cases[] = {
      {{{34, 1}}, {0}, 2, 3.5},                     // support ranks halve on attack
      {{{34, 1}}, {0}, 1, 6},                       //
      {{{37, 4}, {38, 2}, {39, 3}}, {1}, 4, 5},     // shield code 4: defence +3
      {{{37, 4}, {38, 2}, {39, 3}}, {1}, 3, 6},     // and nothing to armour
      {{{37, 1}, {38, 2}, {39, 3}}, {1}, 4, 3},     // shield code 1: defence +1
      {{{37, 1}, {38, 2}, {39, 3}}, {1}, 3, 6 + 6}, // armour + C38 x C39
      {{{37, 9}, {38, 2}, {39, 3}}, {1}, 3, 6},     // unknown codes count 0
      {{{41, 2}, {40, 1}}, {2, 4, 6}, 2, 3 + 2 + 2 + 4},
      {{{42, 3}}, {2}, 3, 9},
      {{}, {5}, 4, 6},
      {{{18, 2}}, {3}, 5, 6},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UnitStatistic(fx.Unit(c.columns), c.statistic, Options(c.options)), c.value)
        << "statistic " << c.statistic;
}

TEST(UnitRatings, UnitsWithoutMenOrCostsStayFinite) {
  UnitFixture fx;
  EXPECT_EQ(UnitRating(fx.Unit({{7, 0}, {2, 100}, {3, 40}}), Options({7})), 0);
  // A negative number of men rates 0 just as none does.
  EXPECT_EQ(UnitRating(fx.Unit({{7, -5}}), Options({8})), 0);
  // Costs of nothing leave the cost relation out.
  double base = UnitRating(fx.Unit({{7, 100}}), Options({}));
  EXPECT_DOUBLE_EQ(UnitRating(fx.Unit({{7, 100}}), Options({8})), base);
  // The 100 men matter here: in the first test option 7 took a unit of 60 men from 0.505 to 0.372,
  // so another number could move this result off the base.
  EXPECT_DOUBLE_EQ(UnitRating(fx.Unit({{7, 100}}), Options({7, 8})), base);
}

TEST(UnitRatings, Texts) {
  struct Case {
    double value;
    const char* rating;
  } cases[] = {{0.5048, "0.505"}, {1.23456, "1.230"}, {12.3456, "12.300"}, {0.0123456, "0.012"},
               {0, "0.000"},      {999.4, "999.000"}, {1234.5, "1230"},    {-0.5048, "-0.505"}};
  for (const Case& c : cases) EXPECT_EQ(RatingText(c.value), c.rating) << c.value;
  EXPECT_EQ(StatisticText(4), "4");
  EXPECT_EQ(StatisticText(3.5), "3.5");
  EXPECT_EQ(StatisticText(12.25), "12.25");
}
