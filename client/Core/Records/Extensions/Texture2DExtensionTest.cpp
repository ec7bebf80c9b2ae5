/*
 * Pins down the pixel arithmetic of the texture helpers and the property choice of the material
 * helpers, using tiny inputs whose results can be worked out by hand. The texture tests build a
 * source, run one operation and read single pixels back. The two colour-space directions are
 * chained, so the second starts from the first one's output. A clock that moves on at each read
 * makes the frame-yielding conversion repeatable. The material tests register small shaders by
 * name and check both the returned flag and the out value.
 */
#include "Core/Records/Extensions/Texture2DExtension.h"

#include "Core/Records/Extensions/MaterialExtensions.h"

#include "engine/Core/Testing.h"
#include "engine/Render/Shader.h"

#include <gtest/gtest.h>

namespace {

using engine::Color8;
using hv::Texture2DExtension;

// A 4 × 4 texture whose pixel i (row-major from the bottom row) has red = i.
std::shared_ptr<engine::Texture2D> Numbered() {
  // Created with default arguments this texture has a single mipmap level, which the copy test
  // relies on when it expects a count of 1.
  auto tex = engine::Texture2D::Create(4, 4);
  std::vector<Color8> pixels;
  for (int i = 0; i < 16; ++i) pixels.emplace_back(static_cast<uint8_t>(i), 0, 0, 255);
  tex->SetPixels32(pixels);
  return tex;
}

// With four pixels to a row, {1, 1, 2, 2} starts at 1 × 4 + 1 = 5 and takes 5 and 6, then one row
// up 9 and 10. The wrapped case reads indices 3 and 4, the second being the first pixel of row 1.
// The failing case needs indices 15 and 16, and 15 is the last.
TEST(Texture2DExtensionTest, TrimmingTakesTheRectangleRowByRowFromTheBottom) {
  engine::testing::TestLoop loop;
  auto trimmed = Texture2DExtension::GetTrimming(*Numbered(), {1, 1, 2, 2}, false);
  ASSERT_EQ(trimmed->width(), 2);
  ASSERT_EQ(trimmed->height(), 2);
  std::vector<int> reds;
  for (auto c : trimmed->GetPixels32()) reds.push_back(c.r);
  EXPECT_EQ(reds, (std::vector<int>{5, 6, 9, 10}));
  // Crossing the right edge wraps into the next row; past the last pixel fails.
  auto wrapped = Texture2DExtension::GetTrimming(*Numbered(), {3, 0, 2, 1}, false);
  EXPECT_EQ(wrapped->GetPixel32(1, 0).r, 4);
  EXPECT_THROW(Texture2DExtension::GetTrimming(*Numbered(), {3, 3, 2, 1}, false), engine::ArgumentOutOfRangeException);
}

// The source differs from the request in format, aspect ratio and colour space, so a result that
// merely inherited one of them would fail. It is created with a mipmap chain because the result
// has one only when its source does.
TEST(Texture2DExtensionTest, ResizedAndCopiedTexturesKeepTheAskedShape) {
  engine::testing::TestLoop loop;
  auto rgb = engine::Texture2D::Create(8, 4, engine::TextureFormat::RGB24, true);
  auto resized = Texture2DExtension::GetResized(*rgb, 3, 5, true);
  EXPECT_EQ(resized->width(), 3);
  EXPECT_EQ(resized->height(), 5);
  EXPECT_EQ(resized->format(), engine::TextureFormat::RGBA32);
  EXPECT_TRUE(resized->isLinear());
  EXPECT_GT(resized->mipmapCount(), 1);
  auto copy = Texture2DExtension::CreateTextureCopy(*Numbered(), false);
  // Column 2 of row 1 is index 1 × 4 + 2 = 6.
  EXPECT_EQ(copy->GetPixel32(2, 1).r, 6);
  EXPECT_EQ(copy->mipmapCount(), 1);
}

// The second pixel covers the other values: 188/255 is about 0.737, which the curve takes to
// 0.503, or 128, while an alpha of 0 stays 0.
TEST(Texture2DExtensionTest, GammaToLinearConvertsAlphaButLinearToGammaKeepsIt) {
  engine::testing::TestLoop loop;
  auto tex = engine::Texture2D::Create(2, 1);
  tex->SetPixels32(std::vector<Color8>{{128, 255, 0, 128}, {188, 0, 0, 0}});
  auto linear = Texture2DExtension::GammaToLinearSpace(*tex, true);
  // 128/255 through the sRGB curve is 0.2159 → 55.
  EXPECT_EQ(linear->GetPixel32(0, 0), Color8(55, 255, 0, 55));
  EXPECT_EQ(linear->GetPixel32(1, 0), Color8(128, 0, 0, 0));
  EXPECT_EQ(tex->GetPixel32(0, 0), Color8(128, 255, 0, 128));  // source kept

  // This call rewrites `linear` in place, so the checks below read the same object. Colours return
  // to 128 and 188, but alpha remains 55: a round trip through both conversions does not restore
  // it.
  auto task = Texture2DExtension::LinearToGammaAsync(linear, 100.f);
  ASSERT_TRUE(task.IsCompleted());  // a large budget finishes in the calling frame
  EXPECT_EQ(linear->GetPixel32(0, 0), Color8(128, 255, 0, 55));
  EXPECT_EQ(linear->GetPixel32(1, 0), Color8(188, 0, 0, 0));
}

// Each read of the time moves it on, as real time does while pixels are converted.
class TickingClock final : public engine::Clock {
 public:
  // The method is const, so the counter has to be mutable. Two successive reads differ by a
  // millisecond, hence the elapsed time is above a budget of 0 at any check.
  double Now() const override { return now_ += 0.001; }
  bool IsReal() const override { return false; }

