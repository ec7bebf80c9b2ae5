/*
 * Runs the screenshot mode end to end, from button taps to the file in the album and the picture
 * in the gallery, with a fake screen capture and a test server behind it. The fixture replaces the
 * platform services, points the cache and pictures directories at a temporary folder, and builds
 * the HUD, the free camera and the presenter by hand; small overlays and a small card stand for
 * the real ones. Tests act through taps, keys and touches, then run frames or poll until the
 * asynchronous work shows its result. What the presenter does is read back from the HUD, the
 * cameras, the options and the card. The last two tests need no presenter or services and check
 * the camera movement, the zoom arithmetic and the collision on their own.
 */
#include "Core/UI/CoreServiceBindings.h"
#include "Core/UI/ScreenShot/ScreenshotPresenter.h"

#include "AV/VibrationServiceFake.h"
#include "AV/SoundEffectServiceFake.h"
#include "Base/Settings/SettingsService.h"
#include "Core/Services/InputSettings/InputSettingsRepository.h"
#include "Core/Players/Input/InputAxes.h"
#include "Core/Players/Input/InputButton.h"
#include "Core/UI/ScreenShot/ScreenShotTestSupport.h"
#include "Core/UI/ScreenShot/ScreenshotAPIService.h"
#include "Core/UI/ScreenShot/ScreenshotAlbum.h"
#include "Core/UI/ScreenShot/ScreenshotOptionService.h"
#include "Core/Services/User/SessionTestSupport.h"
#include "Localize/StandInLocalizationService.h"
#include "Core/UI/ScreenShot/ScreenShotDialogTemplates.h"
#include "Core/UI/ScreenShot/ScreenShotShareDialog.h"
#include "Core/UI/ScreenShot/ScreenshotViewer.h"
#include "View/UI/DialogService.h"
#include "View/UI/DialogTemplates.h"

#include "engine/Assets/AssetRegistry.h"

