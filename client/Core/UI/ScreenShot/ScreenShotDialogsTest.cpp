/*
 * Runs the screenshot dialogs from their templates against a fake native layer, a fake vibration
 * service and a gallery whose answers the tests set. The fixture registers the templates, installs
 * the services and writes a real PNG to a temporary folder. OpenShare then loads and shows the
 * share dialog, and the tests tap its buttons and run frames until a toast or a further dialog
 * turns up. The fixture's gallery and native pointers look into objects handed over to the
 * services, so a test can change an answer or read what arrived.
 */
#include "Core/UI/ScreenShot/ScreenShotDialogTemplates.h"
#include "Core/UI/ScreenShot/ScreenShotShareDialog.h"
#include "Core/UI/ScreenShot/ScreenShotTweetDialog.h"

#include "AV/VibrationServiceFake.h"
#include "Base/Native/NativeService.h"
#include "Base/Native/NativeServiceImplFake.h"
#include "Core/UI/ScreenShot/DeviceGallery.h"
#include "Localize/StandInLocalizationService.h"
#include "View/UI/DialogTestSupport.h"

#include "engine/App/AppTestSupport.h"
#include "engine/Scene/SceneManager.h"
#include "engine/UI/UiTestDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace hv {
namespace {

namespace fs = std::filesystem;
using ShareType = ShareDialogConstants::ShareType;

// A gallery whose permission is set by the test; it saves when granted.
class SetGallery final : public IDeviceGallery {
 public:
  // The callback runs before the method returns, and only when permission is granted; otherwise
  // the returned permission is the sole answer. The name is recorded even when succeeds is false,
  // so saved counts attempts, not successes.
  GalleryPermission SaveImageToGallery(const std::string&, const std::string&, const std::string& name,
                                       std::function<void(bool)> done) override {
    if (permission == GalleryPermission::Granted) {
      saved.push_back(name);
      done(succeeds);
    }
    return permission;
  }
  GalleryPermission RequestPermission() override { return permission; }
  GalleryPermission permission = GalleryPermission::Granted;
  bool succeeds = true;
  std::vector<std::string> saved;
};

class ScreenShotDialogsTest : public testing::DialogFixture {
 protected:
  // The path in the master entry has to be the one the template is registered under, as that
  // string is all that links the dialog's name to its builder.
  void RegisterMoreTemplates() override {
    for (const auto& t : screenshot_dialogs::Templates()) {
      engine::AssetRegistry::Instance().RegisterTemplate("Dialogs/" + t.name, t.build);
      masterEntries_.push_back({{"dialogName", t.name}, {"Asset", "Dialogs/" + t.name}});
    }
  }
  void SetUp() override {
    DialogFixture::SetUp();
    ServiceLocator::Add<IVibrationService>(new VibrationServiceFake());
    StandInLocalizationService::Install().SetTable({{"SCREEN_SHOT_SAVED_SUCCEED", "Saved"},
                                                     {"SCREEN_SHOT_SAVED_FAILED", "Not saved"}});
    ServiceLocator::Add<IDeviceGallery>(gallery = new SetGallery());
    auto impl = std::make_unique<NativeServiceImplFake>();
    // The raw pointer is taken before the move, which leaves impl empty.
    native = impl.get();
    ServiceLocator::Get<NativeService>()->SetImpl(std::move(impl));
    picture = data.path() / "26-1-1_0.0.0.png";
    // 32 by 18 is exactly 16:9, the ratio ExpectFramed16By9 checks the displayed thumbnail
    // against.
    auto image = engine::Texture2D::Create(32, 18);
    const auto png = image->EncodeToPNG();
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // dialog reads a complete file.
    std::ofstream(picture, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                   static_cast<std::streamsize>(png.size()));
  }

