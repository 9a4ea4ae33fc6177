/*
 * Judges a table of win rates and turns each broken rule into one readable line. The rules on
 * single levels run over every row, while those on the shape of the curve need the whole campaign,
 * and all of them append to the same list. The curve rules and the summary share one averaging
 * helper over half-open row ranges. Rows are taken in the order given, which must be campaign
 * order for the opening, the last third and the rolling windows to mean anything. Nothing is
 * stored between calls.
 */
#include "src/shell/CampaignRules.h"

#include <fmt/format.h>

#include <algorithm>

namespace siege {
namespace {

double Percent(double share) { return share * 100.0; }

}  // namespace

// `to` is cut to the table's size, and an empty range gives 0 instead of dividing by zero.
double CampaignRules::MeanWeakWins(const std::vector<LevelCheckRow>& rows, size_t from, size_t to) {
  to = std::min(to, rows.size());
  if (from >= to) return 0.0;
  double sum = 0.0;
  for (size_t i = from; i < to; ++i) sum += rows[i].WeakWinRate;
  return sum / static_cast<double>(to - from);
}

std::vector<double> CampaignRules::RollingWeakWins(const std::vector<LevelCheckRow>& rows) {
  const auto window = static_cast<size_t>(SmoothWindow);
  // An empty table also ends here and yields the single mean 0.
  if (rows.size() <= window) return {MeanWeakWins(rows, 0, rows.size())};
  std::vector<double> means;
  // With 12 rows and a window of 10 the starts are 0, 1 and 2, giving three means, the last over
  // rows 2 to 11.
  for (size_t start = 0; start + window <= rows.size(); ++start)
    means.push_back(MeanWeakWins(rows, start, start + window));
  return means;
}

// The rules are independent, so one level can add several lines. Raw shares are compared and only
// the text is rounded: a rate of 0.896 breaks the 0.9 rule yet prints as 90%.
void CampaignRules::PerLevel(const LevelCheckRow& row, std::vector<std::string>& broken) {
  if (row.StrongWinRate < StrongWins) {
    broken.push_back(fmt::format("level {} is won by the strong bot in {:.0f}% of seeds, needs at least {:.0f}%",
                                 row.Level, Percent(row.StrongWinRate), Percent(StrongWins)));
  }
  if (row.LongestSeconds > LongestBattle) {
    broken.push_back(fmt::format("level {} lasts {:.0f} s with the strong bot, more than {:.0f} s", row.Level,
                                 row.LongestSeconds, LongestBattle));
  }
  if (row.Index <= FirstHourLevels) {
    // A missing rate is reported as not played, which keeps it apart from a real rate of 0.
    if (!row.FirstHourWinRate) {
      broken.push_back(fmt::format("level {} was not played by the bot that buys nothing", row.Level));
    } else if (*row.FirstHourWinRate < FirstHourWins) {
      broken.push_back(
          fmt::format("level {} is among the first {} and won by the bot that buys nothing in only "
                      "{:.0f}% of seeds, needs at least {:.0f}%",
                      row.Level, FirstHourLevels, Percent(*row.FirstHourWinRate), Percent(FirstHourWins)));
    }
  }
}

// Expects at least one row: an empty table has an opening mean of 0 and would count as a broken
// opening.
void CampaignRules::Curve(const std::vector<LevelCheckRow>& rows, std::vector<std::string>& broken) {
  const auto opening = std::min(rows.size(), static_cast<size_t>(OpeningLevels));
  const double openingWins = MeanWeakWins(rows, 0, opening);
  if (openingWins < OpeningWeakWins) {
    broken.push_back(fmt::format("the weak bot wins {:.0f}% of the first {} levels, needs at least {:.0f}%",
                                 Percent(openingWins), opening, Percent(OpeningWeakWins)));
  }
  // Whole division: 20 rows give a third of 6, so rows 14 to 19 are judged. Below 3 rows the third
  // is 0 and the rule is skipped.
  const size_t third = rows.size() / 3;
  const double lastWins = MeanWeakWins(rows, rows.size() - third, rows.size());
  if (third > 0 && lastWins > LastThirdWeakWins) {
    broken.push_back(fmt::format("the weak bot wins {:.0f}% of the last third of the levels, at most {:.0f}% allowed",
                                 Percent(lastWins), Percent(LastThirdWeakWins)));
  }
  const std::vector<double> rolling = RollingWeakWins(rows);
  // Each mean is held against the lowest one before it, not just its neighbour, so a slow climb in
  // small steps is caught too. For means 0.9, 0.6, 0.75 the last is reported: it exceeds 0.6 +
  // 0.1, though it is below the first.
  double lowest = rolling.empty() ? 0.0 : rolling.front();
  size_t lowestAt = 0;
  for (size_t i = 1; i < rolling.size(); ++i) {
    // A hair of tolerance: the means are sums of tenths that need not add up exactly.
    if (rolling[i] > lowest + SmoothRise + 1e-9) {
      // The window's last row exists here: a second mean is made only when the rows outnumber the
      // window, and each start leaves room for a full window.
      broken.push_back(fmt::format(
          "the weak bot's win rate does not fall smoothly: over levels {}-{} it is {:.0f}%, {:.0f} points above "
          "the {:.0f}% of levels {}-{}",
          rows[i].Index, rows[i + SmoothWindow - 1].Index, Percent(rolling[i]), Percent(rolling[i] - lowest),
          Percent(lowest), rows[lowestAt].Index, rows[lowestAt + SmoothWindow - 1].Index));
      // One line is enough, since later windows overlap this one and would mostly repeat the same
      // climb.
      break;
    }
    // Strictly lower, so on a tie the earliest window stays the one named in the message.
    if (rolling[i] < lowest) {
      lowest = rolling[i];
      lowestAt = i;
    }
  }
}

std::vector<std::string> CampaignRules::Broken(const std::vector<LevelCheckRow>& rows, bool wholeCampaign) {
  std::vector<std::string> broken;
  for (const LevelCheckRow& row : rows) PerLevel(row, broken);
  if (wholeCampaign && !rows.empty()) Curve(rows, broken);
  return broken;
}

std::string CampaignRules::Summary(const std::vector<LevelCheckRow>& rows) {
  if (rows.empty()) return "no levels";
  // At least one row, so a table of one or two levels still has a first part. Ten rows split into
  // 0-2, 3-6 and 7-9; a single row fills only the first part, and the other two print as 0%.
  const size_t third = std::max<size_t>(rows.size() / 3, 1);
  const size_t middleEnd = rows.size() > third ? rows.size() - third : rows.size();
  auto strong = [&](size_t from, size_t to) {
    double sum = 0.0;
    for (size_t i = from; i < to; ++i) sum += rows[i].StrongWinRate;
    return to > from ? sum / static_cast<double>(to - from) : 0.0;
  };
  double longest = 0.0;
  for (const LevelCheckRow& row : rows) longest = std::max(longest, row.LongestSeconds);
  return fmt::format(
      "strong bot {:.0f} / {:.0f} / {:.0f}%, weak bot {:.0f} / {:.0f} / {:.0f}% in the first, middle and last third; "
      "longest strong battle {:.0f} s",
      Percent(strong(0, third)), Percent(strong(third, middleEnd)), Percent(strong(middleEnd, rows.size())),
      Percent(MeanWeakWins(rows, 0, third)), Percent(MeanWeakWins(rows, third, middleEnd)),
      Percent(MeanWeakWins(rows, middleEnd, rows.size())), longest);
}

}  // namespace siege
