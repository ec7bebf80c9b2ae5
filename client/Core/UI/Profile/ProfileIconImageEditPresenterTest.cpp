#include "Core/UI/CoreServiceBindings.h"
#include "Core/UI/Profile/ProfileIconImageEditPresenter.h"

#include "Core/Services/SaveData/UserDataKey.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/World/Media/MediaLibraryService.h"
#include "Core/Services/SaveData/SaveDataService.h"
#include "Core/Services/User/SessionTestSupport.h"
#include "Core/Services/User/UploadProfileIconService.h"
#include "View/UI/DialogService.h"
#include "View/UI/DialogTemplates.h"

#include "engine/Assets/AssetRegistry.h"
#include "engine/Scene/SceneManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

namespace hv {
namespace {

using namespace hv::testing;
using namespace hv::dialog_templates;

// Stands for the profile dialog that carries the editor.
class StandInProfileDialog : public Dialog {};

class FixedPicker final : public IImagePicker {
 public:
  // The path is returned unchecked, so a test can hand in a file that is no picture.
  explicit FixedPicker(std::string path) : path_(std::move(path)) {}
  engine::Task<PickImageResult> PickImage(engine::CancellationToken) override {
    // Counted so that a test can tell whether an edit got as far as picking. The task returned is
    // already complete, so the pick itself takes no time.
    ++picks;
    return engine::FromResult(PickImageResult{PickImageResult::Result::Picked, path_});
  }
  int picks = 0;

 private:
  std::string path_;
};

// A picture whose middle square (columns 150 to 649 of 800) is green, red left of it
// and blue right of it.
std::string WritePicture(const std::filesystem::path& file) {
  // The colour depends on the column alone. A crop of 500 columns from 150 ends at 649 and is all
  // green; one shifted sideways takes in red or blue at an edge.
  auto picture = engine::Texture2D::Create(800, 500);
  std::vector<engine::Color8> pixels(800 * 500);
  for (int y = 0; y < 500; ++y) {
    for (int x = 0; x < 800; ++x) {
      pixels[static_cast<size_t>(y * 800 + x)] =
          x < 150 ? engine::Color8{255, 0, 0, 255} : x < 650 ? engine::Color8{0, 255, 0, 255} : engine::Color8{0, 0, 255, 255};
    }
  }
  picture->SetPixels32(pixels);
  const auto png = picture->EncodeToPNG();
  // Binary mode keeps the PNG bytes as they are on platforms that translate line ends.
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                              static_cast<std::streamsize>(png.size()));
  return file.string();
}

// The editor on a stand-in profile dialog, signed in at the development server.
class ProfileIconImageEditPresenterTest : public SessionFixture {
 protected:
  ProfileIconImageEditPresenterTest() : SessionFixture(hv::BindCoreServices) {}
  void SetUp() override {
    SessionFixture::SetUp();
    Await(AreaInformationService::GetUserInfo());
    UserRepository::Init();
    BuildUIRoot();
    nlohmann::json entries = nlohmann::json::array();
    auto& registry = engine::AssetRegistry::Instance();
    registry.RegisterTemplate("Dialogs/StandInProfileDialog", [](engine::SceneObject* parent) {
      return BuildDialog<StandInProfileDialog>(parent, "StandInProfileDialog");
    });
    registry.RegisterTemplate("Dialogs/ProfileEditDialog", ProfileEditDialog::BuildTemplate);
    // A dialog is found through two registrations that must agree: the template's asset name and
    // the master entry that maps the dialog name to it. For "ProfileEditDialog" both use
    // "Dialogs/ProfileEditDialog".
    for (const char* name : {"StandInProfileDialog", "ProfileEditDialog"}) {
      entries.push_back({{"dialogName", name}, {"Asset", std::string("Dialogs/") + name}});
    }
    registry.RegisterAsset("Dialog/DialogMaster", std::make_shared<nlohmann::json>(nlohmann::json{
                                                      {"settings", nlohmann::json::object()}, {"dialogs", entries}}));
    profile_ = Await(ServiceLocator::Get<DialogService>()->LoadDialogAsync<StandInProfileDialog>(nullptr, {}));
    ASSERT_TRUE(profile_);
    profile_->Show();
    editor_ = ProfileIconImageEditPresenter::BuildInto(MakeRect("PhotoTab", profile_->Body()), profile_.Get());
    // Called by hand in place of the injecting scope. It has to come before the first frame,
    // because OnStart reads the lock service and passes the user and save-data services to the
    // model.
    editor_->Construct(ServiceLocator::Get<LockFunctionService>(), ServiceLocator::Get<IMediaLibraryService>(),
                       ServiceLocator::Get<DialogService>(), ServiceLocator::Get<UserRepositorySlot>(),
                       ServiceLocator::Get<SaveDataService>());
    // One frame lets OnStart run, so the model exists and the lock gate has been applied when a
    // test begins.
    engine::testing::RunFrames(1);
  }
  void TearDown() override {
    // A second of engine time lets short waits and closing animations end before the base fixture
    // is torn down.
    engine::testing::AdvanceSeconds(1);
    SessionFixture::TearDown();
  }