#include "engine/App/AppTestSupport.h"
#include "engine/Core/Testing.h"
#include "engine/Input/Input.h"
#include "engine/Physics/Collider.h"
#include "engine/Physics/RigidBody.h"
#include "engine/UI/Screen.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/UiTestDriver.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace hv {
namespace {

namespace fs = std::filesystem;
using dialog_templates::MakeButton;
using dialog_templates::MakeRect;
using dialog_templates::Rect;
using dialog_templates::Stretch;

// Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an empty
// vector, not an error, so two missing files would compare equal; check that a file exists before
// comparing.
std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

// The smallest overlay: close and shutter buttons and the grid toggle.
ScreenShotModeView* SmallModeView() {
  auto* root = MakeRect("ScreenShotModeView", nullptr);
  Stretch(root);
  // Lower than the card's 70, so a result card lies above the overlay it was shot from.
  root->AddComponent<engine::Canvas>()->SetSortingOrder(60);
  root->AddComponent<engine::CanvasRaycaster>();
  auto* close = MakeButton("ScreenShotCloseButton", root, {-300, 0});
  auto* shutter = MakeButton("ShutterButton", root, {300, 0});
  auto* list = MakeRect("OptionList", root);
  auto* options = list->AddComponent<OptionListView>();
  // The name and the parent both matter: the symmetry test finds this toggle as a direct child of
  // the option list by the path GridToggle.
  auto* gridObject = MakeRect("GridToggle", list);
  gridObject->AddComponent<engine::Image>();
  auto* grid = gridObject->AddComponent<engine::Toggle>();
  options->AddOption(OptionListView::Option::Grid, grid);
  auto* frame = MakeRect("Pillarbox", root);
  auto* pillarbox = frame->AddComponent<Pillarbox>();
  auto* view = root->AddComponent<ScreenShotModeView>();
  view->SetParts({.closeButton = close, .shutterButton = shutter, .optionListView = options, .pillarbox = pillarbox});
  return view;
}

// The small overlay with a touch panel: the movement stick at the screen's centre.
ScreenShotModeView* TouchModeView() {
  // Builds on the small overlay and sets its parts a second time. The getters are read while the
  // argument is being built, before SetParts runs, so the buttons and the option list set earlier
  // carry over into the new set.
  ScreenShotModeView* view = SmallModeView();
  auto* panel = MakeRect("MobileView", &view->object());
  auto* knob = MakeRect("MovementKnob", panel);
  Rect(knob).SetSizeDelta({200, 200});
  knob->AddComponent<engine::Image>();
  auto* stick = knob->AddComponent<InputAxes>();
  stick->SetActionName("Movement");
  // Sits on the same object as the stick, so one finger on the knob reaches both: the axis gives
  // the direction and the button tells that the stick is held.
  auto* held = knob->AddComponent<InputButton>();
  held->SetActionName("MovementJoystickSupporter");
  auto* input = panel->AddComponent<MobileInputView>();
  input->InputAxes.push_back(stick);
  input->InputButtons.push_back(held);
  view->SetParts({.closeButton = view->CloseButton(),
                  .shutterButton = view->ShutterButton(),
                  .mobileView = panel,
                  .mobileInputView = input,
                  .optionListView = view->OptionList()});
  return view;
}

ScreenShotResultView* SmallCard() {
  // Card() finds the card by this root name, so the two strings have to stay equal.
  auto* root = MakeRect("ScreenShotResultView", nullptr);
  Stretch(root);
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->SetSortingOrder(70);
  root->AddComponent<engine::CanvasRaycaster>();
  auto* body = MakeRect("Body", root);
  // 384 by 216 is 16:9, the same shape as the 1280 by 720 capture.
  Rect(body).SetSizeDelta({384, 216});
  auto* picture = MakeRect("Thumbnail", body);
  auto* thumbnail = picture->AddComponent<ThumbnailView>();
  thumbnail->SetRawImage(picture->AddComponent<engine::RawImage>());
  auto* spinner = MakeRect("Loading", body);
  auto* loading = spinner->AddComponent<LoadingImage>();
  loading->SetLoadingImage(&spinner->transform());
  auto* button = MakeButton("ScreenShotResultButton", body, {0, 0});
  auto* message = MakeRect("Message", body);
  auto* group = message->AddComponent<engine::CanvasGroup>();
  auto* text = MakeRect("Text", message)->AddComponent<engine::Label>();
  // The message is added after the button and so lies over it; a label that took rays could catch
  // the tap meant for the button.
  text->SetRaycastTarget(false);
  auto* card = root->AddComponent<ScreenShotResultView>();
  card->SetParts({.canvas = canvas,
                  .body = &Rect(body),
                  .thumbnailView = thumbnail,
                  .loadingImage = loading,
                  .button = button,
                  .messageCanvasGroup = group,
                  .messageText = text});
  return card;
}

// A signed-out session with the core services bound and a presenter ready to enter the mode. Tests
// that upload or list pictures call SignUp first. The raw pointers only observe; nothing here
// deletes them.
class ScreenshotPresenterTest : public testing::SessionFixture {
 protected:
  ScreenshotPresenterTest() : SessionFixture(hv::BindCoreServices) {}
  void SetUp() override {
    SessionFixture::SetUp();
    // Shots are written below this directory; the upload test expects them in its screenshot
    // subfolder.
    engine::Application::Instance().SetCachePath(pictures.path() / "cache");
    // On Linux this variable names the user's pictures folder, so the album copy lands in the
    // temporary directory and not in the home of whoever runs the tests.
    env.Set("XDG_PICTURES_DIR", (pictures.path() / "Pictures").c_str());
    // The pointer is kept so that a test can count the vibrations and read their types.
    ServiceLocator::Add<IVibrationService>(vibrations = new VibrationServiceFake());
    ServiceLocator::Add<ISoundEffectService>(new SoundEffectServiceFake());
    // The size fixes what the upload test finds after decoding the uploaded file: 1280 by 720.
    ServiceLocator::Add<IScreenCapture>(new testing::FakeScreenCapture(1280, 720));
    // Tests compare the card's message with these exact texts, so a change here has to be made
    // there too.
    StandInLocalizationService::Install().SetTable({{"SCREEN_SHOT_UPLOAD_SUCCEED_MESSAGE", "Uploaded"},
                                                     {"SCREEN_SHOT_UPLOAD_FAILED_MESSAGE", "Upload failed"},
                                                     {"SCREEN_SHOT_SAVED_MESSAGE", "Saved"}});
    dialog_templates::BuildUIRoot();
    // Starting from an explicit array keeps the value an array even when there are no templates; a
    // default-constructed value would be null.
    nlohmann::json dialogs = nlohmann::json::array();
    for (const auto& t : screenshot_dialogs::Templates()) {
      // The asset name is formed the same way here and in the master entry below, and the two have
      // to agree: a template named Foo is registered as Dialogs/Foo and listed with dialogName Foo
      // and Asset Dialogs/Foo.
      engine::AssetRegistry::Instance().RegisterTemplate("Dialogs/" + t.name, t.build);
      dialogs.push_back({{"dialogName", t.name}, {"Asset", "Dialogs/" + t.name}});
    }
    engine::AssetRegistry::Instance().RegisterAsset(
        "Dialog/DialogMaster", std::make_shared<nlohmann::json>(nlohmann::json{
                                   {"settings", nlohmann::json::object()}, {"dialogs", std::move(dialogs)}}));
    auto* hudObject = MakeRect("HudCanvas", nullptr);
    hudObject->AddComponent<engine::Canvas>();
    hud = hudObject->AddComponent<InGameUIController>();
    auto* cameraObject = engine::SceneObject::Create("ScreenshotCamera");
    rig = cameraObject->AddComponent<engine::RigCamera>();
    free = cameraObject->AddComponent<ScreenshotCameraTransformController>();
    free->SetParts(nullptr, rig, {});
    zoom = cameraObject->AddComponent<ScreenshotCameraZoomController>();
    zoom->SetRigCamera(rig);
    // All three start disabled, so finding them enabled after entry shows that the presenter did
    // it.
    rig->SetEnabled(false);
    free->SetEnabled(false);
    zoom->SetEnabled(false);
    presenter = hudObject->AddComponent<ScreenshotPresenter>();
    // Called by hand in place of the scope's injection. The platform strategy needs the services
    // and the parts, so it can't exist before the SetParts call that follows.
    presenter->Construct(ServiceLocator::Get<ScreenshotOptionService>(), vibrations,
                         ServiceLocator::Get<InputSettingsRepository>(), ServiceLocator::Get<DialogService>(),
                         ServiceLocator::Get<ScreenshotService>(), ServiceLocator::Get<ScreenshotAPIService>(),
                         ServiceLocator::Get<ILocalizationService>(), ServiceLocator::Get<LockFunctionService>(),
                         ServiceLocator::Get<SettingsService>(), ServiceLocator::Get<AVPlayerService>());
    // The status handler, the focus camera and the drone are left out and stay null, so the tests
    // using this setup also show that the mode works without them.
    presenter->SetParts({.inGameUIController = hud,
                         .screenShotCameraController = free,
                         .screenShotCameraZoomController = zoom,
                         .modeView = SmallModeView,
                         .resultView = SmallCard});
    // Gives the new components a first frame before a test acts on them.
    engine::testing::RunFrames(1);
  }

