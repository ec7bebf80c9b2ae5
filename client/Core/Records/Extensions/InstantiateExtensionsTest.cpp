#include "Core/Records/Extensions/InstantiateExtensions.h"

#include "Base/ServiceLocatorTestScope.h"

#include "engine/Core/FrameLoop.h"
#include "engine/Core/Testing.h"
#include "engine/Scene/SceneManager.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using hv::InstantiateExtensions;

struct Marker : engine::Component {
  HV_CLONEABLE(Marker)
  int value = 0;
};

class InstantiateExtensionsTest : public ::testing::Test {
 protected:
  void SetUp() override { original_ = engine::SceneObject::Create("Original"); }
  void TearDown() override {
    // Each ticket is given up a frame after its copy: let those releases end before the loop.
    engine::testing::RunUntil([] { return InstantiateExtensions::PendingTickets().empty(); }, 100);
  }

  // Records the frame in which each task completed, in completion order.
  void Track(const engine::Task<engine::SceneObject*>& task, int id) {
    task.OnCompleted([this, id] { done_.push_back({id, engine::Time::frameCount()}); });
  }

  engine::testing::TestLoop loop_;
  hv::testing::ServiceLocatorTestScope services_;  // its own ticket queue
  engine::SceneObject* original_ = nullptr;
  std::vector<std::pair<int, int64_t>> done_;
};

TEST_F(InstantiateExtensionsTest, BurstIsCopiedInCallOrderOnePerFrame) {
  int64_t start = engine::Time::frameCount();
  std::vector<engine::Task<engine::SceneObject*>> tasks;
  for (int i = 0; i < 3; ++i) {
    tasks.push_back(InstantiateExtensions::InstantiateAsync(original_));
    Track(tasks.back(), i);
  }
  auto tickets = InstantiateExtensions::PendingTickets();
  EXPECT_EQ(std::set<std::string>(tickets.begin(), tickets.end()).size(), 3u);
  EXPECT_TRUE(done_.empty());  // never inside the call

  engine::testing::RunFrames(1);
  ASSERT_EQ(done_.size(), 1u);
  EXPECT_EQ(done_[0].second, start + 1);  // empty queue: the next frame
  ASSERT_TRUE(engine::testing::RunUntil([&] { return done_.size() == 3; }, 20));

  EXPECT_EQ(done_[0].first, 0);
  EXPECT_EQ(done_[1].first, 1);
  EXPECT_EQ(done_[2].first, 2);
  EXPECT_LT(done_[0].second, done_[1].second);
  EXPECT_LT(done_[1].second, done_[2].second);
  for (auto& t : tasks) EXPECT_EQ(t.Result()->name(), "Original");
}

TEST_F(InstantiateExtensionsTest, CallAfterACopyWaitsWhileThatTicketIsListed) {
  auto first = InstantiateExtensions::InstantiateAsync(original_);
  Track(first, 0);
  engine::testing::RunFrames(1);
  ASSERT_EQ(InstantiateExtensions::PendingTickets().size(), 1u);  // released one frame after the copy
  auto second = InstantiateExtensions::InstantiateAsync(original_);
  Track(second, 1);
  ASSERT_TRUE(engine::testing::RunUntil([&] { return second.IsCompleted(); }, 10));
  EXPECT_GT(done_[1].second, done_[0].second);
}

TEST_F(InstantiateExtensionsTest, FailedCopyStillGivesUpItsTicket) {
  auto* doomed = engine::SceneObject::Create("Doomed");
  auto failing = InstantiateExtensions::InstantiateAsync(doomed);
  auto later = InstantiateExtensions::InstantiateAsync(original_);
  engine::DestroyNow(doomed);

  ASSERT_TRUE(engine::testing::RunUntil([&] { return later.IsCompleted(); }, 10));
  EXPECT_TRUE(failing.IsFaulted());
  EXPECT_THROW(failing.Result(), engine::ArgumentNullException);
  EXPECT_FALSE(later.IsFaulted());
}

TEST_F(InstantiateExtensionsTest, PlacesCopiesUnderTheParentAsAskedAndReturnsTheRequestedType) {
  auto* marker = original_->AddComponent<Marker>();
  marker->value = 7;
  original_->transform().SetLocalPosition({1, 0, 0});
  auto* parent = engine::SceneObject::Create("Parent");
  parent->transform().SetLocalPosition({10, 0, 0});

  auto local = InstantiateExtensions::InstantiateAsync(marker, &parent->transform());
  auto world = InstantiateExtensions::InstantiateAsync(marker, &parent->transform(), true);
  auto posed = InstantiateExtensions::InstantiateAsync(marker, engine::Vector3{0, 5, 0}, engine::Quaternion::Identity(),
                                                       &parent->transform());
  ASSERT_TRUE(engine::testing::RunUntil([&] { return posed.IsCompleted(); }, 20));

  Marker* localCopy = local.Result();
  ASSERT_NE(localCopy, nullptr);
  EXPECT_NE(localCopy, marker);
  EXPECT_EQ(localCopy->value, 7);
  EXPECT_EQ(localCopy->transform().parent(), &parent->transform());
  EXPECT_EQ(localCopy->transform().position(), (engine::Vector3{11, 0, 0}));
  EXPECT_EQ(world.Result()->transform().parent(), &parent->transform());
  EXPECT_EQ(world.Result()->transform().position(), (engine::Vector3{1, 0, 0}));
  EXPECT_EQ(posed.Result()->transform().position(), (engine::Vector3{0, 5, 0}));
}

}  // namespace
