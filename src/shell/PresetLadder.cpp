/*
 * Turns a table of wins between entrants into ratings, an error for each rating and a list of
 * complaints. The constructor does the fitting: Fit finds the strengths and stores them as
 * ratings, then Errors reads those ratings back to build its matrix, so the two must run in that
 * order. BrokenRules, Table and Name only read the stored results. An index means the same entrant
 * in wins, ratings and errors, and presets splits the range: opponent presets below it, the player
 * bot's setting from it on.
 */
#include "src/shell/PresetLadder.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace siege {
namespace {

// Turns a natural logarithm of a strength into points: three times the strength is about 191
// points. Errors divides by it to get back to strengths.
constexpr double EloScale = 400.0 / 2.302585092994046;  // 400 / ln 10
constexpr int MaxIterations = 10000;
// Compared with the largest change of a log-strength in one pass, so it bounds the relative change
// and suits weak and strong presets alike.
constexpr double Converged = 1e-10;
// Keeps a preset that never won (or never lost) at a finite strength while the fit runs.
constexpr double Prior = 1e-3;

}  // namespace

// Members are initialised in declaration order, and wins is declared before presets, so
// wins.size() is already the size of the moved table. A count above that size is cut down to it.
PresetLadder::PresetLadder(std::vector<std::vector<double>> table, size_t presetCount)
    : wins(std::move(table)), presets(presetCount == 0 ? wins.size() : std::min(presetCount, wins.size())) {
  Fit();
  Errors();
}

// Hunter's minorise-maximise iteration for the strengths p, then ratings from log p.
void PresetLadder::Fit() {
  const size_t n = wins.size();
  std::vector<double> strength(n, 1.0);
  for (int iteration = 0; iteration < MaxIterations; ++iteration) {
    double change = 0.0;
    std::vector<double> next(n, 1.0);
    for (size_t i = 0; i < n; ++i) {
      double won = Prior;
      double denominator = 0.0;
      for (size_t j = 0; j < n; ++j) {
        if (j == i) continue;
        const double games = wins[i][j] + wins[j][i];
        won += wins[i][j];
        if (games > 0.0) denominator += games / (strength[i] + strength[j]);
      }
      // The update is wins divided by the sum of games over summed strengths. Without games the
      // denominator is 0 and the division has to be skipped.
      next[i] = denominator > 0.0 ? won / denominator : strength[i];
    }
    // The fit determines strengths only up to a common factor, so each pass rescales preset 0 to
    // 1, which makes its rating 0. With 30 wins to 10, the first pass gives about 1.5 and 0.5,
    // rescaled to 3 and 1, or 191 points.
    const double anchor = next[0];
    for (size_t i = 0; i < n; ++i) {
      next[i] /= anchor;
      change = std::max(change, std::abs(std::log(next[i] / strength[i])));
    }
    strength = next;
    if (change < Converged) break;
  }
  ratings.assign(n, 0.0);
  for (size_t i = 0; i < n; ++i) ratings[i] = EloScale * std::log(strength[i]);
}