  // The first T on an active object in the active scene, or null. Meant for polling: dialogs
  // appear some frames after they were asked for.
  template <class T>
  static T* Live() {
    for (auto* o : engine::SceneManager::Instance().GetActiveScene()->GetRootGameObjects()) {
      for (auto* c : o->GetComponentsInChildren<T>(false)) return c;
    }
    return nullptr;
  }

  // Loads the gallery through the dialog service, shows it and waits for its viewer. Null means
  // that the dialog did not load or the viewer did not appear in time. It uses EXPECT because the
  // ASSERT macros can't be used in a function that returns a value, so callers have to check the
  // result themselves.
  ScreenshotViewer* OpenGallery() {
    auto loading = ServiceLocator::Get<DialogService>()->LoadDialogAsync<ScreenshotViewerDialog>(nullptr, {});
    EXPECT_TRUE(engine::testing::RunUntilReal([&] { return loading.IsCompleted(); }));
    if (loading.Result() == nullptr) return nullptr;
    loading.Result()->Show();
    ScreenshotViewer* viewer = nullptr;
    EXPECT_TRUE(engine::testing::RunUntilReal([&] { return (viewer = Live<ScreenshotViewer>()) != nullptr; }));
    return viewer;
  }
  static bool Loading(ScreenshotViewer* viewer) {
    // Reads the object's own flag, which doesn't depend on whether its parents are active.
    return viewer->transform().Find("LoadingImage")->object().IsActiveSelf();
  }
  static bool EmptyNoteShown(ScreenshotViewer* viewer) {
    return viewer->transform().Find("ScrollView/Viewport/EmptyNote")->object().IsActiveSelf();
  }

