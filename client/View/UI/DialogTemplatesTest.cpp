#include "View/UI/DialogTestSupport.h"

#include "View/UI/ButtonArt.h"
#include "View/UI/DialogCanvasScale.h"

#include "engine/Assets/AssetCatalog.h"
#include "engine/Assets/AssetRegistry.h"
#include "engine/Input/Input.h"
#include "engine/Render/GL/GlContext.h"
#include "engine/Render/GL/GlRenderer.h"
#include "engine/Render/GL/GlTestSupport.h"
#include "engine/Render/Texture2D.h"
#include "engine/UI/Button.h"
#include "engine/UI/GL/UiPass.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"
#include "engine/UI/Sprite.h"
#include "engine/UI/Screen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace hv::testing {
namespace {

using engine::testing::RunFrames;

// A button of the scene under the dialogs, covering the whole screen.
engine::Button* SceneButton(engine::SceneObject* canvas, int* clicks) {
  auto* o = MakeRect("SceneButton", canvas);
  Stretch(o);
  o->AddComponent<engine::Image>()->SetColor(engine::Color8(40, 160, 70, 255).ToColor());
  auto* button = o->AddComponent<engine::Button>();
  button->onClick.AddListener([clicks] { ++*clicks; });
  return button;
}

using DialogTemplatesTest = DialogFixture;

TEST_F(DialogTemplatesTest, TheTouchProofAreaSwallowsTapsMeantForTheSceneBelow) {
  int clicks = 0;
  SceneButton(ui.Find("UI/Canvas"), &clicks);
  ui.TapAt({540, 1700});
  ASSERT_EQ(clicks, 1) << "without a dialog the scene takes the tap";

  auto* dialog = Open<NoticeDialog>();
  ASSERT_NE(dialog, nullptr);
  dialog->IsOutsideTouchCloseEnabled = false;
  ui.TapAt({540, 1700});
  // The quickest tap there is: down and up queued before one frame.
  auto& in = engine::Input::State();
  in.BeginTouch(0, {100, 100});
  in.EndTouch(0);
  RunFrames(3);
  EXPECT_EQ(clicks, 1) << "the transparent touch-proof area still takes every tap outside the body";
  EXPECT_TRUE(dialog->IsShowing());
  EXPECT_EQ(dialog->touchProof()->GetComponent<engine::Image>(), nullptr) << "it draws nothing";
}

// Dialogs are laid out for 1280x720: a smaller screen shrinks them by the HUD's scale
// (width and height weighed alike), a larger one keeps them; the canvas follows a turn.
TEST_F(DialogTemplatesTest, TheDialogCanvasShrinksOnSmallScreensOnlyAndFollowsTheScreen) {
  struct Case {
    float width, height, scale;
  };
  for (const Case c : {Case{1280, 720, 1.f}, Case{960, 540, 0.75f}, Case{640, 360, 0.5f}, Case{1920, 1080, 1.f},
                       Case{720, 1280, 1.f}, Case{540, 960, 0.75f}}) {
    EXPECT_NEAR(DialogCanvasScale::ScaleFor({c.width, c.height}), c.scale, 1e-4f) << c.width << "x" << c.height;
  }
  // As the scenes' dialog root has it (BuildUIRoot).
  ui.Find("UI/Canvas")->AddComponent<DialogCanvasScale>();
  auto* canvas = ui.Find("UI/Canvas")->GetComponent<engine::Canvas>();
  engine::Screen::SetSize(960, 540);
  RunFrames(1);
  EXPECT_NEAR(canvas->scaleFactor(), 0.75f, 1e-4f);
  auto* dialog = Open<NoticeDialog>();
  ASSERT_NE(dialog, nullptr);
  engine::Screen::SetSize(1280, 720);
  RunFrames(1);
  EXPECT_NEAR(canvas->scaleFactor(), 1.f, 1e-4f);
  EXPECT_NEAR(dialog->canvas()->scaleFactor(), 1.f, 1e-4f) << "a dialog's canvas takes the root's";
}

// Text buttons take the UI art's rounded frame once they start; cells and picture
// buttons, whose images show pictures of their own, are left alone.
TEST_F(DialogTemplatesTest, CaptionedButtonsTakeTheRoundedFrameAndPictureButtonsDoNot) {
  auto& assets = engine::AssetRegistry::Instance();
  engine::AssetCatalog art("test-ui-art");
  art.Add({.address = std::string(button_art::kButtonFrame), .type = "sprite", .file = "frame_button.png"});
  assets.AddCatalog(std::move(art));
  auto* canvas = ui.Find("UI/Canvas");
  auto caption = [](engine::Button* b) { MakeRect("Text", &b->object())->AddComponent<engine::Label>()->SetText("OK"); };
  engine::Button* text = MakeButton("Text", canvas, {0, 0});
  caption(text);
  engine::Button* bare = MakeButton("Bare", canvas, {0, 100});
  engine::Button* cell = MakeButton("Cell", canvas, {0, 200});
  caption(cell);
  MakeRect("Picture", &cell->object())->AddComponent<engine::Image>();
  engine::Button* pictured = MakeButton("Pictured", canvas, {0, 300});
  caption(pictured);
  pictured->object().GetComponent<engine::Image>()->SetSprite(
      std::make_shared<engine::Sprite>("picture", engine::Rect{0, 0, 8, 8}));
  RunFrames(2);
  auto framed = [](engine::Button* b) {
    auto* loader = b->object().GetComponent<AddressedSprite>();
    return loader != nullptr && loader->address() == button_art::kButtonFrame &&
           b->object().GetComponent<engine::Image>()->type() == engine::Image::Type::Sliced;
  };
  EXPECT_TRUE(framed(text));
  EXPECT_FALSE(framed(bare)) << "no caption";
  EXPECT_FALSE(framed(cell)) << "a picture of its own below it";
  EXPECT_FALSE(framed(pictured)) << "a sprite of its own";

  // Without the art's catalog a button keeps its plain colour.
  assets.RemoveCatalog("test-ui-art");
  engine::Button* plain = MakeButton("Plain", canvas, {0, 400});
  caption(plain);
  RunFrames(2);
  EXPECT_FALSE(framed(plain));
}

// Dialogs drawn offscreen by the GL renderer and UI pass, as the window shows them.
class GlGoldenDialog : public DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    std::string error;
    context_ = engine::gl::GlContext::CreateOffscreen(engine::Screen::width(), engine::Screen::height(), &error);
    if (!context_) GTEST_SKIP() << "no offscreen OpenGL context on this machine: " << error;
    renderer_ = std::make_unique<engine::gl::GlRenderer>(*context_);
    ASSERT_TRUE(renderer_->isReady());
    pass_ = engine::UiPass::Create(*renderer_, &error);
    ASSERT_TRUE(pass_) << error;
    overlay_ = renderer_->AddOverlayPass([this](engine::gl::GlContext& c) { pass_->Draw(c); });
  }
  void TearDown() override {
    overlay_.Dispose();
    pass_.reset();
    renderer_.reset();
    DialogFixture::TearDown();
  }

  // The frame's pixels in the rectangle around the screen's centre, as a texture.
  std::shared_ptr<engine::Texture2D> RenderCentre(int width, int height) {
    RunFrames(1);
    renderer_->RenderFrame();
    auto frame = renderer_->CaptureFrame();
    const auto px = frame->GetPixels32();
    const int x0 = (frame->width() - width) / 2, y0 = (frame->height() - height) / 2;
    std::vector<engine::Color8> crop;
    crop.reserve(static_cast<size_t>(width * height));
    for (int y = y0; y < y0 + height; ++y) {
      for (int x = x0; x < x0 + width; ++x) crop.push_back(px[static_cast<size_t>(y * frame->width() + x)]);
    }
    auto out = engine::Texture2D::Create(width, height);
    out->SetPixels32(crop);
    out->Apply();
    return out;
  }

  std::unique_ptr<engine::gl::GlContext> context_;
  std::unique_ptr<engine::gl::GlRenderer> renderer_;
  std::unique_ptr<engine::UiPass> pass_;
  engine::Disposable overlay_;
};

