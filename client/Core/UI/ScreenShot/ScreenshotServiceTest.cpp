/*
 * Checks cropping and naming as plain functions, then runs capture, saving and the mode's option
 * switches against a temporary directory and fakes for sound and screen. ScreenshotServiceTest
 * sets up the services and two canvases, one drawn on the screen and one in the world;
 * ScreenshotOptionServiceTest builds on the same fixture. The tests run the frame loop themselves,
 * so they can stop a capture between two frames and look at its state.
 */
#include "Core/UI/ScreenShot/ScreenshotOptionService.h"
#include "Core/UI/ScreenShot/ScreenshotService.h"

#include "AV/SoundEffectServiceFake.h"
#include "Base/FileService.h"
#include "Base/ServiceLocatorTestScope.h"
#include "Base/Settings/SettingsService.h"
#include "Core/Records/Constants/SEID.h"
#include "Core/UI/ScreenShot/ScreenShotTestSupport.h"
#include "View/UI/DialogTemplates.h"

#include "engine/App/AppTestSupport.h"
#include "engine/App/Application.h"
#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Storage/Preferences.h"
#include "engine/UI/Canvas.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

namespace hv {
namespace {

namespace fs = std::filesystem;

class ScreenshotServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Application::Instance().SetPersistentDataPath(data.path() / "persistent");
    engine::Application::Instance().SetCachePath(data.path() / "cache");
    engine::Preferences::SetDefaultPath(data.path() / "preferences.sqlite3");
    sounds = new SoundEffectServiceFake();
    ServiceLocator::Add<ISoundEffectService>(sounds);
    screen = new testing::FakeScreenCapture(1334, 750);
    ServiceLocator::Add<IScreenCapture>(screen);
    shots.emplace(sounds, ServiceLocator::Get<FileService>());
    ui = dialog_templates::BuildUIRoot();
    // The two cases a capture has to tell apart: hud keeps its canvas's default render mode and is
    // to be hidden, world is to stay drawn.
    hud = engine::SceneObject::Create<engine::RectTransform>("Hud");
    hud->AddComponent<engine::Canvas>();
    auto* labels = engine::SceneObject::Create<engine::RectTransform>("Labels");
    world = labels->AddComponent<engine::Canvas>();
    world->SetRenderMode(engine::RenderMode::WorldSpace);
  }
  void TearDown() override { engine::Preferences::SetDefaultPath({}); }

  // Runs the loop until the task is done, then hands out its result. Result raises the task's
  // exception, which the null-texture check relies on.
  template <class T>
  static T Await(engine::Task<T> task) {
    EXPECT_TRUE(engine::testing::RunUntilReal([&] { return task.IsCompleted(); }));
    if constexpr (!std::is_void_v<T>) return task.Result();
  }

  // Destroyed from the bottom up: shots goes before the service scope and the loop, and the
  // directory goes last. Keep that order when adding members.
  engine::apptest::TempDir data;
  engine::testing::TestLoop loop;
  testing::ServiceLocatorTestScope services_;
  SoundEffectServiceFake* sounds = nullptr;
  testing::FakeScreenCapture* screen = nullptr;
  engine::SceneObject* ui = nullptr;
  engine::SceneObject* hud = nullptr;
  engine::Canvas* world = nullptr;
  std::optional<ScreenshotService> shots;  // made in SetUp, with the fakes
};

TEST(ScreenshotTrimTest, CropsToSixteenByNineAroundTheCentre) {
  struct Case {
    int width, height;
    RectInt crop;
  };
  // 1080 × 2400 shows the rounding: h = 1080 * 9 / 16 = 607, w = 607 * 16 / 9 = 1079, and the 2400
  // - 607 = 1793 spare rows put the crop at y = 896. 1334 × 750 leaves one spare column, and 1 / 2
  // gives x = 0.
  const Case cases[] = {
      {2400, 1080, {240, 0, 1920, 1080}}, {2340, 1080, {210, 0, 1920, 1080}}, {1920, 1080, {0, 0, 1920, 1080}},
      {1920, 1200, {0, 60, 1920, 1080}},  {2048, 1536, {0, 192, 2048, 1152}}, {1334, 750, {0, 0, 1333, 750}},
      {1280, 720, {0, 0, 1280, 720}},     {1080, 2400, {0, 896, 1079, 607}},
  };
  for (const Case& c : cases) {
    const RectInt r = ScreenshotService::TrimRect(c.width, c.height);
    EXPECT_EQ((std::vector<int>{r.x, r.y, r.width, r.height}),
              (std::vector<int>{c.crop.x, c.crop.y, c.crop.width, c.crop.height}))
        << c.width << "x" << c.height;
  }
}

