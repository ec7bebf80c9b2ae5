/*
 * Drives the review dialog in a fixture scene by clicking its buttons, with fakes for the
 * application, device and store services. Some tests enter through ReviewService or
 * GFDialogService and check the stored version and opened URLs; others call the presenter directly
 * to check only its answer. The tests start a task, wait for the dialog to settle and then act,
 * since an unanswered task stays pending.
 */
#include "GameFramework/Review/GFReviewDialog.h"

#include "Base/ApplicationService.h"
#include "Localize/LocalizeServiceBindings.h"
#include "GameFramework/GameFrameworkServiceBindings.h"
#include "Base/ApplicationServiceImplFake.h"
#include "Base/DeviceService.h"
#include "Base/DeviceServiceImplFake.h"
#include "Base/Native/PlayStoreService.h"
#include "Base/Native/PlayStoreServiceImplFake.h"
#include "Base/Settings/SettingsService.h"
#include "GameFramework/GFAppIconTextureLoader.h"
#include "GameFramework/GFDialogService.h"
#include "GameFramework/Review/GFReviewDialogPresenter.h"
#include "GameFramework/Review/ReviewRequester.h"
#include "GameFramework/Review/ReviewService.h"

#include "View/UI/DialogTestSupport.h"

#include "engine/App/AppTestSupport.h"
#include "engine/App/Application.h"
#include "engine/Render/Texture2D.h"
#include "engine/Storage/Preferences.h"

#include <memory>
#include <string>
#include <vector>

namespace hv::testing {
namespace {

using engine::apptest::RecordingUrlOpener;

class GFReviewDialogTest : public DialogFixture {
 protected:
  void RegisterMoreTemplates() override {
    RegisterTemplate<GFReviewDialog>("GFReviewDialog", [](GFReviewDialog& d, engine::SceneObject& body) {
      d.SetIconImage(MakeRect("Icon", &body)->AddComponent<engine::RawImage>());
      d.SetOkButton(MakeButton("OkButton", &body, {150, -120}));
      d.SetCancelButton(MakeButton("CancelButton", &body, {-150, -120}));
      d.SetCloseButton(MakeButton("CloseButton", &body, {250, 160}));
    });
  }
  // The base fixture is set up first, then the service bindings, then the fakes. The preferences
  // go to a temporary directory, so each test starts without a stored request time or reviewed
  // version.
  void SetUp() override {
    DialogFixture::SetUp();
    BindLocalizeServices();
    BindGameFrameworkServices();
    engine::Application::Instance().SetPersistentDataPath(dir.path());
    engine::Preferences::SetDefaultPath(dir.path() / "preferences.sqlite3");
    engine::Application::Instance().SetUrlOpener(urls);
    auto appImpl = std::make_unique<ApplicationServiceImplFake>();
    // Any version above 0 passes the version rule while none is stored; 120 is also the value
    // expected in the settings after OK.
    appImpl->internalVersion = "120";
    appImpl->reviewUrl = "https://store.example.test/app/review";
    ServiceLocator::Add<ApplicationService>(new ApplicationService(std::move(appImpl)));
    auto deviceImpl = std::make_unique<DeviceServiceImplFake>();
    // Makes ReviewRequester take its dialog branch, as the store flow would answer false without
    // showing a dialog.
    deviceImpl->osVersion = "4.4";  // no in-app store review
    ServiceLocator::Add<DeviceService>(new DeviceService(std::move(deviceImpl)));
    // Takes the device service from the locator, so the fake device has to be added before this
    // line.
    ServiceLocator::Add<PlayStoreService>(new PlayStoreService(ServiceLocator::Get<DeviceService>(), std::make_shared<PlayStoreServiceImplFake>()));
    // Registers the very texture object the tests hold, so they can compare the icon by pointer.
    engine::AssetRegistry::Instance().RegisterAsset(GFAppIconTextureLoader::IconTextureAddressDefault, icon);
    // ReviewService keeps the raw service pointers it was constructed with, so the fake
    // application service is added before this first lookup.
    Reviews().AppIconTextureAddress = GFAppIconTextureLoader::IconTextureAddressDefault;
  }
  void TearDown() override {
    DialogFixture::TearDown();
    // Resets the process-wide path, which would otherwise still point into this test's temporary
    // directory.
    engine::Preferences::SetDefaultPath({});
  }
  static ReviewService& Reviews() { return *ServiceLocator::Get<ReviewService>(); }
  // The fallback of -1 tells a version that was never stored from a stored 0.
  static std::int32_t StoredVersion() {
    return ServiceLocator::Get<SettingsService>()->GetInt(SettingsKey::LatestReviewedVersion, -1);
  }
  // Runs until the review dialog has finished its show motion.
  GFReviewDialog* WaitForDialog() {
    // Overwritten at each poll. On a timeout it can still be null, which is why callers assert on
    // the result before using it.
    GFReviewDialog* dialog = nullptr;
    EXPECT_TRUE(engine::testing::RunUntil(
        [&] {
          dialog = loader().GetLoadedDialog<GFReviewDialog>();
          return dialog && dialog->IsShowing() && !dialog->IsAnimating();
        },
        300));
    return dialog;
  }