  // Null until a capture has made its card. It returns the first match, so a test that shoots
  // twice has to wait until the first card is gone before it asks for the second.
  ScreenShotResultView* Card() {
    for (auto* o : engine::SceneManager::Instance().GetActiveScene()->GetRootGameObjects()) {
      if (o->name() == "ScreenShotResultView") return o->template GetComponent<ScreenShotResultView>();
    }
    return nullptr;
  }

  // Declared before env, so it is destroyed after it: the directory outlives the variable that
  // points into it.
  engine::apptest::TempDir pictures;
  engine::apptest::ScopedEnv env;
  VibrationServiceFake* vibrations = nullptr;
  InGameUIController* hud = nullptr;
  engine::RigCamera* rig = nullptr;
  ScreenshotCameraTransformController* free = nullptr;
  ScreenshotCameraZoomController* zoom = nullptr;
  ScreenshotPresenter* presenter = nullptr;
  engine::UiTestDriver ui;
};

TEST_F(ScreenshotPresenterTest, EnteringAndLeavingIsSymmetric) {
  auto* input = ServiceLocator::Get<InputSettingsRepository>();
  auto* settings = ServiceLocator::Get<SettingsService>();
  // Gives the setting a known value before entry, so the check after leaving compares against
  // something the test chose.
  settings->SetBool(SettingsKey::NamePlateVisible, true);
  presenter->OnClickedScreenShotModeButton();
  presenter->EnabledScreenShotMode();  // a second entry changes nothing
  ASSERT_TRUE(presenter->IsEnabledScreenShotMode());
  // The state from before plus ScreenShot. Had the second entry pushed again there would be three,
  // and one leave would not bring the history back to one.
  EXPECT_EQ(hud->StateHistory().size(), 2u);
  EXPECT_EQ(hud->CurrentState(), InGameUIController::State::ScreenShot);
  EXPECT_FALSE(input->IsMovable());
  EXPECT_TRUE(free->enabled());
  EXPECT_TRUE(rig->enabled());
  EXPECT_TRUE(zoom->enabled());

  // The list's toggles reach the options, and the options the overlay.
  engine::testing::RunFrames(1);
  ScreenShotModeView* view = presenter->ModeView();
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->Frame()->IsActiveSelf());
  // The list has to be open, and a frame run, before the click can land on its toggle.
  view->OptionList()->Show();
  engine::testing::RunFrames(1);
  ui.Click(&view->OptionList()->object().transform().Find("GridToggle")->object());
  EXPECT_TRUE(ServiceLocator::Get<ScreenshotOptionService>()->GetOptionValue(OptionType::Grid, false));
  EXPECT_TRUE(view->Frame()->IsActiveSelf());
  // Turned off inside the mode; the player's own setting must nevertheless read true after
  // leaving.
  ServiceLocator::Get<ScreenshotOptionService>()->SetOptionValue(OptionType::Nameplate, false);

  // Leaves through the button rather than the method, so the close tap's feedback counts in the
  // vibration total below.
  ui.Click(&view->CloseButton()->object());
  EXPECT_FALSE(presenter->IsEnabledScreenShotMode());
  EXPECT_EQ(hud->StateHistory().size(), 1u);
  EXPECT_TRUE(input->IsMovable());
  EXPECT_FALSE(free->enabled());
  EXPECT_FALSE(rig->enabled());
  EXPECT_TRUE(settings->GetBool(SettingsKey::NamePlateVisible, false));
  // Grid was true a moment ago, so reading false shows that the option did not outlive the mode.
  EXPECT_FALSE(ServiceLocator::Get<ScreenshotOptionService>()->GetOptionValue(OptionType::Grid, false));
  // The direct call to EnabledScreenShotMode and the click on the grid toggle add none.
  EXPECT_EQ(vibrations->Calls().size(), 2u);  // the HUD button and the close button
  // The HUD button gives the tap feedback (its light vibration and the tap sound).
  EXPECT_EQ(vibrations->Calls().front(), VibrationType::ImpactLight);
}