TEST(ScreenshotFileNameTest, NamesByLocalTimeWithoutLeadingZeros) {
  auto at = [](int y, int mo, int d, int h, int mi, int s) {
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_sec = s;
    return t;
  };
  EXPECT_EQ(ScreenshotService::FileName(at(2025, 12, 31, 23, 59, 59)), "25-12-31_23.59.59.png");
  EXPECT_EQ(ScreenshotService::FileName(at(2026, 1, 1, 0, 0, 0)), "26-1-1_0.0.0.png");
  EXPECT_EQ(ScreenshotService::FileName(at(2024, 3, 5, 9, 7, 4)), "24-3-5_9.7.4.png");
  EXPECT_EQ(ScreenshotService::FileName(at(2024, 3, 5, 9, 7, 4), 2), "24-3-5_9.7.4_2.png");
}

TEST_F(ScreenshotServiceTest, CaptureHidesTheScreenInterfaceOnlyAndBoundsThePicture) {
  // Replaces SetUp's screen after shots was built, which works because the service looks the
  // capture up at each picture. 2048 × 1536 is cropped to 2048 × 1152, wide enough to be scaled to
  // the bounds.
  screen = new testing::FakeScreenCapture(2048, 1536);
  ServiceLocator::Add<IScreenCapture>(screen);
  auto* hudCanvas = hud->GetComponent<engine::Canvas>();
  // Both start opposite to the expected values, so a read callback that never ran would fail the
  // test.
  bool hudDrawnAtRead = true, labelsDrawnAtRead = false;
  screen->onRead = [&] {
    hudDrawnAtRead = hudCanvas->enabled();
    labelsDrawnAtRead = world->enabled();
  };
  // The call runs up to its first frame wait before it returns, so the flag is already set on the
  // next line.
  auto first = shots->TakeScreenShot({});
  EXPECT_TRUE(shots->IsTakingScreenShot());
  auto second = shots->TakeScreenShot({});  // while the first runs: nothing at all
  ASSERT_TRUE(second.IsCompleted());
  EXPECT_EQ(second.Result(), nullptr);
  // One frame short of the wait: the screen must not have been read yet.
  engine::testing::RunFrames(ScreenshotService::HiddenFrames - 1);
  EXPECT_EQ(screen->reads, 0);
  auto picture = Await(std::move(first));
  EXPECT_EQ(screen->reads, 1);
  EXPECT_FALSE(hudDrawnAtRead);
  EXPECT_TRUE(labelsDrawnAtRead);
  EXPECT_TRUE(hudCanvas->enabled());
  EXPECT_FALSE(shots->IsTakingScreenShot());
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->width(), 1920);
  EXPECT_EQ(picture->height(), 1080);
  EXPECT_EQ(sounds->Calls(), (std::vector<SoundEffectServiceFake::Call>{{SEID::SeCameraShutter, 1.f, false}}));

  // The flash lies over the UI root's canvas and goes once faded.
  auto* rootCanvas = ui->GetComponentInChildren<engine::Canvas>(true);
  ASSERT_FALSE(rootCanvas->object().children().empty());
  engine::SceneObject* flash = rootCanvas->object().children().back().get();
  EXPECT_EQ(flash->name(), "");
  engine::Ref<engine::SceneObject> flashRef(flash);
  // The 0.2 s beyond the 0.6 s fade leave room for the completion callback and the destruction;
  // the Ref then reads null.
  engine::testing::AdvanceSeconds(ScreenshotService::FlashSeconds + 0.2);
  EXPECT_EQ(flashRef.Get(), nullptr);
  picture->Destroy();
}

TEST_F(ScreenshotServiceTest, NoPictureWithoutARendererAndTheInterfaceBackAfterACancel) {
  // An unavailable capture returns before anything is hidden, so neither a read nor a shutter
  // sound may follow.
  screen->available = false;
  auto none = Await(shots->TakeScreenShot({}));
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(screen->reads, 0);
  EXPECT_TRUE(sounds->Calls().empty());

  screen->available = true;
  engine::CancellationTokenSource cancel;
  auto cancelled = shots->TakeScreenShot(cancel.Token());
  // Two of the five frames: the capture stands in its first wait, with the interface off.
  engine::testing::RunFrames(2);
  EXPECT_FALSE(hud->GetComponent<engine::Canvas>()->enabled());
  cancel.Cancel();
  engine::testing::RunUntil([&] { return cancelled.IsCompleted(); });
  EXPECT_THROW(cancelled.Result(), engine::OperationCanceledException);
  EXPECT_TRUE(hud->GetComponent<engine::Canvas>()->enabled());
  EXPECT_FALSE(shots->IsTakingScreenShot());
  // Yields a picture only if the cancelled capture cleared its flag; otherwise this would be null.
  auto again = Await(shots->TakeScreenShot({}));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->width(), 1333);  // narrower than the bound: cropped from the left edge, not scaled
  EXPECT_EQ(again->height(), 750);
  again->Destroy();
}