  // Searches inactive objects too, so the switched-off templates are counted: with no overlay open
  // there is still one LoadingView.
  template <class T>
  static std::vector<T*> Live() {
    std::vector<T*> found;
    for (auto* root : engine::SceneManager::Instance().GetActiveScene()->GetRootGameObjects()) {
      for (auto* c : root->GetComponentsInChildren<T>(true)) found.push_back(c);
    }
    return found;
  }
  // Null while no crop dialog exists, so it can be polled from the first frame on.
  ProfileEditDialog* CropDialog() {
    auto dialogs = Live<ProfileEditDialog>();
    return dialogs.empty() ? nullptr : dialogs.front();
  }
  // Frames whose engine time follows the wall clock, so that the save's 15 s limit is
  // not overtaken by RunUntilReal's fast frames while the server answers.
  static bool RunAtWallClockPace(const std::function<bool()>& pred) {
    const auto start = std::chrono::steady_clock::now();
    auto last = start;
    // The 20 s bound is longer than the save's 15 s limit, so a save that times out still has time
    // to close its dialog before this gives up.
    while (!pred() && std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      const auto now = std::chrono::steady_clock::now();
      // Each frame advances by the time that really passed, about 0.005 s after a 5 ms sleep,
      // instead of a fixed step.
      engine::testing::RunFrames(1, std::chrono::duration<double>(now - last).count());
      last = now;
    }
    // Asked once more, so a condition met by the very last frame still counts.
    return pred();
  }
  // The crop dialog shows its picture, done sliding in.
  bool Shown() {
    // Needs a picture, so it never turns true for a file that could not be decoded; that test
    // polls IsAnimating instead.
    ProfileEditDialog* crop = CropDialog();
    return crop && crop->ThumbnailView()->GetThumbnail() && crop->IsShowing() && !crop->IsAnimating();
  }
  std::vector<std::string> Toasts() {
    std::vector<std::string> texts;
    for (auto* toast : Live<ToastView>()) {
      // Leaves out the inactive template, which Live returns as well.
      if (toast->object().IsActiveInHierarchy()) texts.push_back(toast->Text()->text());
    }
    return texts;
  }

