/*
 * Tests which addresses may be opened and how the opening program is started. The fixture swaps
 * the launcher for one that records its arguments, so no browser starts and a refused address
 * shows as an empty list. The last two tests call SpawnDetached directly and go past that launcher
 * to start real processes.
 */
#include "engine/platform/OpenUrl.h"

#include "support/GameTest.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace siege::test {
namespace {

using engine::OpenUrl;

class OpenUrlTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    // The launcher captures this, so launcherResult is read at each launch and a test can change
    // it after SetUp.
    OpenUrl::SetLauncher([this](const std::vector<std::string>& arguments) {
      launches.push_back(arguments);
      return launcherResult;
    });
  }
  void TearDown() override {
    // The launcher points into this fixture and must not outlive it, so it is replaced before the
    // base class cleans up.
    OpenUrl::SetLauncher({});
    GameTest::TearDown();
  }

  std::vector<std::vector<std::string>> launches;
  bool launcherResult = true;
};

TEST_F(OpenUrlTest, WebAddressesGoToXdgOpenAsOneArgument) {
  const std::string urls[] = {
      "https://play.example.com/store/apps/details?id=com.example.siegeline",
      "http://example.com/privacy-policy.html#section-2",
      "HTTPS://EXAMPLE.COM/",
      "https://example.com/a%20b?x=1&y='2'(3);$",
  };
  for (const std::string& url : urls) {
    // Each address is judged alone; without this the size check would fail from the second one on.
    launches.clear();
    EXPECT_TRUE(OpenUrl::Open(url)) << url;
    ASSERT_EQ(launches.size(), 1u) << url;
    // The address stays one element exactly as given, so characters such as & or $ reach xdg-open
    // unchanged.
    EXPECT_EQ(launches[0], (std::vector<std::string>{"xdg-open", url}));
  }
}

TEST_F(OpenUrlTest, OtherSchemesAndUnsafeCharactersAreRefusedWithAWarning) {
  // Beside other schemes the list holds near misses: a missing slash, an empty host, a leading
  // space, raw non-ASCII bytes and an overlong address. The length 25 is 20 + 1 + 4, which keeps
  // the zero byte and the tail in the string.
  const std::string urls[] = {
      "",
      "file:///etc/passwd",
      "market://details?id=com.example.siegeline",
      "javascript:alert(1)",
      "ftp://example.com/",
      "-https://example.com",
      "https:/example.com",
      "https://",
      "https:///path",
      "httpsx://example.com",
      " https://example.com",
      "https://example.com/a b",
      "https://example.com/\nsecond-line",
      "https://example.com/`id`",
      "https://example.com/\"quoted\"",
      "https://ex\xC3\xA4mple.com/",
      std::string("https://example.com/\0tail", 25),
      "https://example.com/" + std::string(5000, 'a'),
  };
  for (const std::string& url : urls) {
    engine::LogCapture capture;
    EXPECT_FALSE(OpenUrl::Open(url)) << url;
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1u) << url;
  }
  EXPECT_TRUE(launches.empty());
}

TEST_F(OpenUrlTest, RefusalLogDoesNotRepeatTheAddress) {
  engine::LogCapture capture;
  EXPECT_FALSE(OpenUrl::Open("file:///home/player/secret-token-123"));
  ASSERT_EQ(capture.Records().size(), 1u);
  EXPECT_EQ(capture.Records()[0].Text.find("secret-token-123"), std::string::npos);
  // The log still names the scheme, so the reason for the refusal can be seen.
  EXPECT_TRUE(capture.Contains("file"));
}

TEST_F(OpenUrlTest, LauncherFailureIsReported) {
  launcherResult = false;
  EXPECT_FALSE(OpenUrl::Open("https://example.com/"));
  EXPECT_EQ(launches.size(), 1u);
}

TEST_F(OpenUrlTest, SpawningAMissingProgramFailsWithAWarning) {
  engine::LogCapture capture;
  // A program that cannot be started must be reported to the caller, not only noticed in the
  // child.
  EXPECT_FALSE(OpenUrl::SpawnDetached({"siegeline-no-such-program-anywhere", "https://example.com/"}));
  EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1u);
  // An empty list names no program to run.
  EXPECT_FALSE(OpenUrl::SpawnDetached({}));
}

TEST_F(OpenUrlTest, SpawnedProgramRunsWithoutBlockingTheCaller) {
  const std::string marker = dataDir + "/spawned";
  // touch gets the path as its own argument: no shell sees it.
  ASSERT_TRUE(OpenUrl::SpawnDetached({"touch", marker}));
  // The caller does not wait for the program, so the marker may come later; the loop gives it up
  // to 500 * 10 ms, about 5 seconds, and stops as soon as the file is there.
  for (int i = 0; i < 500 && !std::filesystem::exists(marker); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(std::filesystem::exists(marker));
}

}  // namespace
}  // namespace siege::test