TEST_F(ScreenshotPresenterTest, TheDroneChordWorksWithTheModeOffAndLeavingKeepsTheDrone) {
  auto* droneObject = engine::SceneObject::Create("Drone");
  // The object is inactive while the component is added and switched off, so the drone is never
  // live before the chord turns it on.
  droneObject->SetActive(false);
  auto* drone = droneObject->AddComponent<WebGLScreenShotCameraController>();
  drone->SetEnabled(false);
  droneObject->SetActive(true);
  // Parts are set as a whole: a member left out becomes null, so the others are repeated here
  // along with the drone.
  presenter->SetParts({.inGameUIController = hud,
                       .screenShotCameraController = free,
                       .screenShotCameraZoomController = zoom,
                       .droneCamera = drone,
                       .modeView = SmallModeView,
                       .resultView = SmallCard});
  // Both keys go down before the frame runs, so one update sees Shift held and Tab freshly
  // pressed. The second frame lets the release be seen; without it the next chord might not count
  // as a new press.
  auto chord = [] {
    auto& in = engine::Input::State();
    in.PressKey(engine::Key::LeftShift);
    in.PressKey(engine::Key::Tab);
    engine::testing::RunFrames(1);
    in.ReleaseKey(engine::Key::Tab);
    in.ReleaseKey(engine::Key::LeftShift);
    engine::testing::RunFrames(1);
  };
  ASSERT_FALSE(presenter->IsEnabledScreenShotMode());
  chord();
  EXPECT_TRUE(drone->enabled());
  presenter->EnabledScreenShotMode();
  // One frame with the mode on lets the presenter hand the cameras their permissions while the
  // drone is active.
  engine::testing::RunFrames(1);
  presenter->UnEnabledScreenShotMode();
  EXPECT_TRUE(drone->enabled());
  chord();
  EXPECT_FALSE(drone->enabled());
}

TEST_F(ScreenshotPresenterTest, AShotIsSavedUploadedListedAndSavedToTheAlbum) {
  SignUp("Photographer");
  presenter->EnabledScreenShotMode();
  engine::testing::RunFrames(1);
  ui.Click(&presenter->ModeView()->ShutterButton()->object());
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return Card() != nullptr; }));
  ScreenShotResultView* card = Card();
  // Taken as a copy because the path is still needed after the card has gone.
  const fs::path saved = card->Thumbnail()->ThumbnailFilepath();
  EXPECT_EQ(saved.parent_path(), pictures.path() / "cache" / "screenshot");

  // Once slid in, a tap on the card opens the share dialog, whose download copies the
  // file into the album.
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return card->IsLoading(); }));  // slid in, uploading
  ui.Click(&card->Button()->object());
  ScreenShotShareDialog* share = nullptr;
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return (share = Live<ScreenShotShareDialog>()) != nullptr; }));
  // On the desktop the dialog offers download and nothing else.
  ASSERT_EQ(share->Buttons()->ShareButtons().size(), 1u);
  EXPECT_EQ(share->Buttons()->ShareButtons()[0].buttonType, ShareButtonGroup::ButtonType::Download);
  // The dialog can be found before its picture is there, so the path is awaited separately.
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return !share->Thumbnail()->ThumbnailFilepath().empty(); }));
  // Taps reach its buttons once it has come in.
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return !share->IsAnimating(); }));
  ui.Click(&share->Buttons()->ShareButtons()[0].button->object());
  const fs::path album = pictures.path() / "Pictures" / ScreenshotAlbum::AlbumName;
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return fs::exists(album / saved.filename()); }));
  EXPECT_EQ(ReadBytes(album / saved.filename()), ReadBytes(saved));
  engine::Ref<ScreenShotResultView> ref(card);  // the card goes by itself once it has said so
  // The check of ref comes first: if the card goes before the text was seen, the wait fails
  // instead of reading a destroyed object.
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return ref && ref->MessageText()->text() == "Uploaded"; }));

  // The server lists the uploaded picture, which is the 16:9 PNG of the screen.
  auto page = Await(ServiceLocator::Get<ScreenshotAPIService>()->RequestScreenshotsAsync(1, {}));
  ASSERT_TRUE(page.success());
  ASSERT_EQ(page.screenshots_size(), 1);
  // One picture fits on the first page, so there is nothing to continue with.
  EXPECT_FALSE(page.has_nextpageid());
  // The server is asked by the part after its base URL, which is cut off by length alone. The text
  // has to begin with that URL; substr throws if it is shorter.
  const std::string address = page.screenshots(0).l().substr(Server().BaseUrl().size());
  auto uploaded = Server().UploadedFile(address);
  ASSERT_TRUE(uploaded.has_value());
  auto picture = engine::Texture2D::Decode(ReadBytes(*uploaded));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->width(), 1280);
  EXPECT_EQ(picture->height(), 720);

  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return !ref; }, std::chrono::seconds(20)));
  // The share dialog outlives the card it was opened from, so it is closed by hand before the
  // gallery opens.
  share->Close();

  // The gallery's first page holds the picture, and its small image comes down once in view.
  ScreenshotViewer* viewer = OpenGallery();
  ASSERT_NE(viewer, nullptr);
  // Waits for the cell, its image and the end of loading together. The size test comes first and
  // keeps Cells()[0] from being read while the list is empty.
  ASSERT_TRUE(engine::testing::RunUntilReal([&] {
    return viewer->Cells().size() == 1 && viewer->IsCached(viewer->Cells()[0]->GetUniqueKey()) && !Loading(viewer);
  }));
  EXPECT_FALSE(EmptyNoteShown(viewer)) << "a listed album is not empty";
  EXPECT_EQ(viewer->Cells()[0]->GetLargeImageUrl(), page.screenshots(0).l());
  EXPECT_FALSE(viewer->NextPageId(0).has_value());
  // One cell, one small image; the large one is not fetched just by listing it.
  EXPECT_EQ(viewer->StartedDownloads(), 1u);
}