TEST_F(GlGoldenDialog, AMessageDialogShowsDarkTextOnItsBodyOverTheScene) {
  int clicks = 0;
  SceneButton(ui.Find("UI/Canvas"), &clicks);
  auto* dialog = Load<TestMessageDialog>();
  ASSERT_NE(dialog, nullptr);
  dialog->SetRawTitle("Notice");
  dialog->SetRawMessage("The world is ready.");
  auto shown = dialog->ShowAsync(DialogCompletionTiming::ShowingFinished, {});
  ASSERT_TRUE(Await(shown));
  engine::testing::AdvanceSeconds(1.0);  // the background has faded in

  // 800 x 600 around the 600 x 400 body: the body (100..700 x 100..500) and a margin of the scene.
  auto frame = RenderCentre(800, 600);
  auto at = [&](int x, int y) { return frame->GetPixel32(x, y); };
  auto same = [](engine::Color8 a, engine::Color8 b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) <= 6;
  };
  const auto body = kBodyColor.ToColor8();
  EXPECT_TRUE(same(at(110, 110), body) && same(at(110, 490), body)) << "the body's empty corners are the body colour";
  const engine::Color8 margin = at(20, 20);
  EXPECT_GT(margin.g, margin.r + 20) << "the scene shows through around the body, not a white sheet";

  // The title (160..540 x 410..470) holds dark ink on the light body.
  int ink = 0;
  for (int y = 410; y < 470; ++y) {
    for (int x = 160; x < 540; ++x) {
      const auto c = at(x, y);
      ink += c.r + c.g + c.b < 3 * 128;
    }
  }
  EXPECT_GT(ink, 100) << "the title is drawn in a colour that differs from the body";
  engine::gl::testing::ExpectGolden(*frame, "dialog_message");
}

}  // namespace
}  // namespace hv::testing