  // Returns the share dialog once it has finished showing and its thumbnail has a file path, so
  // callers need no waiting of their own before they tap or measure. A failed load gives null,
  // which each test checks first; a failed wait is recorded but still returns the dialog.
  ScreenShotShareDialog* OpenShare(std::vector<ShareType> types) {
    auto* dialog = Load<ScreenShotShareDialog>();
    if (!dialog) return nullptr;
    dialog->SetTitle("Share");
    dialog->SetThumbnail(picture.string());
    dialog->SetShareButtons(types);
    auto shown = dialog->ShowAsync(DialogCompletionTiming::ShowingFinished, {});
    EXPECT_TRUE(Await(shown));
    EXPECT_TRUE(engine::testing::RunUntil([&] { return !dialog->Thumbnail()->ThumbnailFilepath().empty(); }));
    return dialog;
  }
  // Searches the active scene afresh on each call, so newly opened dialogs and toasts are found
  // without the fixture tracking them.
  template <class T>
  static std::vector<T*> Live() {
    std::vector<T*> found;
    for (auto* root : engine::SceneManager::Instance().GetActiveScene()->GetRootGameObjects()) {
      for (auto* c : root->GetComponentsInChildren<T>(false)) found.push_back(c);
    }
    return found;
  }
  std::vector<std::string> Toasts() {
    std::vector<std::string> texts;
    for (auto* toast : Live<ToastView>()) texts.push_back(toast->Text()->text());
    return texts;
  }
  // A type that has no button clicks nothing and reports no failure, so the caller has to assert
  // the effect of the tap.
  void Tap(ShareDialogConstants::ShareType type, ScreenShotShareDialog* dialog) {
    const auto want = ShareButtonGroup::ShareTypeToButtonType(type);
    for (const auto& b : dialog->Buttons()->ShareButtons()) {
      if (b.buttonType == want) driver.Click(&b.button->object());
    }
  }

  // The picture's frame: 16:9 as the picture is, `width` wide.
  static void ExpectFramed16By9(ThumbnailView* view, float width) {
    // A failed ASSERT leaves only this helper, not the calling test, but it keeps the lines below
    // from using a null view.
    ASSERT_TRUE(view && view->ThumbnailRectTransform());
    const engine::Vector2 size = view->ThumbnailRectTransform()->size();
    // For a width of 480 the height must be 270, and for 400 it must be 225, each within half a
    // unit.
    EXPECT_NEAR(size.x, width, 0.5f);
    EXPECT_NEAR(size.y, width * 9.f / 16.f, 0.5f) << "the picture is squashed";
  }

