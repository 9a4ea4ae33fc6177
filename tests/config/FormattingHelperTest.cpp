/*
 * Checks small helpers for number texts, dates, random picks and lists. The text and date tests
 * are tables of input and expected output, chosen around the points where the format changes. The
 * random tests cannot predict a single draw, so they repeat it and check ranges, membership or
 * rough proportions. The helpers are independent of each other, and the tests need no particular
 * order.
 */
#include "src/analytics/TimeHelper.h"
#include "src/config/ListHelper.h"
#include "src/config/RandomHelper.h"
#include "src/config/StringHelper.h"
#include "support/GameTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace siege {
namespace {

TEST(StringHelperTest, SetNumToKMBShortensByThousands) {
  // Every unit drops three digits, and the next two become decimals that are cut and not rounded:
  // 12345 splits into 12 and 34, giving 12.34K, and 999999 stays below 1M as 999.99K. Decimals
  // that are both zero are left out, so 1000 is 1K while 1050 is 1.05K. After T the units run aa,
  // ab and so on. The input is text, so it may be far longer than an integer type could hold.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"0", "0"},
      {"999", "999"},
      {"1000", "1K"},
      {"1050", "1.05K"},
      {"1500", "1.50K"},
      {"12345", "12.34K"},
      {"100000", "100K"},
      {"120000", "120K"},
      {"999999", "999.99K"},
      {"1000000", "1M"},
      {"1234567", "1.23M"},
      {"1000000000", "1B"},
      {"1000000000000", "1T"},
      {"1000000000000000", "1aa"},
      {"1230000000000000000", "1.23ab"},
      // "az", the 30th unit, drops 90 digits; longer numbers keep it and more leading digits.
      {"1" + std::string(90, '0'), "1az"},
      {"1234" + std::string(87, '0'), "1.23az"},
      {"1" + std::string(93, '0'), "1000az"},
      {"25" + std::string(94, '0'), "250000az"},
      {"-1500", "-1.50K"},
      {"-100", "-100"},
      {"", ""},
  };
  for (const auto& [number, expected] : cases) {
    EXPECT_EQ(StringHelper::SetNumToKMB(number), expected) << number;
  }
}

TEST(StringHelperTest, CColorWrapsInTheRichTextTag) {
  EXPECT_EQ(StringHelper::CColor("3", std::string(StringHelper::PINK)), "[color=#FC8282]3[/color]");
  EXPECT_EQ(StringHelper::CColor("", std::string(StringHelper::OffWhite)), "[color=#B7ADB5][/color]");
}

TEST(StringHelperTest, IntToStringGivesTheSameCachedText) {
  const std::string& first = StringHelper::IntToString(-42);
  EXPECT_EQ(first, "-42");
  // Compares addresses: the second call must return the stored string itself and not an equal
  // copy.
  EXPECT_EQ(&StringHelper::IntToString(-42), &first);
  EXPECT_EQ(StringHelper::IntToString(2147483647), "2147483647");
}

TEST(StringHelperTest, NumberListsSplitAtTheSeparatorWithEmptyPiecesAsZero) {
  EXPECT_TRUE(StringHelper::ToIntList("", ',').empty());
  EXPECT_EQ(StringHelper::ToIntList("3,,5", ','), (std::vector<int>{3, 0, 5}));
  EXPECT_EQ(StringHelper::ToIntList("-1|2", '|'), (std::vector<int>{-1, 2}));
  // The separator is an ordinary character here, so a dot splits a version-like text into whole
  // numbers.
  EXPECT_EQ(StringHelper::ToIntArr("1.12.3", '.'), (std::vector<int>{1, 12, 3}));
  EXPECT_EQ(StringHelper::ToFloatList("0.5|", '|'), (std::vector<float>{0.5f, 0.0f}));
  EXPECT_THROW(StringHelper::ToIntList("1,a", ','), std::invalid_argument);
  // "nan" is refused although the standard float parsers accept it.
  EXPECT_THROW(StringHelper::ToFloatList("nan", ','), std::invalid_argument);
}

TEST(TimeHelperTest, SecondToHoursSplitPadsBelowTen) {
  // Hours are not wrapped into days, so 90000 seconds show as 25 hours, and they may grow to three
  // digits. 3725 is 3600 + 2 * 60 + 5, hence 01:02:05. Negative input shows as zero.
  const std::vector<std::pair<int, std::string>> cases{
      {0, "00:00:00"},     {9, "00:00:09"},     {10, "00:00:10"},      {59, "00:00:59"},   {60, "00:01:00"},
      {599, "00:09:59"},   {600, "00:10:00"},   {3599, "00:59:59"},    {3725, "01:02:05"}, {35999, "09:59:59"},
      {36000, "10:00:00"}, {90000, "25:00:00"}, {360000, "100:00:00"}, {-1, "00:00:00"},
  };
  for (const auto& [seconds, text] : cases) {
    EXPECT_EQ(TimeHelper::SecondToHoursSplit(seconds), text) << seconds;
  }
}

TEST(TimeHelperTest, DaysOfIntervalCountsCalendarDays) {
  struct DayCase {
    int Now;
    int Start;
    int Days;
  };
  // Dates are numbers of the form year, month, day, so plain subtraction would be wrong across
  // months. 2020 and 2000 are leap years and count February 29; 2021 and 2100 are not. The result
  // is negative when Start is later, and a Start of 0 gives 0 days.
  const std::vector<DayCase> cases{
      {20200301, 20200228, 2}, {20210301, 20210228, 1},   {20200228, 20200301, -2},  {20200301, 0, 0},
      {20200101, 20191231, 1}, {20210101, 20200101, 366}, {20220101, 20210101, 365}, {20000301, 20000228, 2},
      {21000301, 21000228, 1}, {20240615, 20240615, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TimeHelper::DaysOfInterval(c.Now, c.Start), c.Days) << c.Now << " from " << c.Start;
  }
}

