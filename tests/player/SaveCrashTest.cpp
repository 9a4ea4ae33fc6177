#include "src/config/StringHelper.h"
#include "tests/player/PlayerTestSupport.h"
#include "tests/support/TestContext.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

namespace siege::test {
namespace {

class SaveCrashTest : public PlayerTest {};

// Each state is a counter and a payload made from it, so a torn or mixed file cannot pass as complete.
bool IsCompleteState(const SaveJson& object, int& counter) {
  if (object.empty()) {
    counter = -1;
    return true;
  }
  if (!object.contains("1") || !object.contains("2")) return false;
  counter = object.at("1").get<int>();
  return object.at("2").get<std::string>() == std::string(static_cast<size_t>(2000 + counter % 97), 'a' + counter % 26);
}

TEST_F(SaveCrashTest, KillingTheProcessWhileSavingAlwaysLeavesALoadableCompleteState) {
  DataSaveHelper::LoadData();
  std::mt19937 random(7);
  int lastSeen = -1;
  constexpr int Rounds = 25;
  for (int round = 0; round < Rounds; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      DataSaveHelper::LoadData();
      int counter = DataSaveHelper::GetInt("1", 0);
      while (true) {
        ++counter;
        DataSaveHelper::SetInt("1", counter);
        DataSaveHelper::SetString("2", std::string(static_cast<size_t>(2000 + counter % 97), 'a' + counter % 26));
        DataSaveHelper::SaveData();
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500 + random() % 20000));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);

    // What the next start sees: the save, or the backup when the save is unreadable.
    siege::test::FreshContext();
    Install();
    DataSaveHelper::LoadData();
    ASSERT_NE(DataSaveHelper::LastLoadSource(), DataSaveHelper::LoadSource::FreshAfterDamage) << "round " << round;
    int counter = 0;
    ASSERT_TRUE(IsCompleteState(DataSaveHelper::Object(), counter)) << "round " << round;
    EXPECT_GE(counter, lastSeen) << "round " << round;
    lastSeen = counter;
  }
  EXPECT_GT(lastSeen, 0);
}

}  // namespace
}  // namespace siege::test
