/*
 * Runs the motion service against content files and checks its side effects along with its
 * results: how often the list is requested and which lines are logged. Each test uses one service
 * instance from start to end, so the request and log counts add up across its steps and the order
 * of the steps matters.
 */
#include "Core/Players/Motion/MotionResourceService.h"

#include "Core/Players/Emote/AnimationContentTestSupport.h"

#include "engine/Core/Exception.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hv {
namespace {

constexpr const char* kList = "/animation/motion/motion.json";

class MotionResourceServiceTest : public testing::AnimationContentFixture {
 protected:
  MotionResourceService* motions_ = ServiceLocator::Get<MotionResourceService>();
};

TEST_F(MotionResourceServiceTest, AMotionIdGivesItsOverrideControllerAndFailuresGiveNoneWithALog) {
  // One motion whose controller the catalog does not have.
  WriteContent("animation/motion/motion.json",
               R"({"motions":[{"id":"sword","aas_aoc":"Motion/Sword/Controller"},)"
               R"({"id":"broken","aas_aoc":"Motion/Missing/Controller"}]})");
  devserver::testing::CapturedLog logs("MotionResourceService");

  // Both reads are created before either is awaited; together with the third one below they may
  // cost only one request.
  auto first = motions_->DownloadMotionIdListAsync();
  auto second = motions_->DownloadMotionIdListAsync();
  EXPECT_EQ(*Await(std::move(first)), (std::vector<std::string>{"sword", "broken"}));
  // Compares the shared pointers, not the contents: both calls must hand out the same cached list
  // object.
  EXPECT_EQ(Await(std::move(second)), Await(motions_->DownloadMotionIdListAsync()));
  EXPECT_EQ(RequestsOf(kList), 1);

  std::shared_ptr<engine::AnimatorOverrideController> sword =
      Await(motions_->DownloadAnimatorOverrideControllerAsync("sword"));
  ASSERT_TRUE(sword);
  EXPECT_EQ(sword->ClipFor(*sword->FindState("Attack"))->name(), "SwordAttack");
  EXPECT_EQ(sword->ClipFor(*sword->FindState("Sit"))->name(), "Sit");
  EXPECT_EQ(motions_->GetMotionMasterData("sword")->aas_aoc, "Motion/Sword/Controller");
  EXPECT_TRUE(logs.Lines().empty());

  EXPECT_FALSE(Await(motions_->DownloadAnimatorOverrideControllerAsync("ghost")));
  EXPECT_FALSE(Await(motions_->DownloadAnimatorOverrideControllerAsync("broken")));
  std::vector<std::string> lines = logs.Lines();
  // One line for each failure, in call order: the unknown id first, then the listed motion whose
  // controller does not load.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("MotionResourceService: Motion(ghost) is not found."), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("MotionResourceService: Failed to load AnimatorOverrideController(broken). "),
            std::string::npos)
      << lines[1];
  EXPECT_NE(lines[1].find("Motion/Missing/Controller"), std::string::npos) << "the error's text: " << lines[1];

  // Production builds stay quiet.
  ServiceLocator::Get<DomainService>()->Initialize(AppEnvironment::Production);
  EXPECT_FALSE(Await(motions_->DownloadAnimatorOverrideControllerAsync("ghost")));
  EXPECT_FALSE(Await(motions_->DownloadAnimatorOverrideControllerAsync("broken")));
  // Still the two lines from before the switch to production, so neither of the last two failures
  // logged anything.
  EXPECT_EQ(logs.Lines().size(), 2u);
}

TEST_F(MotionResourceServiceTest, WithoutAListTheControllerRequestFailsAndTheNextCallReadsAgain) {
  std::filesystem::remove(ContentDir() / "animation/motion/motion.json");
  EXPECT_FALSE(Await(motions_->DownloadMotionIdListAsync()));
  std::exception_ptr error = FailureOf(motions_->DownloadAnimatorOverrideControllerAsync("sword"));
  EXPECT_THROW(std::rethrow_exception(error), engine::InvalidOperationException);
  // The first read gave none and cached nothing, so the controller request had to ask again before
  // it failed.
  EXPECT_EQ(RequestsOf(kList), 2);

  GenerateSampleContent();
  // The same service instance recovers once the content is back, with a third request that finds
  // the list.
  EXPECT_TRUE(Await(motions_->DownloadAnimatorOverrideControllerAsync("chair-sit")));
  EXPECT_EQ(RequestsOf(kList), 3);
}

}  // namespace
}  // namespace hv