 private:
  mutable double now_ = 0;
};

// The first pixel is converted inside the call itself, frames 1 and 2 convert the other two, and
// frame 3 resumes after the yield that follows the last pixel. That makes three frames for three
// pixels.
TEST(Texture2DExtensionTest, LinearToGammaWithNoBudgetYieldsAFrameAfterEveryPixel) {
  engine::FrameLoop loop(std::make_shared<TickingClock>());
  engine::FrameLoop::Installation installed(&loop);
  auto tex = engine::Texture2D::Create(3, 1);
  auto task = Texture2DExtension::LinearToGammaAsync(tex, 0.f);
  int frames = 0;
  // The cap of 10 lets a task that never completes fail the test instead of hanging it.
  while (!task.IsCompleted() && frames < 10) {
    loop.RunFrame();
    ++frames;
  }
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_EQ(frames, 3);
}

// The shader declares both names of each pair, so the result shows which one is asked first. For
// the texture only the second name is filled: the declared but empty first one decides, with no
// fall back to "_MainTex".
TEST(MaterialExtensionsTest, MainColourAndTextureComeFromThePipelinePropertyFirst) {
  engine::testing::TestLoop loop;
  auto both = engine::Shader::Register("Both", {{"_BaseColor", engine::ShaderPropertyType::Color},
                                                {"_Color", engine::ShaderPropertyType::Color},
                                                {"_BaseMap", engine::ShaderPropertyType::Texture},
                                                {"_MainTex", engine::ShaderPropertyType::Texture}});
  engine::Material mat(both);
  mat.SetColor("_BaseColor", engine::Color::Red());
  mat.SetColor("_Color", engine::Color::Green());
  mat.SetTexture("_MainTex", engine::Texture2D::Create(1, 1));
  engine::Color color;
  EXPECT_TRUE(hv::MaterialExtensions::TryGetMainColor(mat, color));
  EXPECT_EQ(color, engine::Color::Red());
  std::shared_ptr<engine::Texture> texture;
  EXPECT_FALSE(hv::MaterialExtensions::TryGetMainTexture(mat, texture));  // "_BaseMap" is empty
  EXPECT_EQ(texture, nullptr);

  engine::Material none(engine::Shader::Register("None", {}));
  none.SetColor("_Color", engine::Color::Green());  // stored, but not declared
  EXPECT_FALSE(hv::MaterialExtensions::TryGetMainColor(none, color));
  // `color` still held red from the earlier call, so white shows that a failed lookup overwrites
  // the out value.
  EXPECT_EQ(color, engine::Color::White());
}

// Only exactly 1 and 0 name a mode; 0.5 lies between them and must give no mode rather than the
// nearer one.
TEST(MaterialExtensionsTest, WorkflowModeIsReadOnlyFromItsTwoValues) {
  engine::testing::TestLoop loop;
  auto lit = engine::Shader::Register("Lit", {{"_WorkflowMode", engine::ShaderPropertyType::Float}});
  struct Case {
    float value;
    std::optional<hv::WorkflowMode> mode;
  };
  for (const Case& c : {Case{1.f, hv::WorkflowMode::Metallic}, Case{0.f, hv::WorkflowMode::Specular},
                        Case{0.5f, std::nullopt}}) {
    engine::Material mat(lit);
    mat.SetFloat("_WorkflowMode", c.value);
    // Starting from a filled value proves that the 0.5 case clears the result instead of leaving
    // it untouched.
    std::optional<hv::WorkflowMode> mode = hv::WorkflowMode::Metallic;
    EXPECT_EQ(hv::MaterialExtensions::TryGetWorkflowMode(mat, mode), c.mode.has_value()) << c.value;
    EXPECT_EQ(mode, c.mode) << c.value;
    // An empty optional compares unequal to Specular, so the 0.5 case expects false here.
    EXPECT_EQ(hv::MaterialExtensions::IsSpecular(mat), c.mode == hv::WorkflowMode::Specular) << c.value;
  }
  engine::Material plain(engine::Shader::Register("Plain", {}));
  std::optional<hv::WorkflowMode> mode;
  EXPECT_FALSE(hv::MaterialExtensions::TryGetWorkflowMode(plain, mode));
}

}  // namespace
