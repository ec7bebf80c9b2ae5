/*
 * Checks when a resize leads to a refit and which appliers take part. Two SafeArea children log
 * their names when applied, so the log shows both the count and the order.
 */
#include "Core/Services/Widgets/ResizeAdjuster.h"

#include "View/UI/SafeArea.h"

#include "Base/ServiceLocator.h"
#include "Base/ServiceLocatorTestScope.h"

#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/RectTransform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ResizeAdjusterTest, ReappliesItsSafeAreasInOrderOnlyAfterAResize) {
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services;
  auto* root = engine::SceneObject::Create<engine::RectTransform>("Canvas");
  root->AddComponent<engine::Canvas>();
  auto* frame = engine::SceneObject::Create<engine::RectTransform>("Frame", root);
  auto* adjuster = frame->AddComponent<hv::ResizeAdjuster>();
  std::vector<std::string> applied;
  for (const char* name : {"A", "B"}) {
    auto* child = engine::SceneObject::Create<engine::RectTransform>(name, frame);
    child->AddComponent<hv::SafeArea>()->SetOnAfterApplied([&applied, name] { applied.emplace_back(name); });
  }
  // Lets the start-up work pass, including the refit that creation itself may ask for.
  engine::testing::RunFrames(2);
  applied.clear();  // their own first-frame applies

  // A frame without a resize must leave the log empty.
  engine::testing::RunFrames(1);
  EXPECT_TRUE(applied.empty());
  engine::RectTransform::Of(frame)->SetSizeDelta({300, 200});
  engine::testing::RunFrames(1);
  EXPECT_EQ(applied, (std::vector<std::string>{"A", "B"}));
  // The flag is used up by one refit, so the log stays at two entries.
  engine::testing::RunFrames(1);
  EXPECT_EQ(applied.size(), 2u);

  // An explicit list replaces the children.
  auto* only = frame->children()[1]->GetComponent<hv::SafeArea>();
  // Index 1 is child B; A must stay silent although it is still below the frame.
  adjuster->SetSafeAreaArray({only});
  applied.clear();
  engine::RectTransform::Of(frame)->SetSizeDelta({310, 200});
  engine::testing::RunFrames(1);
  EXPECT_EQ(applied, (std::vector<std::string>{"B"}));
}

}  // namespace