// Nothing shot yet: the album says so in place of the list, once the server answered.
TEST_F(ScreenshotPresenterTest, AnEmptyAlbumSaysSo) {
  SignUp("Newcomer");
  ScreenshotViewer* viewer = OpenGallery();
  ASSERT_NE(viewer, nullptr);
  // Has to stay directly after OpenGallery: that returns as soon as the viewer exists, and any
  // further waiting would let the answer arrive.
  EXPECT_FALSE(EmptyNoteShown(viewer)) << "not before the server answered";
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return EmptyNoteShown(viewer); }));
  EXPECT_FALSE(Loading(viewer));
  EXPECT_TRUE(viewer->Cells().empty());
}

TEST_F(ScreenshotPresenterTest, AFailedUploadSaysSoAndNeverTheSuccess) {
  SignUp("Photographer");
  struct Case {
    const char* what;
    devserver::Json answer;
  };
  // One answer refuses outright; the other reports success but gives no address to upload to, so
  // the success flag alone must not lead to the success message.
  const Case cases[] = {
      {"refused", {{"success", false}, {"note", "No uploads today"}}},
      {"no address", {{"success", true}, {"note", ""}, {"uploadUrl", ""}}},
  };
  for (const Case& c : cases) {
    // The answer is copied into the handler, which therefore doesn't depend on the loop's case
    // staying alive.
    Server().Api().RegisterCommand("ScreenshotUploadRequest", [answer = c.answer](const devserver::Json&) { return answer; });
    presenter->EnabledScreenShotMode();
    presenter->Shoot();
    ASSERT_TRUE(engine::testing::RunUntilReal([&] { return Card() != nullptr; })) << c.what;
    ScreenShotResultView* card = Card();
    std::vector<std::string> messages;
    engine::Ref<ScreenShotResultView> ref(card);
    // The predicate does two jobs: on each poll it notes the card's text if it differs from the
    // last one noted, and it ends once the card is gone. Keeping the whole sequence shows a
    // success message that appeared briefly before the failure, which a look at the last text
    // would miss.
    ASSERT_TRUE(engine::testing::RunUntilReal(
        [&] {
          if (ref && (messages.empty() || messages.back() != ref->MessageText()->text())) {
            messages.push_back(ref->MessageText()->text());
          }
          return !ref;
        },
        std::chrono::seconds(20)))
        << c.what;
    EXPECT_EQ(messages.back(), "Upload failed") << c.what;
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "Uploaded"), 0) << c.what;
    EXPECT_FALSE(shown_.empty()) << c.what;  // the note, or the missing address, in a dialog
    // Without leaving, the next round's EnabledScreenShotMode would change nothing and both cases
    // would share one entry.
    presenter->UnEnabledScreenShotMode();
  }
}

