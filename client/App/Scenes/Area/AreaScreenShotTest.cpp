// The screenshot mode of the real plaza, drawn offscreen and driven by taps, keys and
// the wheel as a user drives it, against the in-process development server: the free
// camera and its zoom, the name-plate and interface options, the shutter, the result
// card, the album save, the upload and the gallery that lists it, and a refused upload.

#include "Core/Players/Face/GazeController.h"
#include "App/AppShellTestSupport.h"
#include "App/Scenes/Title/TitleScenePresenter.h"
#include "Base/Settings/SettingsService.h"
#include "Core/Records/Server/Login.h"
#include "Core/Records/Extensions/TransformExtension.h"
#include "Core/UI/ScreenShot/ScreenshotPresenter.h"
#include "Core/Players/Avatar/Customize/LocalPlayerCustomize.h"
#include "Core/Room/Online/WSClientService.h"
#include "Core/UI/ScreenShot/ScreenshotAPIService.h"
#include "Core/UI/ScreenShot/ScreenshotAlbum.h"
#include "Core/UI/PlayerID/PlayerIDView.h"
#include "Core/UI/ScreenShot/ScreenShotResultView.h"
#include "Core/UI/ScreenShot/ScreenShotShareDialog.h"
#include "Core/UI/ScreenShot/ScreenshotViewer.h"
#include "Localize/ILocalizationService.h"
#include "View/UI/DialogService.h"

#include "engine/App/AppTestSupport.h"
#include "engine/App/Application.h"
#include "engine/App/DesktopRendering.h"
#include "engine/Core/Testing.h"
#include "engine/Input/Input.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Texture2D.h"
#include "engine/Scene/SceneManager.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Label.h"
#include "engine/UI/Screen.h"
#include "engine/UI/UiTestDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <utility>
#include <string>
#include <vector>

namespace hv::testing {
namespace {

namespace fs = std::filesystem;

bool RunUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(30)) {
  return engine::testing::RunUntilReal(done, limit);
}

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

std::string Text(const char* key) { return ServiceLocator::Get<ILocalizationService>()->GetLocalizedValue(key); }

// A picture of the world, not a blank or one-coloured frame: many distinct colours.
size_t DistinctColours(const engine::Texture2D& picture) {
  std::set<uint32_t> colours;
  for (const engine::Color8& c : picture.GetPixels32()) {
    colours.insert(static_cast<uint32_t>(c.r >> 3) << 10 | static_cast<uint32_t>(c.g >> 3) << 5 | (c.b >> 3));
  }
  return colours.size();
}

// Whether `over` is drawn above `under`: by sorting layer first, then by order.
bool DrawnOver(const engine::Canvas* over, const engine::Canvas* under) {
  if (over == nullptr || under == nullptr) return false;
  return std::pair(over->sortingLayer(), over->sortingOrder()) > std::pair(under->sortingLayer(), under->sortingOrder());
}

// A thumbnail's frame: 16:9 as the picture is, `width` wide, not squashed.
void ExpectFramed16By9(const ThumbnailView& view, float width) {
  const engine::Vector2 size = view.ThumbnailRectTransform()->size();
  EXPECT_NEAR(size.x, width, 0.5f);
  EXPECT_NEAR(size.y, width * 9.f / 16.f, 0.5f) << "the picture is squashed";
}

class AreaScreenShotTest : public SignedInShellFixture {
 protected:
  AreaScreenShotTest() : SignedInShellFixture("shots-token", 7001, "Ari") {}
  void SetUp() override {
    SignedInShellFixture::SetUp();
    ServiceLocator::Get<SettingsService>()->Set<std::string>(Login::Atoken, "shots-token", std::nullopt);
    env_.Set("XDG_PICTURES_DIR", (pictures_.path() / "Pictures").c_str());
    std::string error;
    rendering_ = engine::DesktopRendering::Start({.width = 1280, .height = 720, .window = false}, &error);
    if (!rendering_) GTEST_SKIP() << "no offscreen OpenGL here: " << error;
  }
  void TearDown() override {
    rendering_.reset();
    SignedInShellFixture::TearDown();
  }