TEST(TimeHelperTest, DaysOfIntervalRefusesNumbersThatAreNotDates) {
  // A month 13, two days that February lacks, a day 0 and a negative number, each tried in both
  // positions.
  for (int bad : {20201301, 20200230, 20210229, 20200100, -20200101}) {
    EXPECT_THROW(TimeHelper::DaysOfInterval(bad, 20200101), std::invalid_argument) << bad;
    EXPECT_THROW(TimeHelper::DaysOfInterval(20200101, bad), std::invalid_argument) << bad;
  }
  // Zero is accepted only as Start. Now is checked even when Start is 0.
  EXPECT_THROW(TimeHelper::DaysOfInterval(0, 0), std::invalid_argument);
}

class RandomHelperTest : public test::GameTest {};

TEST_F(RandomHelperTest, RandomByWeightPicksOnlyWeightedValues) {
  const std::vector<std::pair<char, int>> onlyThird{{'a', 0}, {'b', 0}, {'c', 5}};
  for (int i = 0; i < 200; ++i) EXPECT_EQ(RandomHelper::RandomByWeight(onlyThird), 'c');

  // When the weights add up to zero there is nothing to draw from, and the first value is
  // returned.
  const std::vector<std::pair<char, int>> allZero{{'a', 0}, {'b', 0}};
  EXPECT_EQ(RandomHelper::RandomByWeight(allZero), 'a');

  const std::vector<std::pair<char, int>> skipsMiddle{{'a', 1}, {'b', 0}, {'c', 3}};
  std::map<char, int> counts;
  for (int i = 0; i < 4000; ++i) ++counts[RandomHelper::RandomByWeight(skipsMiddle)];
  // Uses count() because counts['b'] would insert the key it is looking for.
  EXPECT_EQ(counts.count('b'), 0u);
  // Weights 1 and 3 should give about 1000 and 3000 of the 4000 draws. Asking only for more than
  // double leaves room for chance.
  EXPECT_GT(counts['c'], counts['a'] * 2);
  EXPECT_GT(counts['a'], 0);

  EXPECT_THROW(RandomHelper::RandomByWeight(std::vector<std::pair<char, int>>{}), std::invalid_argument);
}

TEST_F(RandomHelperTest, RandomNumberStaysInTheHalfOpenRange) {
  std::map<int, int> seen;
  // The upper bound is excluded, so 3 to 6 yields 3, 4 and 5. A thousand draws make it practically
  // certain that each one appears.
  for (int i = 0; i < 1000; ++i) ++seen[RandomHelper::RandomNumber(3, 6)];
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen.begin()->first, 3);
  EXPECT_EQ(seen.rbegin()->first, 5);
  // Equal bounds describe an empty range, yet the call returns that bound instead of failing.
  EXPECT_EQ(RandomHelper::RandomNumber(4, 4), 4);
}

// One overload writes the element to its second argument and returns the index, with -1 for an
// empty list. The other returns an optional that is empty in that case.
TEST_F(RandomHelperTest, ListRandomGivesAnElementAndItsIndexOrNothing) {
  std::vector<int> empty;
  int element = 7;
  EXPECT_EQ(ListHelper::ListRandom(empty, element), -1);
  EXPECT_FALSE(ListHelper::ListRandom(empty).has_value());

  std::vector<int> list{10, 20, 30};
  for (int i = 0; i < 50; ++i) {
    int index = ListHelper::ListRandom(list, element);
    // Fatal checks, because the index is used on the list right after them.
    ASSERT_GE(index, 0);
    ASSERT_LT(index, 3);
    EXPECT_EQ(element, list[static_cast<size_t>(index)]);
    // This is a separate draw that need not match the element above, so only membership can be
    // checked.
    auto picked = ListHelper::ListRandom(list);
    ASSERT_TRUE(picked.has_value());
    EXPECT_NE(std::find(list.begin(), list.end(), *picked), list.end());
  }
}

TEST(ListHelperTest, ListToStringJoinsWithoutATrailingSeparator) {
  EXPECT_EQ(ListHelper::ListToString(std::vector<int>{1, 2, 3}, '|'), "1|2|3");
  // Whole floats print without a decimal part, so 2.0f becomes 2.
  EXPECT_EQ(ListHelper::ListToString(std::vector<float>{0.5f, 2.0f}, ','), "0.5,2");
  EXPECT_EQ(ListHelper::ListToString(std::vector<int>{}, '|'), "");
}

// The copy has its own length, so adding to it leaves the source alone, but both hold the same
// pointers.
TEST(ListHelperTest, DeepCopyListCopiesTheListNotTheElements) {
  auto shared = std::make_shared<int>(5);
  std::vector<std::shared_ptr<int>> source{shared};
  auto copy = ListHelper::DeepCopyList(source);
  copy.push_back(nullptr);
  EXPECT_EQ(source.size(), 1u);
  EXPECT_EQ(copy.front(), shared);
  // A null list pointer gives an empty list. The cast is needed because a bare nullptr does not
  // tell the compiler the element type.
  EXPECT_TRUE(ListHelper::DeepCopyList(static_cast<const std::vector<int>*>(nullptr)).empty());
}

}  // namespace
}  // namespace siege