TEST_F(ScreenshotServiceTest, SavesInTheSameSecondKeepBothPictures) {
  auto picture = engine::Texture2D::Create(64, 36);
  auto first = shots->Save(picture, {});
  // Started before the first is awaited, so the name must be refused through pending_ or the file
  // on disk. Should the clock reach the next second between the two calls, the names differ anyway
  // and the test still holds.
  auto second = shots->Save(picture, {});
  const std::string a = Await(std::move(first));
  const std::string b = Await(std::move(second));
  EXPECT_NE(a, b);
  for (const std::string& path : {a, b}) {
    EXPECT_EQ(fs::path(path).parent_path(), data.path() / "cache" / "screenshot");
    EXPECT_EQ(path.find('\\'), std::string::npos);
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    auto decoded = engine::Texture2D::Decode(bytes);
    ASSERT_NE(decoded, nullptr) << path;
    EXPECT_EQ(decoded->width(), 64);
  }
  EXPECT_TRUE(picture->IsAlive());  // Save keeps the caller's texture
  EXPECT_THROW(Await(shots->Save(nullptr, {})), engine::ArgumentNullException);
}

// options is built with the fixture, after the base's services_ and before SetUp runs.
// subscription is declared after events, which its callback fills, and so is dropped first.
class ScreenshotOptionServiceTest : public ScreenshotServiceTest {
 protected:
  ScreenshotOptionService options{ServiceLocator::Get<SettingsService>()};
  std::vector<std::pair<OptionType, bool>> events;
  engine::Disposable subscription =
      options.OnOptionValueChangedAsObservable().Subscribe([this](auto pair) { events.push_back(pair); });
  SettingsService* settings() { return ServiceLocator::Get<SettingsService>(); }
};

TEST_F(ScreenshotOptionServiceTest, SwitchesLiveForTheModeAndAnswerDefaultsOutsideIt) {
  EXPECT_FALSE(options.GetOptionValue(OptionType::Grid, false));
  EXPECT_TRUE(options.GetOptionValue(OptionType::LookAtCamera, true));
  // Before Init a set is dropped: the next read still gives the caller's default, and no event is
  // published.
  options.SetOptionValue(OptionType::Grid, true);
  EXPECT_FALSE(options.GetOptionValue(OptionType::Grid, false));
  EXPECT_TRUE(events.empty());

  options.Init();
  EXPECT_THROW(options.Init(), engine::InvalidOperationException);
  EXPECT_FALSE(options.GetOptionValue(OptionType::CameraFocus, false));
  options.SetOptionValue(OptionType::CameraFocus, true);
  options.SetOptionValue(OptionType::CameraFocus, true);  // the same value is published again
  EXPECT_TRUE(options.GetOptionValue(OptionType::CameraFocus, false));
  EXPECT_EQ(events, (std::vector<std::pair<OptionType, bool>>{{OptionType::CameraFocus, true},
                                                              {OptionType::CameraFocus, true}}));
  options.Clear();
  EXPECT_FALSE(options.GetOptionValue(OptionType::CameraFocus, false));
  options.Init();  // fresh switches
  EXPECT_FALSE(options.GetOptionValue(OptionType::CameraFocus, false));
  options.Clear();
}

TEST_F(ScreenshotOptionServiceTest, TheNameplateSwitchIsTheStoredSettingPutBackAtClear) {
  // Both stored values are tried. Where a check expects the setting, it passes the opposite as the
  // default, so a fallback would show.
  for (bool atInit : {true, false}) {
    settings()->SetBool(SettingsKey::NamePlateVisible, atInit);
    options.Init();
    EXPECT_EQ(options.GetOptionValue(OptionType::Nameplate, !atInit), atInit);  // the setting, not the default
    options.SetOptionValue(OptionType::Nameplate, !atInit);
    EXPECT_EQ(settings()->GetBool(SettingsKey::NamePlateVisible, atInit), !atInit);
    options.Clear();
    EXPECT_EQ(settings()->GetBool(SettingsKey::NamePlateVisible, !atInit), atInit);
    // After Clear the answer is the caller's default again. The pass with atInit true proves it:
    // the setting is then true, yet false comes back.
    EXPECT_FALSE(options.GetOptionValue(OptionType::Nameplate, false));
  }
}

}  // namespace
}  // namespace hv