  // These refs turn false once their object is destroyed; the tests use the same property on the
  // crop dialog to see it go.
  engine::Ref<StandInProfileDialog> profile_;
  engine::Ref<ProfileIconImageEditPresenter> editor_;
};

TEST_F(ProfileIconImageEditPresenterTest, APickedPictureIsCroppedUploadedAndServedBackAsTheNewIcon) {
  auto picker = std::make_shared<FixedPicker>(WritePicture(dir_.path() / "picked.png"));
  ServiceLocator::Get<MediaLibraryService>()->SetImagePicker(picker);
  ASSERT_TRUE(editor_->changeIcon()->IsActiveSelf());  // the gate is open

  editor_->button()->onClick.Invoke();
  // No frame has run since the tap: the flag is switched off at once, before the first wait.
  EXPECT_FALSE(profile_->IsOutsideTouchCloseEnabled);
  // Three one-second waits and the slide-in lie between the tap and this state.
  ASSERT_TRUE(engine::testing::RunUntil([&] { return Shown(); }, 300));
  engine::Ref<ProfileEditDialog> crop(CropDialog());
  EXPECT_EQ(picker->picks, 1);
  EXPECT_FALSE(profile_->IsOutsideTouchCloseEnabled);  // still, while the crop dialog is open
  // This shared pointer keeps the texture object reachable, so IsAlive can be asked after the
  // dialog has destroyed the picture.
  auto picture = crop->ThumbnailView()->GetThumbnail();
  EXPECT_EQ(picture->width(), 800);

  crop->SaveButton()->onClick.Invoke();
  crop->SaveButton()->onClick.Invoke();  // a second tap does not upload again
  ASSERT_TRUE(RunAtWallClockPace([&] { return !crop; }));
  EXPECT_TRUE(profile_->IsOutsideTouchCloseEnabled);
  EXPECT_FALSE(picture->IsAlive());  // the picked picture went with the dialog
  EXPECT_TRUE(Live<LoadingView>().size() == 1);  // the template only: the overlay closed
  // The saving flag of the dialog's listener swallowed the second tap.
  EXPECT_EQ(CountOf("UserProfileImageUploadRequest"), 1);

  const std::string url =
      ServiceLocator::Get<SaveDataService>()->Load<std::string>(UserDataKey::GetProfileIconUrlKey());
  ASSERT_TRUE(url.starts_with(Server().BaseUrl() + "/upload/")) << url;
  // Cuts the server's base address off the front, leaving a path that begins with "/upload/".
  auto reply = Http("GET", url.substr(Server().BaseUrl().size()));
  ASSERT_EQ(reply.Status(), 200u);
  EXPECT_EQ(reply.Header("Content-Type"), "image/png");
  auto icon = engine::Texture2D::Decode({reinterpret_cast<const uint8_t*>(reply.Body().data()), reply.Body().size()});
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->width(), 500);
  EXPECT_EQ(icon->height(), 500);
  // The window's square at zoom 1 and no drag: the green middle, edge to edge.
  for (auto [x, y] : {std::pair{0, 0}, std::pair{250, 250}, std::pair{499, 499}}) {
    const engine::Color8 c = icon->GetPixel32(x, y);
    EXPECT_TRUE(c.g > 200 && c.r < 30 && c.b < 30) << x << "," << y;
  }

  // The repository takes the new icon as well.
  ASSERT_TRUE(engine::testing::RunUntilReal([] {
    auto shown = ServiceLocator::Get<UserRepositorySlot>()->current->OnUpdateProfileIcon().Value();
    return shown && shown->width() == 500;
  }));
}

TEST_F(ProfileIconImageEditPresenterTest, WithNothingPickedTheToastSaysFailedAndNoCropDialogOpens) {
  // This build has no gallery: without a picker nothing can be picked.
  editor_->OnSelectedButton();
  ASSERT_TRUE(engine::testing::RunUntil([&] { return !Toasts().empty(); }, 200));
  EXPECT_EQ(Toasts(), std::vector<std::string>{"failed"});
  EXPECT_EQ(CropDialog(), nullptr);
  // Long enough for the toast to finish. EditAsync awaits it, so outside touches come back only
  // after that.
  engine::testing::AdvanceSeconds(3);
  EXPECT_TRUE(Toasts().empty());
  EXPECT_TRUE(profile_->IsOutsideTouchCloseEnabled);  // once the edit has ended
  EXPECT_EQ(CountOf("UserProfileImageUploadRequest"), 0);
}

TEST_F(ProfileIconImageEditPresenterTest, ASecondTapCancelsTheFirstEditQuietly) {
  auto picker = std::make_shared<FixedPicker>(WritePicture(dir_.path() / "picked.png"));
  ServiceLocator::Get<MediaLibraryService>()->SetImagePicker(picker);
  editor_->OnSelectedButton();
  // Five frames are far less than the one-second wait that precedes the picker.
  engine::testing::RunFrames(5);  // inside the first edit's opening wait
  editor_->OnSelectedButton();
  ASSERT_TRUE(engine::testing::RunUntil([&] { return Shown(); }, 300));
  // The cancelled wait throws before PickImage is reached, so the single pick belongs to the
  // second edit.
  EXPECT_EQ(picker->picks, 1);  // the first edit ended before it picked
  EXPECT_EQ(Live<ProfileEditDialog>().size(), 1u);
  EXPECT_TRUE(Toasts().empty());
  // The first edit's ending found a newer source in cts_ and left the flag alone; otherwise it
  // would be true here.
  EXPECT_FALSE(profile_->IsOutsideTouchCloseEnabled);

  // Closing without saving gives the profile dialog its outside touches back.
  engine::Ref<ProfileEditDialog> crop(CropDialog());
  crop->CloseButton()->onClick.Invoke();
  // Gives the closing animation time to end and the dialog to be destroyed.
  engine::testing::AdvanceSeconds(1);
  EXPECT_FALSE(crop);
  EXPECT_TRUE(profile_->IsOutsideTouchCloseEnabled);
  EXPECT_EQ(CountOf("UserProfileImageUploadRequest"), 0);
}

