/*
 * Checks the crop arithmetic and the cut itself with pictures whose colours encode their pixel
 * positions. Each layout case goes through both steps, corner first and then Trim, and the colours
 * at the icon's corners show which square was really cut.
 */
#include "Core/UI/Profile/ChangeProfileIconImageModel.h"

#include "engine/Core/Exception.h"
#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <vector>

namespace hv {
namespace {

// A picture whose pixels tell where they came from: red is x / 4, green is y / 4.
std::shared_ptr<engine::Texture2D> Coded(int w, int h) {
  auto texture = engine::Texture2D::Create(w, h);
  std::vector<engine::Color8> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Dividing by 4 keeps the 900-pixel picture within a byte, as 899 / 4 is 224; undivided
      // values would wrap past 255.
      pixels[static_cast<size_t>(y * w + x)] = {static_cast<uint8_t>(x / 4), static_cast<uint8_t>(y / 4), 0, 255};
    }
  }
  texture->SetPixels32(pixels);
  return texture;
}

class ChangeProfileIconImageModelTest : public ::testing::Test {
 protected:
  // The picture's frame as the crop dialog lays it out: pivot at its centre.
  engine::RectTransform& Frame(engine::Vector2 size, float zoom) {
    auto* o = engine::SceneObject::Create<engine::RectTransform>("Thumbnail");
    auto& rect = *engine::RectTransform::Of(o);
    rect.SetSizeDelta(size);
    rect.SetLocalScale({zoom, zoom, zoom});
    return rect;
  }
  engine::testing::TestLoop loop_;
};

TEST_F(ChangeProfileIconImageModelTest, TheWindowCornerFollowsLayoutZoomAndOffset) {
  struct Case {
    const char* name;
    int w, h;
    engine::Vector2 layout;
    float zoom;
    engine::Vector2 offset;
    // In zoomed pixels, while the square below is in plain texture pixels: at zoom 2 the corner
    // 550, 250 becomes 275, 125.
    engine::Vector2Int corner;
    int x0, y0, n;  // the square Trim cuts
  };
  // The limit in the third case is half the layout's spare width, (500 - 312.5) / 2 = 93.75; there
  // x = (250 - 93.75) * 1.6 - 250 = 0.
  const Case cases[] = {
      {"landscape, zoom 1: the middle, all rows", 800, 500, {500, 312.5f}, 1, {0, 0}, {150, 0}, 150, 0, 500},
      {"landscape, zoom 2: half the side, centred", 800, 500, {500, 312.5f}, 2, {0, 0}, {550, 250}, 275, 125, 250},
      {"landscape moved right to its limit: the leftmost square", 800, 500, {500, 312.5f}, 1, {93.75f, 0}, {0, 0},
       0, 0, 500},
      {"portrait, zoom 1: the middle, all columns", 500, 800, {312.5f, 500}, 1, {0, 0}, {0, 150}, 0, 150, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto picture = Coded(c.w, c.h);
    const engine::Vector2Int corner =
        ChangeProfileIconImageModel::RectSpaceToTexture2dSpace(Frame(c.layout, c.zoom), *picture, c.offset);
    EXPECT_EQ(corner.x, c.corner.x);
    EXPECT_EQ(corner.y, c.corner.y);

    auto icon = ChangeProfileIconImageModel::Trim(*picture, corner, c.zoom);
    ASSERT_EQ(icon->width(), 500);
    ASSERT_EQ(icon->height(), 500);
    // The icon's corners show the square's corners (within the filter's reach).
    const engine::Color8 low = icon->GetPixel32(0, 0);
    const engine::Color8 high = icon->GetPixel32(499, 499);
    EXPECT_NEAR(low.r, c.x0 / 4, 1);
    EXPECT_NEAR(low.g, c.y0 / 4, 1);
    // The last pixel lies n - 1 past the corner: at zoom 2 red goes from 275 / 4 = 68 to 524 / 4 =
    // 131.
    EXPECT_NEAR(high.r, (c.x0 + c.n - 1) / 4, 1);
    EXPECT_NEAR(high.g, (c.y0 + c.n - 1) / 4, 1);
    EXPECT_TRUE(picture->IsAlive());  // the source is kept
  }
}

TEST_F(ChangeProfileIconImageModelTest, SmallAndSquarePicturesBecomeWholeIconsAndAWindowOutsideIsRefused) {
  // One side is enlarged, one already has the icon size and one is reduced.
  for (int side : {120, 500, 900}) {
    SCOPED_TRACE(side);
    auto picture = Coded(side, side);
    auto icon = ChangeProfileIconImageModel::Trim(*picture, {0, 0}, 1.f);
    EXPECT_EQ(icon->width(), 500);
    EXPECT_EQ(icon->height(), 500);
    EXPECT_NEAR(icon->GetPixel32(499, 499).r, (side - 1) / 4, 1);
  }
  // At zoom 1 the window is 500 wide, so 300 is the last corner that fits; 301 + 500 passes the
  // edge by one pixel.
  auto picture = Coded(800, 500);
  // Past the right edge the copy would wrap into the next row: refused, not wrapped.
  EXPECT_THROW(ChangeProfileIconImageModel::Trim(*picture, {301, 0}, 1.f), engine::ArgumentOutOfRangeException);
  EXPECT_THROW(ChangeProfileIconImageModel::Trim(*picture, {-1, 0}, 1.f), engine::ArgumentOutOfRangeException);
  EXPECT_THROW(ChangeProfileIconImageModel::Trim(*picture, {0, 0}, 0.f), engine::ArgumentOutOfRangeException);
}

}  // namespace
}  // namespace hv