  // The plaza entered by the title's tap, with this client in its room and dressed.
  bool EnterPlaza() {
    ClientShell::Start();
    auto titleTap = []() -> engine::SceneObject* {
      auto* title = Find<TitleScenePresenter>();
      if (!title || title->View()->OnClickedJoinButtonListener.ListenerCount() == 0) return nullptr;
      auto* join = title->object().transform().Find("TitleCanvas/TitleWindow/JoinButton");
      return join ? &join->object() : nullptr;
    };
    if (!RunUntil([&] { return titleTap() != nullptr; })) return false;
    ui.Click(titleTap());
    return RunUntil([] {
      auto* local = Find<LocalPlayerCustomize>();
      return Built() && InRoom() && ServiceLocator::Get<WSClientService>()->IsAlive() && local &&
             !local->IsLoadingSkin();
    }, kAreaEntryLimit);
  }

  static engine::SceneObject* Named(const std::string& name) {
    for (auto* root : engine::SceneManager::Instance().GetActiveScene()->GetRootGameObjects()) {
      if (root->name() == name) return root;
      if (auto* t = TransformExtension::FindDeepChild(root->transform(), {name})) return t->owner();
    }
    return nullptr;
  }
  static engine::Transform& MainCamera() {
    for (auto* camera : engine::SceneManager::Instance().FindObjectsByType<engine::Camera>()) {
      if (camera->object().name() == "MainCamera") return camera->transform();
    }
    throw std::runtime_error("no main camera");
  }
  // The card of the latest capture, while it is up.
  static ScreenShotResultView* Card() {
    for (auto* o : engine::SceneManager::Instance().GetActiveScene()->GetRootGameObjects()) {
      if (o->name() == "ScreenShotResultView") return o->GetComponent<ScreenShotResultView>();
    }
    return nullptr;
  }
  static size_t ShownNamePlates() {
    size_t shown = 0;
    for (auto* plate : engine::SceneManager::Instance().FindObjectsByType<PlayerIDView>()) shown += plate->IsVisible();
    return shown;
  }
  // Every message the card shows until it has gone.
  static std::vector<std::string> MessagesUntilTheCardGoes(ScreenShotResultView* card) {
    std::vector<std::string> messages;
    engine::Ref<ScreenShotResultView> ref(card);
    EXPECT_TRUE(RunUntil(
        [&] {
          if (ref && !ref->MessageText()->text().empty() &&
              (messages.empty() || messages.back() != ref->MessageText()->text())) {
            messages.push_back(ref->MessageText()->text());
          }
          return !ref;
        },
        std::chrono::seconds(20)))
        << "the card never went";
    return messages;
  }