  engine::apptest::TempDir data;
  SetGallery* gallery = nullptr;
  NativeServiceImplFake* native = nullptr;
  fs::path picture;
  engine::UiTestDriver driver;
};

// Five targets are asked for: the second Download is dropped as a repeat and Facebook yields
// nothing, which leaves three. Other comes out as the Android button.
TEST_F(ScreenShotDialogsTest, ButtonsComeOncePerTargetInTheOrderAsked) {
  auto* dialog = OpenShare({ShareType::Twitter, ShareType::Download, ShareType::Other, ShareType::Download,
                            ShareType::Facebook});
  ASSERT_NE(dialog, nullptr);
  std::vector<ShareButtonGroup::ButtonType> types;
  for (const auto& b : dialog->Buttons()->ShareButtons()) types.push_back(b.buttonType);
  // Facebook has no template: no button.
  EXPECT_EQ(types, (std::vector<ShareButtonGroup::ButtonType>{ShareButtonGroup::ButtonType::Twitter,
                                                              ShareButtonGroup::ButtonType::Download,
                                                              ShareButtonGroup::ButtonType::Android}));
  // The title's parent is checked rather than the label, because an empty title switches off the
  // whole title block.
  EXPECT_TRUE(dialog->Title()->transform().parent()->object().IsActiveSelf());
  dialog->SetTitle("");
  EXPECT_FALSE(dialog->Title()->transform().parent()->object().IsActiveSelf());
  // A native share counts as succeeded but has an empty message title.
  EXPECT_EQ(GetShareResultMessage(LanguageType{}, ShareResult::CreateNativeShareResult()).title, "");
  EXPECT_TRUE(ShareResult::CreateNativeShareResult().IsSucceed());
  ExpectFramed16By9(dialog->Thumbnail(), 480);
}

// Goes through the outcomes of a save in turn on one open dialog: saved, failed, then refused.
// Each step needs the toast or dialog of the step before to be gone, or its own check would see
// the old one.
TEST_F(ScreenShotDialogsTest, DownloadSaysHowTheGallerySaveWentAndTheDialogStays) {
  auto* dialog = OpenShare({ShareType::Download, ShareType::Other});
  ASSERT_NE(dialog, nullptr);
  // The reference turns false if the dialog is destroyed, so the last line can tell that it
  // outlived every step without touching a dead object.
  engine::Ref<ScreenShotShareDialog> open(dialog);

  Tap(ShareType::Download, dialog);
  ASSERT_TRUE(engine::testing::RunUntil([&] { return !Toasts().empty(); }, 100));
  EXPECT_EQ(Toasts(), std::vector<std::string>{"Saved"});
  EXPECT_EQ(gallery->saved, std::vector<std::string>{"26-1-1_0.0.0.png"});
  EXPECT_EQ(Live<LoadingView>().size(), 0u);  // the overlay closed
  // Lets the first toast expire; otherwise the next wait would end at once on the old "Saved"
  // text.
  engine::testing::AdvanceSeconds(3);

  // Permission is still granted here, so the failure arrives through the callback and not through
  // the returned permission.
  gallery->succeeds = false;
  Tap(ShareType::Download, dialog);
  ASSERT_TRUE(engine::testing::RunUntil([&] { return !Toasts().empty(); }, 100));
  EXPECT_EQ(Toasts(), std::vector<std::string>{"Not saved"});
  engine::testing::AdvanceSeconds(3);

  // Refused for good: the camera-roll dialog, no toast.
  gallery->permission = GalleryPermission::Denied;
  Tap(ShareType::Download, dialog);
  ASSERT_TRUE(engine::testing::RunUntil([&] { return !Live<CameraRollDialog>().empty(); }, 100));
  EXPECT_TRUE(Toasts().empty());
  // It lies over the share dialog until closed, once it has come in.
  engine::testing::AdvanceSeconds(1);
  driver.Click(&Live<CameraRollDialog>().front()->CloseButton()->object());
  ASSERT_TRUE(engine::testing::RunUntil([&] { return Live<CameraRollDialog>().empty(); }, 100));

  Tap(ShareType::Other, dialog);
  // No frames are awaited between the tap and this count, and the earlier downloads must have left
  // the native share list empty.
  ASSERT_EQ(native->shares.size(), 1u);
  EXPECT_EQ(native->shares[0].imagePath, picture.string());
  EXPECT_TRUE(open);
}

// Covers the double tap, the default tag, the thumbnail and the message built from the typed text.
TEST_F(ScreenShotDialogsTest, TwitterOpensTheTweetDialogOverTheShareDialogOnce) {
  auto* dialog = OpenShare({ShareType::Twitter});
  ASSERT_NE(dialog, nullptr);
  Tap(ShareType::Twitter, dialog);
  Tap(ShareType::Twitter, dialog);  // while the first loads: nothing more
  ASSERT_TRUE(engine::testing::RunUntil([&] { return !Live<ScreenShotTweetDialog>().empty(); }, 100));
  // Thirty more frames give a second dialog time to appear; without them a count of one could
  // merely mean that the other was still loading.
  engine::testing::RunFrames(30);
  ASSERT_EQ(Live<ScreenShotTweetDialog>().size(), 1u);
  ScreenShotTweetDialog* tweet = Live<ScreenShotTweetDialog>()[0];
  EXPECT_EQ(tweet->HashTagsText()->text(), "#Ovra");
  EXPECT_EQ(Live<ScreenShotShareDialog>().size(), 1u);
  ExpectFramed16By9(tweet->Thumbnail(), 400);

  // The status is the typed text, a blank and the tag; the picture goes as PNG.
  EXPECT_EQ(tweet->BuildMessage().ToStatus(), " #Ovra");
  driver.Type(&tweet->Input()->object(), "Sunset");
  const TweetMessage message = tweet->BuildMessage();
  EXPECT_EQ(message.ToStatus(), "Sunset #Ovra");
  ASSERT_TRUE(message.ImageFileBytes && message.ImageFileBytes->size() == 1u);
  const auto& png = *(*message.ImageFileBytes)[0];
  // The PNG signature is eight bytes long and has the letter P as its second byte, so this guards
  // the index below and asks for data beyond the signature.
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png[1], 'P');
  // Each tag gets its own hash sign and a comma joins them, replacing the default tag.
  tweet->SetHashTags({"a", "b"});
  EXPECT_EQ(tweet->HashTagsText()->text(), "#a, #b");
}

}  // namespace
}  // namespace hv
