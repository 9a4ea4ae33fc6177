// The browser build parses and prints floats without std::from_chars/to_chars;
// its path must give the standard library's answers, which the desktop has.
#include "engine/core/FloatText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace {

using engine::FloatText;

// The reference answer: to_chars without a format or precision gives the shortest text that reads
// back to the same float.
std::string StandardFormat(float value) {
  char buffer[64];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  EXPECT_EQ(error, std::errc());
  return std::string(buffer, end);
}

TEST(FloatTextTest, BrowserFormatMatchesToCharsOnAwkwardValues) {
  // Covers negative zero, denormals such as 1e-45, values near the largest float, and magnitudes
  // where the shortest text may change between plain and exponent form.
  const float values[] = {0.1f,    1.0f,        100.0f,   1e6f,   1234567.0f, 1e7f,   123456789.0f,
                          0.0001f, 0.00001f,    1.5e-10f, -2.75f, 3.4e38f,    1e-45f, 1.17549435e-38f,
                          0.3f,    16777216.0f, 0.5f,     12.5f,  -0.0f,      1e21f,  9.999999e-5f};
  for (float value : values) {
    EXPECT_EQ(FloatText::FormatBySnprintf(value), StandardFormat(value)) << "value " << value;
  }
}

TEST(FloatTextTest, BrowserFormatMatchesToCharsOnRandomFloats) {
  // A fixed seed gives the same sequence on every run, so a failure can be repeated.
  std::mt19937 bits(7);
  int checked = 0;
  while (checked < 20000) {
    uint32_t raw = bits();
    float value = 0.0f;
    // Reinterpreting random bits spreads the values over all exponents and reaches denormals.
    std::memcpy(&value, &raw, sizeof value);
    // Infinities and NaNs are skipped before counting, so 20000 finite values are really compared.
    if (!std::isfinite(value)) continue;
    ++checked;
    ASSERT_EQ(FloatText::FormatBySnprintf(value), StandardFormat(value)) << "bits " << raw;
  }
}

TEST(FloatTextTest, BrowserParseAcceptsAndRefusesLikeFromChars) {
  const char* texts[] = {"1",    "-1",    "0.5",   ".5",  "5.",  "1e3",      "1E-3", "-0", "3.4028235e38",
                         " 1",   "+1",    "0x1",   "1x",  "",    "-",        "e5",   "1e", "1.2.3",
                         "1e39", "1e-45", "1e-50", "inf", "nan", "Infinity", "1,5",  "--1"};
  for (const char* text : texts) {
    float standard = -7.0f;
    auto [end, error] = std::from_chars(text, text + std::strlen(text), standard);
    // from_chars succeeds on a valid prefix, so the end has to be checked as well: for "1x" it
    // reads 1 and stops at the x, which counts as refused.
    const bool standardOk = error == std::errc() && end == text + std::strlen(text);
    float browser = -7.0f;
    const bool browserOk = FloatText::ParseByStrtof(text, browser);
    EXPECT_EQ(browserOk, standardOk) << "text \"" << text << "\"";
    // NaN never equals itself, so for "nan" only the acceptance is compared.
    if (standardOk && browserOk && !std::isnan(standard)) {
      EXPECT_EQ(browser, standard) << "text \"" << text << "\"";
    }
    if (!browserOk) {
      EXPECT_EQ(browser, -7.0f) << "a refused text must leave the value alone: \"" << text << "\"";
    }
  }
}

TEST(FloatTextTest, FormatReadsBackToTheSameFloat) {
  for (float value : {0.1f, 1.0f / 3.0f, 2.0e-30f, 6.02e23f}) {
    float back = 0.0f;
    ASSERT_TRUE(FloatText::Parse(FloatText::Format(value), back));
    EXPECT_EQ(back, value);
  }
}

}  // namespace