TEST_F(ScreenshotPresenterTest, TheZoomLabelHidesRatiosThatReadOne) {
  struct Case {
    float ratio;
    bool shown;
  };
  // The label has one decimal: 0.96 and 1.04 both read 1.0 and hide, 0.94 reads 0.9 and 1.06 reads
  // 1.1. As a float 1.05 is slightly below its decimal value, about 1.04999995, so it still reads
  // 1.0.
  for (const Case& c : {Case{0.96f, false}, Case{1.04f, false}, Case{1.05f, false}, Case{0.94f, true},
                        Case{1.06f, true}, Case{2.f, true}}) {
    EXPECT_EQ(ZoomRatioView::ShowsRatio(c.ratio), c.shown) << c.ratio;
  }
  auto* label = MakeRect("Zoom", nullptr)->AddComponent<engine::Label>();
  auto* view = label->object().AddComponent<ZoomRatioView>();
  view->SetText(label);
  view->SetZoomRatio(1.06f, false);
  EXPECT_EQ(label->text(), "x1.1");
  EXPECT_TRUE(label->object().IsActiveSelf());
  // A ratio of 2 would be shown, so the label can be hidden here by the flag alone.
  view->SetZoomRatio(2.f, true);  // the interface hidden
  EXPECT_FALSE(label->object().IsActiveSelf());
}

TEST_F(ScreenshotPresenterTest, OnTouchInputTheStickFliesTheCameraAndTwoFingersPinch) {
  ServiceLocator::Get<InputSettingsRepository>()->SetInputHandlerType(InputHandlerType::Mobile);
  // Swaps in the touch overlay. This has to come before entry, which is when the factory is
  // called.
  presenter->SetParts({.inGameUIController = hud,
                       .screenShotCameraController = free,
                       .screenShotCameraZoomController = zoom,
                       .modeView = TouchModeView,
                       .resultView = SmallCard});
  // A value chosen before entry, since the mode sets its own lens; the last line of the test
  // expects exactly this one back.
  rig->fieldOfView = 60.f;
  presenter->EnabledScreenShotMode();
  engine::testing::RunFrames(2);
  ASSERT_TRUE(presenter->ModeView()->MobileView()->IsActiveSelf());
  const engine::Vector3 start = free->transform().position();
  const engine::Vector3 forward = free->transform().forward();

  // Holding the stick up flies forward, and counts as moving while held.
  bool movingWhileHeld = false;
  auto& in = engine::Input::State();
  const engine::Vector2 centre{static_cast<float>(engine::Screen::width()) / 2,
                               static_cast<float>(engine::Screen::height()) / 2};
  // The touch begins on the knob and gets a frame of its own, so the stick is held before the
  // finger moves.
  in.BeginTouch(0, centre);
  engine::testing::RunFrames(1);
  // Ten frames, each 20 pixels further up, ending 200 pixels above the centre.
  for (int i = 1; i <= 10; ++i) {
    in.MoveTouch(0, centre + engine::Vector2{0, 20.f * static_cast<float>(i)});
    engine::testing::RunFrames(1);
    // Gathered over all frames, because the first small movement need not count as moving yet.
    movingWhileHeld = movingWhileHeld || free->IsMoving();
  }
  in.EndTouch(0);
  engine::testing::RunFrames(2);
  EXPECT_TRUE(movingWhileHeld);
  EXPECT_FALSE(free->IsMoving());
  // Projected on the forward direction from before the flight, so a drift sideways or up would not
  // count.
  EXPECT_GT(engine::Vector3::Dot(free->transform().position() - start, forward), 0.3f);

  // Two fingers spread by 600 pixels: the closest zoom, ratio 2.
  in.BeginTouch(0, {200, 100});
  // The fingers start at x 200 and 800, 600 pixels apart.
  in.BeginTouch(1, {800, 100});
  engine::testing::RunFrames(1);
  // Now from -100 to 1100, 1200 pixels apart. Ratio 2 is what a zoom coefficient of 0.5 gives.
  in.MoveTouch(0, {-100, 100});
  in.MoveTouch(1, {1100, 100});
  engine::testing::RunFrames(1);
  EXPECT_NEAR(zoom->GetZoomRatio(), 2.f, 1e-4f);
  // Now 400 pixels apart, 200 less than at the start of the pinch, and the coefficient is 1.2. It
  // follows from the starting distance, not from the 1200 of the step before, so reaching the
  // limit leaves no offset behind.
  in.MoveTouch(0, {300, 100});
  in.MoveTouch(1, {700, 100});
  engine::testing::RunFrames(1);
  EXPECT_NEAR(zoom->ZoomCoef(), 1.2f, 1e-4f);
  in.EndTouch(0);
  in.EndTouch(1);
  engine::testing::RunFrames(1);

  presenter->UnEnabledScreenShotMode();
  EXPECT_FLOAT_EQ(rig->fieldOfView, 60.f);
}

