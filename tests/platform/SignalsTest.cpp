/*
 * Raises real signals in the test process and checks that the first becomes a quit request and a
 * second one kills. Handlers and the request flag are process-wide, so each test installs them and
 * TearDown undoes both.
 */
#include "engine/platform/Signals.h"

#include <gtest/gtest.h>

#include <csignal>

namespace siege::test {
namespace {

using engine::Signals;

// Installs for one test and always puts the previous handlers back.
class SignalsTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(Signals::Install()); }
  void TearDown() override {
    Signals::Restore();
    Signals::ClearQuitRequest();
  }
};

// A null new action makes sigaction report the current handler without changing it.
void (*CurrentHandler(int signal))(int) {
  struct sigaction current {};
  sigaction(signal, nullptr, &current);
  return current.sa_handler;
}

TEST_F(SignalsTest, TerminateAndInterruptBecomeAQuitRequest) {
  for (int signal : {SIGTERM, SIGINT}) {
    // Without this, SIGINT would arrive while the SIGTERM request is pending and end the test run.
    Signals::ClearQuitRequest();
    EXPECT_FALSE(Signals::QuitRequested());
    std::raise(signal);
    EXPECT_TRUE(Signals::QuitRequested()) << signal;
    EXPECT_EQ(Signals::LastSignal(), signal);
  }
}

TEST_F(SignalsTest, InstallTwiceKeepsTheFirstAndRestorePutsBackThePrevious) {
  EXPECT_FALSE(Signals::Install());
  Signals::Restore();
  EXPECT_FALSE(Signals::Installed());
  EXPECT_EQ(CurrentHandler(SIGTERM), SIG_DFL);
  EXPECT_EQ(CurrentHandler(SIGINT), SIG_DFL);
  EXPECT_TRUE(Signals::Install());
  EXPECT_NE(CurrentHandler(SIGTERM), SIG_DFL);
}

TEST_F(SignalsTest, SecondSignalWhileAQuitIsPendingEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The exit with 0 is reached only if the second signal did not kill, and then the expectation
  // fails.
  EXPECT_EXIT(
      {
        std::raise(SIGTERM);
        std::raise(SIGTERM);
        std::_Exit(0);
      },
      ::testing::KilledBySignal(SIGTERM), "");
}

}  // namespace
}  // namespace siege::test
