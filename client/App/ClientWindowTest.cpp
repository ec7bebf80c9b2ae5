// hv-client's window and capture: a window under a virtual X server draws frames and
// captures the last one, a capture alone draws offscreen, and a run that cannot get a
// window or a GL context stays headless with one line and its usual exit status.

#include "App/ClientOptions.h"

#include "engine/App/AppTestSupport.h"
#include "engine/Core/ChildProcess.h"
#include "engine/Render/Texture2D.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

class ClientWindowTest : public ::testing::Test {
 protected:
  struct Run {
    int status = -1;
    std::string log;
  };
  Run Launch(std::vector<std::string> prefix, std::vector<std::string> args, std::vector<std::string> env = {}) {
    std::vector<std::string> argv = std::move(prefix);
    argv.insert(argv.end(), {HV_CLIENT_PATH, "--data-dir", (dir.path() / "data").string(), "--cache-dir",
                             (dir.path() / "cache").string(), "--log-level", "info"});
    argv.insert(argv.end(), args.begin(), args.end());
    // No sound card in the tests: SDL's dummy driver plays into nothing.
    env.push_back("SDL_AUDIODRIVER=dummy");
    engine::ChildProcess child;
    const auto log = dir.path() / "client.log";
    EXPECT_TRUE(child.Start(argv, {.outputFile = log, .extraEnvironment = env}));
    Run run;
    run.status = child.Wait();
    std::stringstream text;
    text << std::ifstream(log).rdbuf();
    run.log = text.str();
    return run;
  }
  static size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
  // The capture's size and how many of its pixels are not the clear colour (black).
  static std::pair<std::pair<int, int>, size_t> Inspect(const std::filesystem::path& png) {
    std::ifstream in(png, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto t = engine::Texture2D::Decode(bytes);
    if (!t) return {{0, 0}, 0};
    size_t drawn = 0;
    for (const auto& c : t->GetPixels32()) drawn += (c.r | c.g | c.b) != 0;
    return {{t->width(), t->height()}, drawn};
  }
  engine::apptest::TempDir dir;
};

TEST_F(ClientWindowTest, AWindowUnderAVirtualDisplayDrawsAndCapturesItsLastFrame) {
  if (!std::filesystem::exists("/usr/bin/xvfb-run")) GTEST_SKIP() << "xvfb-run is missing (package xvfb): no virtual display";
  const auto png = dir.path() / "window.png";
  auto run = Launch({"/usr/bin/xvfb-run", "-a", "-s", "-screen 0 1024x768x24"},
                    {"--window", "320x240", "--frames", "20", "--capture", png.string()});
  ASSERT_NE(run.log.find("drawing in a window of 320x240"), std::string::npos) << run.log;
  EXPECT_EQ(run.status, hv::ClientExit::StartupFailed) << "no server: the start-up status, as without a window";
  auto [size, drawn] = Inspect(png);
  EXPECT_EQ(size, std::make_pair(320, 240));
  EXPECT_GT(drawn, 320u * 240u / 10) << "the start-up failure dialog covers the clear colour";
}

TEST_F(ClientWindowTest, ACaptureAloneDrawsOffscreen) {
  const auto png = dir.path() / "offscreen.png";
  auto run = Launch({}, {"--frames", "20", "--capture", png.string()});
  if (run.log.find("no offscreen GL") != std::string::npos) GTEST_SKIP() << "no offscreen OpenGL here: " << run.log;
  ASSERT_NE(run.log.find("drawing offscreen at 1280x720"), std::string::npos) << run.log;
  auto [size, drawn] = Inspect(png);
  EXPECT_EQ(size, std::make_pair(1280, 720));
  EXPECT_GT(drawn, 1280u * 720u / 10);
}

TEST_F(ClientWindowTest, NoDisplayOrNoGlStaysHeadlessWithOneLine) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> env;
    std::string line;
  };
  const auto png = dir.path() / "none.png";
  const Case cases[] = {
      {{"--window", "--frames", "3"}, {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=x11"}, "running headless, no window"},
      // Left to choose, SDL falls back to its offscreen driver: still no window.
      {{"--window", "--frames", "3"}, {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="}, "running headless, no window"},
      {{"--frames", "3", "--capture", png.string()}, {"HV_GL_FORCE_FAIL=1"}, "running headless, no offscreen GL"},
  };
  for (const auto& c : cases) {
    auto run = Launch({}, c.args, c.env);
    EXPECT_EQ(Count(run.log, c.line), 1u) << run.log;
    EXPECT_EQ(run.status, hv::ClientExit::StartupFailed) << "the exit status is the start-up's, as headless";
    EXPECT_NE(run.log.find("stopped after 3 frames"), std::string::npos) << run.log;
  }
  EXPECT_FALSE(std::filesystem::exists(png));
}

TEST_F(ClientWindowTest, ACaptureThatCannotBeMadeIsItsOwnExitStatus) {
  // Stopped by a signal (once its handler is in place, at the first scene), a run ends
  // with 0; a capture that could not be drawn makes it 5.
  engine::ChildProcess child;
  const auto log = dir.path() / "stop.log";
  ASSERT_TRUE(child.Start({HV_CLIENT_PATH, "--data-dir", (dir.path() / "data").string(), "--cache-dir",
                           (dir.path() / "cache").string(), "--capture", (dir.path() / "x.png").string()},
                          {.outputFile = log, .extraEnvironment = {"HV_GL_FORCE_FAIL=1"}}));
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  std::string text;
  while (text.find("scene Bootstrap started") == std::string::npos && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::stringstream s;
    s << std::ifstream(log).rdbuf();
    text = s.str();
  }
  EXPECT_EQ(child.Stop(), hv::ClientExit::CaptureFailed) << text;
}

}  // namespace