  engine::apptest::TempDir pictures_;
  engine::apptest::ScopedEnv env_;
  std::unique_ptr<engine::DesktopRendering> rendering_;
  engine::UiTestDriver ui;
};

TEST_F(AreaScreenShotTest, AShotFramedInTheModeIsSavedToTheAlbumUploadedAndListedInTheGallery) {
  ASSERT_TRUE(EnterPlaza()) << "the plaza was never entered";
  ui.Click(ui.FindByName("ScreenShotButton"));
  auto* presenter = Find<ScreenshotPresenter>();
  ASSERT_TRUE(presenter && presenter->IsEnabledScreenShotMode());
  ScreenShotModeView* mode = presenter->ModeView();
  engine::testing::RunFrames(2);

  // The wheel zooms in, and the label says by how much.
  const engine::Vector2 centre{engine::Screen::width() / 2.f, engine::Screen::height() / 2.f};
  for (int i = 0; i < 3; ++i) ui.ScrollAt(centre, {0, -4});
  engine::testing::RunFrames(1);
  auto* zoomLabel = Named("ZoomRatio");
  ASSERT_NE(zoomLabel, nullptr);
  EXPECT_TRUE(zoomLabel->IsActiveSelf());
  EXPECT_EQ(zoomLabel->GetComponent<engine::Label>()->text(), "x1.4");

  // W flies the free camera forward, and the world's camera goes with it.
  const engine::Vector3 start = MainCamera().position();
  const engine::Vector3 forward = MainCamera().forward();
  engine::Input::State().PressKey(engine::Key::W);
  engine::testing::AdvanceSeconds(1.0);
  engine::Input::State().ReleaseKey(engine::Key::W);
  engine::testing::AdvanceSeconds(0.5);
  EXPECT_GT(engine::Vector3::Dot(MainCamera().position() - start, forward), 1.f);
  // S flies it back out past where it began, clear of the player it flew up to.
  engine::Input::State().PressKey(engine::Key::S);
  engine::testing::AdvanceSeconds(2.0);
  engine::Input::State().ReleaseKey(engine::Key::S);
  engine::testing::AdvanceSeconds(0.5);
  EXPECT_LT(engine::Vector3::Dot(MainCamera().position() - start, forward), -0.5f);

  // The options: name plates off and back on; the interface hidden and shown again.
  ui.Click(ui.FindByName("ScreenShotSettingsButton"));
  ASSERT_TRUE(mode->OptionList()->IsShowing());
  engine::testing::RunFrames(2);
  ASSERT_GT(ShownNamePlates(), 0u);
  ui.Click(ui.FindByName("NameTagToggle"));
  engine::testing::RunFrames(2);
  EXPECT_EQ(ShownNamePlates(), 0u);
  EXPECT_FALSE(ServiceLocator::Get<SettingsService>()->GetBool(SettingsKey::NamePlateVisible, true));
  ui.Click(ui.FindByName("NameTagToggle"));
  engine::testing::RunFrames(2);
  EXPECT_GT(ShownNamePlates(), 0u);
  // Looking at the camera off: no avatar turns its eyes to it; on again after.
  auto* gaze = ServiceLocator::Get<ICameraGazeOption>();
  ASSERT_TRUE(gaze->LookAtCamera());
  ui.Click(ui.FindByName("LookAtCameraToggle"));
  engine::testing::RunFrames(2);
  EXPECT_FALSE(gaze->LookAtCamera());
  ASSERT_NE(Find<GazeController>(), nullptr);
  EXPECT_FALSE(Find<GazeController>()->ShouldLookAtMainCamera());
  ui.Click(ui.FindByName("LookAtCameraToggle"));
  engine::testing::RunFrames(2);
  EXPECT_TRUE(gaze->LookAtCamera());
  ui.Click(ui.FindByName("UIInvisibleToggle"));
  engine::testing::RunFrames(2);
  EXPECT_THROW(ui.FindByName("ShutterButton"), engine::NotFoundException) << "hidden with the interface";
  EXPECT_FALSE(zoomLabel->IsActiveInHierarchy());
  ui.Click(ui.FindByName("UIInvisibleToggle"));
  engine::testing::RunFrames(2);
  ui.Click(ui.FindByName("OptionTouchProof"));
  EXPECT_FALSE(mode->OptionList()->IsShowing());

  // The shutter: a card with the saved picture, then the album save from its dialog.
  ui.Click(ui.FindByName("ShutterButton"));
  ASSERT_TRUE(RunUntil([] { return Card() != nullptr; })) << "no card";
  ScreenShotResultView* card = Card();
  const fs::path saved = card->Thumbnail()->ThumbnailFilepath();
  EXPECT_EQ(saved.parent_path(), engine::Application::Instance().CachePath() / "screenshot");
  ASSERT_TRUE(RunUntil([&] { return card->IsLoading(); })) << "never slid in to upload";
  ExpectFramed16By9(*card->Thumbnail(), 372);
  engine::Ref<ScreenShotResultView> cardRef(card);
  ui.Click(&card->Button()->object());
  auto* share = OpenDialog<ScreenShotShareDialog>();
  ASSERT_NE(share, nullptr);
  ExpectFramed16By9(*share->Thumbnail(), 480);
  // Over the mode's buttons and its card, which would otherwise cover its close button.
  const engine::Canvas* modeCanvas = mode->object().GetComponent<engine::Canvas>();
  EXPECT_TRUE(DrawnOver(share->canvas(), modeCanvas));
  EXPECT_TRUE(DrawnOver(share->canvas(), card->object().GetComponent<engine::Canvas>()));
  ASSERT_EQ(share->Buttons()->ShareButtons().size(), 1u);
  ui.Click(&share->Buttons()->ShareButtons()[0].button->object());
  const fs::path album = pictures_.path() / "Pictures" / ScreenshotAlbum::AlbumName;
  ASSERT_TRUE(RunUntil([&] { return fs::exists(album / saved.filename()); })) << "nothing in the album";
  const auto bytes = ReadBytes(album / saved.filename());
  EXPECT_EQ(bytes, ReadBytes(saved));
  ASSERT_GT(bytes.size(), 8u);
  const std::vector<uint8_t> signature{137, 80, 78, 71, 13, 10, 26, 10};
  EXPECT_TRUE(std::equal(signature.begin(), signature.end(), bytes.begin())) << "no PNG signature";
  auto picture = engine::Texture2D::Decode(bytes);
  ASSERT_NE(picture, nullptr) << "not a PNG libpng reads";
  EXPECT_EQ(picture->width(), 1280);
  EXPECT_EQ(picture->height(), 720);
  EXPECT_GT(DistinctColours(*picture), 200u) << "a blank frame, not the world";
  picture->Destroy();

  // The card says the upload went, never the failure, and goes.
  const auto messages = MessagesUntilTheCardGoes(cardRef.Get());
  EXPECT_EQ(messages, (std::vector<std::string>{Text("SCREEN_SHOT_UPLOAD_SUCCEED_MESSAGE")}));
  auto* shareClose = TransformExtension::FindDeepChild(share->owner()->transform(), {"CloseButton"});
  ASSERT_NE(shareClose, nullptr);
  ui.Click(shareClose->owner());
  EXPECT_TRUE(DialogGone<ScreenShotShareDialog>());
  // Its close motion ends before the next tap: until then the dialog, above the mode, takes taps.
  engine::testing::AdvanceSeconds(1.0);

  // The gallery's first page lists it, and its picture is the PUT one.
  ui.Click(ui.FindByName("CameraRollButton"));
  ScreenshotViewer* viewer = nullptr;
  ASSERT_TRUE(RunUntil([&] {
    viewer = Find<ScreenshotViewer>();
    return viewer && viewer->Cells().size() == 1 && viewer->IsCached(viewer->Cells()[0]->GetUniqueKey());
  })) << "the gallery never listed the shot";
  EXPECT_TRUE(DrawnOver(OpenDialog<ScreenshotViewerDialog>()->canvas(), modeCanvas)) << "the album lies under the mode";
  const std::string large = viewer->Cells()[0]->GetLargeImageUrl();
  ASSERT_EQ(large.rfind(Server().BaseUrl(), 0), 0u) << large;
  auto uploaded = Server().UploadedFile(large.substr(Server().BaseUrl().size()));
  ASSERT_TRUE(uploaded.has_value());
  auto put = engine::Texture2D::Decode(ReadBytes(*uploaded));
  ASSERT_NE(put, nullptr);
  EXPECT_EQ(put->width(), 1280);
  EXPECT_EQ(put->height(), 720);
  put->Destroy();
  ui.Click(&OpenDialog<ScreenshotViewerDialog>()->CloseButton()->object());
  EXPECT_TRUE(DialogGone<ScreenshotViewerDialog>());
  engine::testing::AdvanceSeconds(1.0);

  // Leaving the mode puts the HUD back.
  ui.Click(ui.FindByName("ScreenShotCloseButton"));
  EXPECT_FALSE(presenter->IsEnabledScreenShotMode());
  EXPECT_NO_THROW(ui.FindByName("ScreenShotButton"));
}

TEST_F(AreaScreenShotTest, ARefusedUploadShowsItsErrorAndNeverTheSuccess) {
  ASSERT_TRUE(EnterPlaza()) << "the plaza was never entered";
  Server().Api().RegisterCommand("ScreenshotUploadRequest", [](const devserver::Json&) {
    return devserver::Json{{"success", false}, {"note", "No uploads today"}};
  });
  ui.Click(ui.FindByName("ScreenShotButton"));
  engine::testing::RunFrames(2);
  ui.Click(ui.FindByName("ShutterButton"));
  ASSERT_TRUE(RunUntil([] { return Card() != nullptr; })) << "no card";
  const auto messages = MessagesUntilTheCardGoes(Card());
  EXPECT_EQ(messages, (std::vector<std::string>{Text("SCREEN_SHOT_UPLOAD_FAILED_MESSAGE")}));
  EXPECT_NE(std::find(shown_.begin(), shown_.end(), "No uploads today"), shown_.end())
      << "the server's note is shown";
  auto page = Await(ServiceLocator::Get<ScreenshotAPIService>()->RequestScreenshotsAsync(1, {}));
  EXPECT_EQ(page.screenshots_size(), 0);
}

}  // namespace
}  // namespace hv::testing
