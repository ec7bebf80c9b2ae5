/*
 * Runs the handler against test scenes and checks three outcomes: no maintenance, a completed move
 * to the title scene, and a failed task. Scene "A" is loaded before each test, and the scene log
 * shows whether anything was told to leave or enter.
 */
#include "Core/Services/Network/APIMaintenanceHandler.h"

#include "View/Scenes/SceneTestSupport.h"

#include <gtest/gtest.h>

namespace hvtest {
namespace {

using hv::APIMaintenanceHandler;

class APIMaintenanceHandlerTest : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    Replace("A");
    // Drops what loading "A" logged, so that the tests see only entries caused by the handler.
    SceneLog().clear();
  }
  // Kept out of SetUp because the failure test relies on the scene being absent.
  void AddTitle() { AddScene("Title", [] { Root()->AddComponent<LoggingScene>(); }); }
  static proto::SystemInfo Info(bool maintenance) {
    proto::SystemInfo info;
    info.set_ismaintenance(maintenance);
    return info;
  }
};

TEST_F(APIMaintenanceHandlerTest, WithoutMaintenanceAnswersFalseAtOnce) {
  auto task = APIMaintenanceHandler::TransitionToTitleIfNeededAsync(hv::DeferredAppService<hv::SceneService>{},
      Info(false));
  // No frame has run since the call, so the answer must have come without any wait.
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_FALSE(task.Result());
  EXPECT_TRUE(Loaded("A"));
  EXPECT_TRUE(SceneLog().empty());
}

TEST_F(APIMaintenanceHandlerTest, MaintenanceReplacesTheScenesWithTitleAfterFiveFrames) {
  AddTitle();
  auto task = APIMaintenanceHandler::TransitionToTitleIfNeededAsync(hv::DeferredAppService<hv::SceneService>{},
      Info(true));
  // One frame short of the handler's five, so the task must still be waiting and the scenes
  // untouched.
  engine::testing::RunFrames(4);
  EXPECT_FALSE(task.IsCompleted());
  EXPECT_TRUE(SceneLog().empty());  // nothing told to leave yet
  Finish(task);
  EXPECT_TRUE(task.Result());
  EXPECT_FALSE(Loaded("A"));
  EXPECT_TRUE(Loaded("Title"));
  EXPECT_EQ(SceneLog().back(), "enter:Title");  // true only once Title has entered
}

TEST_F(APIMaintenanceHandlerTest, MissingInformationAndFailedReplacementFailTheTask) {
  auto missing = APIMaintenanceHandler::TransitionToTitleIfNeededAsync(hv::DeferredAppService<hv::SceneService>{},
      std::nullopt);
  // The call itself does not throw; the task is already complete and raises the exception when its
  // result is read.
  ASSERT_TRUE(missing.IsCompleted());
  EXPECT_THROW(missing.Result(), engine::ArgumentNullException);

  auto failing = APIMaintenanceHandler::TransitionToTitleIfNeededAsync(hv::DeferredAppService<hv::SceneService>{},
      Info(true));
  Finish(failing);
  EXPECT_TRUE(failing.IsFaulted());  // this test has no Title scene
}

}  // namespace
}  // namespace hvtest