// The inverse of the Fisher information of the log-strengths, with preset 0 held fixed.
void PresetLadder::Errors() {
  const size_t n = wins.size();
  errors.assign(n, 0.0);
  if (n < 2) return;
  // Row and column k stand for entrant k + 1. Ratings are known only relative to each other, so
  // with preset 0 left in, the matrix would have no inverse.
  const size_t m = n - 1;
  std::vector<std::vector<double>> information(m, std::vector<double>(2 * m, 0.0));
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = 0; j < n; ++j) {
      if (i == j) continue;
      const double games = wins[i][j] + wins[j][i];
      const double pi = std::exp(ratings[i] / EloScale);
      const double pj = std::exp(ratings[j] / EloScale);
      // Equals games * q * (1 - q), where q is the expected share of wins. Forty games at q = 0.75
      // give 7.5, hence an error of 173.7 / sqrt(7.5), about 63 points.
      const double term = games * pi * pj / ((pi + pj) * (pi + pj));
      if (i > 0) information[i - 1][i - 1] += term;
      if (i > 0 && j > 0) information[i - 1][j - 1] -= term;
    }
  }
  for (size_t i = 0; i < m; ++i) information[i][m + i] = 1.0;
  // Gauss–Jordan elimination with partial pivoting on [I | 1].
  for (size_t column = 0; column < m; ++column) {
    size_t pivot = column;
    for (size_t row = column + 1; row < m; ++row) {
      if (std::abs(information[row][column]) > std::abs(information[pivot][column])) pivot = row;
    }
    // No usable pivot means the games do not tie the entrants together, for example when one group
    // never met the other. No rating but preset 0's can then be given an error.
    if (std::abs(information[pivot][column]) < 1e-12) {
      for (size_t i = 1; i < n; ++i) errors[i] = std::numeric_limits<double>::infinity();
      return;
    }
    std::swap(information[column], information[pivot]);
    // Copied first, because the loop below overwrites the diagonal element it divides by.
    const double scale = information[column][column];
    for (double& value : information[column]) value /= scale;
    for (size_t row = 0; row < m; ++row) {
      if (row == column || information[row][column] == 0.0) continue;
      const double factor = information[row][column];
      for (size_t k = 0; k < 2 * m; ++k) information[row][k] -= factor * information[column][k];
    }
  }
  for (size_t i = 0; i < m; ++i) {
    const double variance = information[i][m + i];
    errors[i + 1] = variance > 0.0 ? EloScale * std::sqrt(variance) : std::numeric_limits<double>::infinity();
  }
  // A rating that never won or never lost rests on the prior alone: it is not measured.
  for (size_t i = 0; i < n; ++i) {
    double won = 0.0;
    double lost = 0.0;
    for (size_t j = 0; j < n; ++j) {
      if (j == i) continue;
      won += wins[i][j];
      lost += wins[j][i];
    }
    if (won <= 0.0 || lost <= 0.0) errors[i] = std::numeric_limits<double>::infinity();
  }
}

std::vector<std::string> PresetLadder::BrokenRules() const {
  std::vector<std::string> broken;
  for (size_t i = 0; i < ratings.size(); ++i) {
    // Written as a negated comparison so that a NaN is reported along with errors that are too
    // large or infinite.
    if (!(errors[i] <= MaxStandardError)) {
      broken.push_back(
          fmt::format("{0}'s rating has a standard error of {1:.0f} points, more than "
                      "{2:.0f}: play more seeds",
                      Name(i), errors[i], MaxStandardError));
    }
  }
  const double best = presets > 0 ? *std::max_element(ratings.begin(), ratings.begin() + presets) : 0.0;
  for (size_t i = presets; i < ratings.size(); ++i) {
    // With a best preset at 300 and an error of 20, a bot setting rated 285 passes and one rated
    // 275 is reported.
    if (ratings[i] < best - errors[i]) {
      broken.push_back(
          fmt::format("{0} is rated {1:.0f}, below the best opponent preset ({2:.0f}) by more than "
                      "its standard error",
                      Name(i), ratings[i], best));
    }
  }
  for (size_t i = 1; i < presets; ++i) {
    // The unrounded difference counts: a step of 99.6 is reported although the message prints it
    // as 100.
    if (ratings[i] - ratings[i - 1] < StepPoints) {
      broken.push_back(
          fmt::format("opponent preset {0} is rated {1:.0f}, {2:.0f} points above preset {3} ({4:.0f}); "
                      "each preset must stand {5:.0f} above the one below",
                      i, ratings[i], ratings[i] - ratings[i - 1], i - 1, ratings[i - 1], StepPoints));
    }
  }
  return broken;
}

std::string PresetLadder::Table() const {
  std::string text = "| preset | rating | standard error | above the preset below |\n|---|---|---|---|\n";
  for (size_t i = 0; i < ratings.size(); ++i) {
    const std::string step = i == 0 || i >= presets ? "" : fmt::format("{:+.0f}", ratings[i] - ratings[i - 1]);
    const std::string label = i < presets ? std::to_string(i) : "player bot";
    text += fmt::format("| {} | {:.0f} | {:.0f} | {} |\n", label, ratings[i], errors[i], step);
  }
  return text;
}

std::string PresetLadder::Name(size_t entrant) const {
  return entrant < presets ? fmt::format("opponent preset {}", entrant) : "the player bot's strong setting";
}

}  // namespace siege
