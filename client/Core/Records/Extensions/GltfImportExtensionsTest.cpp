#include "Core/Records/Extensions/GltfImportExtensions.h"

#include <gtest/gtest.h>

namespace {

TEST(GltfImportExtensionsTest, GivesTheCreatedClipsAndFalseWhenThereAreNone) {
  std::vector<std::shared_ptr<engine::AnimationClip>> clips{std::make_shared<engine::AnimationClip>("stale", 1.f)};
  engine::GltfImport withoutAnimations;
  EXPECT_FALSE(hv::GltfImportExtensions::TryGetAnimationClips(&withoutAnimations, clips));
  EXPECT_TRUE(clips.empty());
  EXPECT_FALSE(hv::GltfImportExtensions::TryGetAnimationClips(nullptr, clips));

  engine::GltfImport animated;
  animated.animationClips = {std::make_shared<engine::AnimationClip>("Spin", 2.f, true),
                             std::make_shared<engine::AnimationClip>("Open", 0.5f)};
  ASSERT_TRUE(hv::GltfImportExtensions::TryGetAnimationClips(&animated, clips));
  EXPECT_EQ(clips, animated.animationClips);
}

}  // namespace
