/*
 * Runs DesktopRendering for real, once offscreen and once with an SDL window, and skips a test
 * when Start returns null. The first test builds a small scene, lets the frame loop draw it
 * through the installed render callback, then reads the captured PNG back and checks single
 * pixels. The second follows the screen-origin callback that Start hands to the web views. Both
 * end by destroying the rendering while the test loop is still alive, to see what its destructor
 * leaves behind.
 */
#include "engine/App/DesktopRendering.h"

#include "engine/App/DesktopWindow.h"
#include "engine/Core/Testing.h"
#include "engine/Render/Camera.h"
#include "engine/Render/GL/OffscreenRendering.h"
#include "engine/Render/Texture2D.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Screen.h"
#include "engine/WebView/CanvasWebViews.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

// The process id in the name keeps test processes running at once from overwriting each other's
// capture.
std::filesystem::path TempFile(const std::string& name) {
  return std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()) + ".png");
}

TEST(DesktopRendering, OffscreenFramesDrawTheCamerasThenTheUiAndCaptureTheLast) {
  testing::TestLoop loop;
  std::string error;
  // Declared after the loop, so an early return also destroys it first, while the loop's services
  // still exist.
  auto rendering = DesktopRendering::Start({.width = 64, .height = 48, .window = false}, &error);
  if (!rendering) GTEST_SKIP() << "no offscreen OpenGL here: " << error;
  EXPECT_FALSE(rendering->windowed());
  EXPECT_EQ(Screen::width(), 64) << "the UI is laid out on the offscreen size";
  EXPECT_TRUE(FrameLoop::Current().HasRenderCallback());

  auto* cam = SceneObject::Create("Camera")->AddComponent<Camera>();
  cam->SetClearFlags(CameraClearFlags::SolidColor);
  cam->SetBackgroundColor(Color(0, 0, 1));
  auto* canvas = SceneObject::Create<RectTransform>("Canvas");
  canvas->AddComponent<Canvas>();
  auto* box = SceneObject::Create<RectTransform>("Box", canvas);
  auto* rt = RectTransform::Of(box);
  // Anchors and pivot at zero pin the 16 by 16 box to the origin corner: pixel (4, 4) falls inside
  // it, (40, 30) outside.
  rt->SetAnchors({0, 0}, {0, 0});
  rt->SetPivot({0, 0});
  rt->SetSizeDelta({16, 16});
  box->AddComponent<Image>()->SetColor(Color(1, 0, 0));
  testing::RunFrames(3);
  // Checked before the capture, which draws a frame of its own and would make this 4.
  EXPECT_EQ(rendering->framesDrawn(), 3);

  const auto file = TempFile("desktop-rendering");
  ASSERT_TRUE(rendering->CaptureToFile(file, &error)) << error;
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(file);
  auto png = Texture2D::Decode(bytes);
  ASSERT_TRUE(png);
  EXPECT_EQ(png->GetPixel32(4, 4), Color8(255, 0, 0, 255)) << "the UI over the camera";
  EXPECT_EQ(png->GetPixel32(40, 30), Color8(0, 0, 255, 255)) << "the camera's clear colour";

  EXPECT_FALSE(rendering->CaptureToFile(std::filesystem::temp_directory_path() / "no-such-dir" / "x.png", &error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;

  rendering.reset();
  EXPECT_FALSE(FrameLoop::Current().HasRenderCallback()) << "headless again";
  EXPECT_EQ(gl::OffscreenRendering::renderer(), nullptr);
}

// The browser engine's views are windows of their own: they are placed from the app
// window's screen origin while it is open, and from 0, 0 once it is gone.
TEST(DesktopRendering, AWindowGivesTheWebViewsItsScreenOriginWhileItIsOpen) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);  // a real SDL window, on no display
  testing::TestLoop loop;
  std::string error;
  auto rendering = DesktopRendering::Start({.width = 64, .height = 48, .window = true}, &error);
  // Cleared before the skip below, so later tests in this process don't inherit the driver.
  unsetenv("SDL_VIDEODRIVER");
  if (!rendering) GTEST_SKIP() << "no SDL window with OpenGL on the offscreen driver: " << error;
  const auto& origin = CanvasWebViews::Current().registry()->screenOrigin;
  ASSERT_TRUE(origin);
  // The two pairs start out different, so the comparison fails if neither call writes its values.
  int x = -1, y = -1, windowX = -2, windowY = -2;
  EXPECT_TRUE(origin(&x, &y));
  ASSERT_NE(DesktopWindow::Current().Window(), nullptr);
  DesktopWindow::Current().Window()->ScreenOrigin(&windowX, &windowY);
  EXPECT_EQ(x, windowX);
  EXPECT_EQ(y, windowY);

  rendering.reset();
  // The callback outlives the window but holds it weakly: lock() now gives null, and it returns
  // false.
  EXPECT_FALSE(origin(&x, &y)) << "the window is gone";
}

}  // namespace
}  // namespace engine
