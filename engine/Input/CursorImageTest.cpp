/*
 * Checks that the pointer picture lives and dies with a frame loop and that repeated identical
 * calls to Set are each counted.
 */
#include "engine/Input/CursorImage.h"

#include "engine/Core/Testing.h"
#include "engine/Render/Texture2D.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(CursorImageTest, EachLoopStartsWithThePlatformArrowAndKeepsWhatWasSet) {
  auto hand = std::make_shared<Texture2D>(4, 4);
  {
    testing::TestLoop loop;
    EXPECT_EQ(CursorImage::Texture(), nullptr);
    CursorImage::Set(hand, {1, 2});
    CursorImage::Set(hand, {1, 2});
    EXPECT_EQ(CursorImage::Texture(), hand);
    EXPECT_EQ(CursorImage::HotSpot(), Vector2(1, 2));
    EXPECT_EQ(CursorImage::Mode(), CursorMode::Auto);
    EXPECT_EQ(CursorImage::ChangeCount(), 2) << "the same picture again is told again";
  }
  // The first loop has been destroyed by now, so the picture and the count of 2 must not carry
  // over into this one.
  testing::TestLoop next;
  EXPECT_EQ(CursorImage::Texture(), nullptr);
  EXPECT_EQ(CursorImage::ChangeCount(), 0);
}

}  // namespace
}  // namespace engine