TEST_F(ProfileIconImageEditPresenterTest, AFailedUploadStillClosesTheOverlayAndTheCropDialog) {
  ServiceLocator::Get<MediaLibraryService>()->SetImagePicker(
      std::make_shared<FixedPicker>(WritePicture(dir_.path() / "picked.png")));
  std::vector<std::string> unobserved;
  // Subscribed before the save, since SaveAsync is not awaited by anyone and its error can be seen
  // only through this handler.
  const int subscription = engine::UnobservedExceptions::Subscribe(
      [&](const std::exception_ptr& e) { unobserved.push_back(engine::ExceptionMessage(e)); });
  // The answer is a 200 marked as a success but carries no upload address, so the failure arises
  // in the client, not in the transport.
  Server().Api().ScriptAnswer("UserProfileImageUploadRequest", {200, R"({"success":true,"uploadUrl":""})"});
  editor_->OnSelectedButton();
  ASSERT_TRUE(engine::testing::RunUntil([&] { return Shown(); }, 300));
  engine::Ref<ProfileEditDialog> crop(CropDialog());
  crop->SaveButton()->onClick.Invoke();
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return !crop; }));
  engine::UnobservedExceptions::Unsubscribe(subscription);
  EXPECT_EQ(Live<LoadingView>().size(), 1u);
  EXPECT_TRUE(profile_->IsOutsideTouchCloseEnabled);
  // The user is told; the error still reaches the handler of unobserved errors.
  EXPECT_EQ(shown_, std::vector<std::string>{UploadProfileIconService::NoUploadAddressMessage});
  ASSERT_EQ(unobserved.size(), 1u);
  EXPECT_NE(unobserved[0].find("no upload address"), std::string::npos);
  // No icon address was stored, since the upload never got one.
  EXPECT_EQ(ServiceLocator::Get<SaveDataService>()->Load<std::string>(UserDataKey::GetProfileIconUrlKey()), "");
}

TEST_F(ProfileIconImageEditPresenterTest, AnUndecodablePictureOpensAnEmptyCropDialogWhoseSaveFailsAndCloses) {
  const auto file = dir_.path() / "not-an-image.png";
  // The file exists and its path is not empty, so the edit gets past the picker and fails only at
  // decoding.
  std::ofstream(file) << "plain text";
  ServiceLocator::Get<MediaLibraryService>()->SetImagePicker(std::make_shared<FixedPicker>(file.string()));
  std::vector<std::string> unobserved;
  const int subscription = engine::UnobservedExceptions::Subscribe(
      [&](const std::exception_ptr& e) { unobserved.push_back(engine::ExceptionMessage(e)); });
  editor_->OnSelectedButton();
  // Tapped while the dialog still slides in: it closes all the same.
  ASSERT_TRUE(engine::testing::RunUntil([&] { return CropDialog() && CropDialog()->IsAnimating(); }, 300));
  engine::Ref<ProfileEditDialog> crop(CropDialog());
  EXPECT_EQ(crop->ThumbnailView()->GetThumbnail(), nullptr);
  crop->SaveButton()->onClick.Invoke();
  engine::testing::AdvanceSeconds(1);
  engine::UnobservedExceptions::Unsubscribe(subscription);
  EXPECT_FALSE(crop);
  EXPECT_EQ(Live<LoadingView>().size(), 1u);
  EXPECT_TRUE(profile_->IsOutsideTouchCloseEnabled);
  // Exactly one error: the one thrown by SaveAsync. The edit itself ended normally, since it did
  // open the dialog.
  ASSERT_EQ(unobserved.size(), 1u);
  EXPECT_NE(unobserved[0].find("no picture"), std::string::npos);
  // The missing picture is noticed before the model is called, so nothing was sent.
  EXPECT_EQ(CountOf("UserProfileImageUploadRequest"), 0);
}

}  // namespace
}  // namespace hv