  engine::apptest::TempDir dir;
  std::shared_ptr<RecordingUrlOpener> urls = std::make_shared<RecordingUrlOpener>();
  std::shared_ptr<engine::Texture2D> icon = std::make_shared<engine::Texture2D>(4, 4);
};

// Covers the whole chain: the click makes the presenter answer true, the requester then opens the
// store URL, and the service stores 120 once the requester returns.
TEST_F(GFReviewDialogTest, OkShowsTheStoreReviewPageRecordsTheVersionAndClosesTheDialog) {
  auto request = Reviews().RequestAsync(std::make_shared<ReviewRequester>());
  GFReviewDialog* dialog = WaitForDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->iconImage()->texture(), icon) << "the app icon is applied once loaded";
  // The service is still waiting for the user, so nothing has been recorded as reviewed yet.
  EXPECT_FALSE(request.IsCompleted());

  ui.Click(dialog->okButton()->owner());
  Await(request);
  EXPECT_EQ(urls->opened, std::vector<std::string>{"https://store.example.test/app/review"});
  EXPECT_EQ(StoredVersion(), 120);
  // The answer is set when OK publishes, before the dialog closes, so time is advanced before
  // checking that it is gone.
  engine::testing::AdvanceSeconds(1.0);
  EXPECT_EQ(loader().GetLoadedDialog<GFReviewDialog>(), nullptr) << "OK closes the dialog";
}

// Each way out reaches the presenter's answer as false. The dialog must be gone before the next
// round, because loading another while one is open yields none.
TEST_F(GFReviewDialogTest, CancelCloseAndDestructionAnswerNoReview) {
  const std::string ways[] = {"cancel", "close", "destroy"};
  for (const auto& way : ways) {
    SCOPED_TRACE(way);
    GFReviewDialogPresenter presenter;
    auto answer = presenter.ShowReviewDialogAsync(std::make_shared<GFAppIconTextureLoader>());
    GFReviewDialog* dialog = WaitForDialog();
    ASSERT_NE(dialog, nullptr);
    if (way == "cancel") ui.Click(dialog->cancelButton()->owner());
    if (way == "close") ui.Click(dialog->closeButton()->owner());
    // Skips the buttons, so the answer has to come from the presenter's subscription to the
    // dialog's destruction.
    if (way == "destroy") engine::Destroy(dialog->owner());
    EXPECT_FALSE(Await(answer));
    engine::testing::AdvanceSeconds(1.0);
    EXPECT_EQ(loader().GetLoadedDialog<GFReviewDialog>(), nullptr);
  }
  // The presenter only reports the answer; opening the store page is left to ReviewRequester.
  EXPECT_TRUE(urls->opened.empty());
}

// The second load yields no dialog, so its task ends with false, while the first keeps waiting for
// its own dialog's answer.
TEST_F(GFReviewDialogTest, ASecondDialogWhileOneIsOpenAnswersNoAtOnce) {
  GFReviewDialogPresenter presenter;
  auto first = presenter.ShowReviewDialogAsync(nullptr);
  ASSERT_NE(WaitForDialog(), nullptr);
  auto second = presenter.ShowReviewDialogAsync(nullptr);
  EXPECT_FALSE(Await(second));
  EXPECT_FALSE(first.IsCompleted());
}

// With no icon loader the presenter applies no texture itself, so the icon depends only on the two
// direct calls below.
TEST_F(GFReviewDialogTest, AnAbsentTextureKeepsTheTemplateIcon) {
  GFReviewDialogPresenter presenter;
  auto answer = presenter.ShowReviewDialogAsync(nullptr);
  GFReviewDialog* dialog = WaitForDialog();
  ASSERT_NE(dialog, nullptr);
  dialog->ApplyTexture(icon);
  dialog->ApplyTexture(nullptr);
  EXPECT_EQ(dialog->iconImage()->texture(), icon);
}

// Cancelling answers false, so no version is stored, yet the request time already is. That time
// alone blocks the second request: the few seconds since are far below the default interval of
// 3600.
TEST_F(GFReviewDialogTest, TheStandardReviewDialogRunsTheReviewRules) {
  auto shown = ServiceLocator::Get<GFDialogService>()->ShowReviewDialogIfPossible();
  GFReviewDialog* dialog = WaitForDialog();
  ASSERT_NE(dialog, nullptr);
  ui.Click(dialog->cancelButton()->owner());
  Await(shown);
  EXPECT_EQ(StoredVersion(), -1);

  // Within the interval the rules allow no second request.
  engine::testing::AdvanceSeconds(1.0);
  auto again = ServiceLocator::Get<GFDialogService>()->ShowReviewDialogIfPossible();
  Await(again);
  EXPECT_EQ(loader().GetLoadedDialog<GFReviewDialog>(), nullptr);
}

}  // namespace
}  // namespace hv::testing