TEST(ScreenshotCameraTest, MovementIsSmoothedAndCappedAndTheWheelZoomsWithinBounds) {
  using Controller = ScreenshotCameraTransformController;
  // A diagonal full input flies as fast as a straight one: 3 units a second at speed 0.1.
  engine::Vector3 v;
  // Each step closes 60 percent of the gap to the target speed, so after 40 steps the rest is
  // negligible. The input (1, 0, 1) has length 1.41; without the cap the speed would settle near
  // 4.24 instead of 3.
  for (int i = 0; i < 40; ++i) v = Controller::NextVelocity(v, {1, 0, 1}, 0.1f);
  EXPECT_NEAR(v.magnitude(), 3.f, 1e-3f);
  // The first step from rest: 0.6 of 3 gives 1.8.
  EXPECT_NEAR(Controller::NextVelocity({}, {0, 0, 1}, 0.1f).z, 3.f * 0.6f, 1e-5f);
  // Two inputs in the same direction don't add up to 2, and opposite ones cancel to 0.
  EXPECT_EQ(Controller::VerticalInput(true, true, false, false), 1.f);
  EXPECT_EQ(Controller::VerticalInput(true, false, true, false), 0.f);
  using Zoom = ScreenshotCameraZoomController;
  EXPECT_NEAR(Zoom::NextWheelCoef(1.f, 1.f, Zoom::WheelSensitivity, 0.5f, 1.5f), 1.025f, 1e-6f);
  // At 0.025 for each unit of the wheel, ten units would lead to about 1.74, so the upper bound
  // holds; the next line would fall to about 0.26 and stops at 0.5. The results are the bounds
  // themselves, so exact comparison works.
  EXPECT_EQ(Zoom::NextWheelCoef(1.49f, 10.f, Zoom::WheelSensitivity, 0.5f, 1.5f), 1.5f);
  EXPECT_EQ(Zoom::NextWheelCoef(0.51f, -10.f, Zoom::WheelSensitivity, 0.5f, 1.5f), 0.5f);
}

TEST(ScreenshotCameraTest, AFreeCameraWithABodyFliesUntilAWallStopsIt) {
  engine::testing::TestLoop loop;
  auto* wall = engine::SceneObject::Create("Wall");
  wall->transform().SetPosition({0, 0, 3});
  wall->transform().SetLocalScale({10, 10, 0.2f});
  wall->AddComponent<engine::BoxCollider>();
  auto* camera = engine::SceneObject::Create("ScreenshotCamera");
  // Kept inactive until the body and the collider are attached and handed over, so the controller
  // first goes live with its final setup.
  camera->SetActive(false);
  auto* free = camera->AddComponent<ScreenshotCameraTransformController>();
  auto* body = camera->AddComponent<engine::RigidBody>();
  // Without gravity and rotation, the movement along z comes from the key alone and the hit on the
  // wall can't turn the camera.
  body->SetUseGravity(false);
  body->SetConstraints(engine::RigidBodyConstraints::FreezeRotation);
  auto* collider = camera->AddComponent<engine::SphereCollider>();
  collider->SetRadius(0.2f);
  free->SetEnabled(false);
  free->SetBody(body, collider);
  camera->SetActive(true);
  EXPECT_FALSE(collider->enabled()) << "no collider while the controller is off";

  free->SetEnabled(true);
  EXPECT_TRUE(collider->enabled());
  engine::Input::State().PressKey(engine::Key::W);
  engine::testing::AdvanceSeconds(3.0);  // 9 m at full speed, were nothing in the way
  engine::Input::State().ReleaseKey(engine::Key::W);
  // Time for the smoothed speed to run out after the key is released, so the position is read at
  // rest.
  engine::testing::AdvanceSeconds(0.5);
  const float z = camera->transform().position().z;
  EXPECT_GT(z, 2.f) << "it flew";
  // The sphere touches the wall with its centre at 2.9 - 0.2 = 2.7. The limit of 2.95 leaves room
  // for the solver to let it sink in a little, yet lies before the wall's middle at 3.
  EXPECT_LT(z, 2.95f) << "the wall's face is at 2.9, the sphere's radius 0.2";
  free->SetEnabled(false);
  EXPECT_FALSE(collider->enabled());
}

}  // namespace
}  // namespace hv
