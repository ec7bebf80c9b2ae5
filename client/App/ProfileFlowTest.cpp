// The profile dialog as a user reaches it: the title's menu, the app's own dialog
// templates, and the development server behind them.

#include "App/AppShellTestSupport.h"
#include "App/ClientShell.h"
#include "App/Models/LoginModel.h"
#include "App/Scenes/Title/TitleScenePresenter.h"
#include "Core/Records/Server/Domain.h"
#include "Core/Records/Scenes/TitleSceneData.h"
#include "Core/UI/Profile/ProfileDialogPresenter.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/World/Media/MediaLibraryService.h"
#include "Core/Services/User/SessionTestSupport.h"
#include "Core/Services/User/UserAccountEmailService.h"
#include "Core/Services/User/UserProfileService.h"
#include "Core/Services/User/UuidService.h"
#include "Core/Services/Widgets/ApiErrorHandlerDialog.h"
#include "Core/UI/Profile/ProfileDialog.h"
#include "Core/UI/Profile/ProfileEditDialog.h"
#include "Localize/LocalizeSettings.h"
#include "View/Scenes/SceneService.h"

#include "engine/Render/Texture2D.h"
#include "engine/Scene/SceneManager.h"
#include "engine/UI/InputField.h"
#include "engine/UI/UiTestDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace hv::testing {
namespace {

// Drives the real title and dialogs by object name against the test server. SetUp leaves a user
// with known profile values, and each test then opens the dialog through OpenFromTheTitle, so a
// renamed button or field breaks these tests.
class ProfileFlowTest : public AppShellFixture {
 protected:
  void SetUp() override {
    AppShellFixture::SetUp();
    // Signed up as "Mika" with a profile, as "Setup" leaves a returning user.
    UserRepository::Init();
    // Login comes first because it puts the stored token into ApiParameter, which the server calls
    // below rely on.
    Await(ServiceLocator::Get<LoginModel>()->Login());
    Await(AreaInformationService::GetUserInfo());
    UserRepository::GetInstance()->SetUsername("Mika");
    Await(AreaInformationService::Signup(2000, 4));
    // "Oslo" and "hello" are the starting values; the first test expects "hello" in the profile
    // text field before it edits anything.
    Await(UserProfileService::UploadUserProfile(std::nullopt, std::string("Oslo"), std::string("hello")));
  }
  void TearDown() override {
    // Lets a second of test time pass while the shell still exists, so that work begun by the test
    // can run before the base fixture takes it down.
    engine::testing::AdvanceSeconds(1.0);
    AppShellFixture::TearDown();
  }
  // The title, its menu opened, the profile button tapped, and the dialog filled.
  ProfileDialog* OpenFromTheTitle() {
    // Not awaited: the wait below decides when the title is ready.
    ServiceLocator::Get<SceneService>()->ReplaceSceneAsync(std::make_shared<TitleSceneData>()).Forget();
    EXPECT_TRUE(engine::testing::RunUntilReal([] {
      auto* title = Find<TitleScenePresenter>();
      // Finding the presenter is not enough. A listener on the join button shows that the
      // presenter has wired its view, so clicks will have an effect.
      return title && title->View()->OnClickedJoinButtonListener.ListenerCount() > 0;
    }));
    ui.Click(ui.FindByName("SettingsButton"));
    // Gives the menu frames to open before its profile button is looked up and clicked.
    engine::testing::RunFrames(2);
    ui.Click(ui.FindByName("OpenProfileButton"));
    EXPECT_TRUE(engine::testing::RunUntilReal([] {
      auto* dialog = Find<ProfileDialog>();
      // Waits for the user's data as well as for the dialog, since the fields can be showing
      // before the profile has been fetched.
      return dialog && dialog->IsShowing() && dialog->owner()->GetComponent<ProfileDialogPresenter>()->UserProfileData();
    }));
    engine::testing::AdvanceSeconds(0.5);
    // The waits above only record a failure and carry on, so this can be null; callers assert on
    // it before using the dialog.
    return Find<ProfileDialog>();
  }
  // The named object must exist in the open scene, as the lookup is used directly.
  engine::InputField* Field(const std::string& name) { return ui.FindByName(name)->GetComponent<engine::InputField>(); }

  engine::UiTestDriver ui;
};

TEST_F(ProfileFlowTest, TheTitlesMenuOpensTheProfileAndWhatTheUserEditsEndsOnTheServer) {
  ProfileDialog* dialog = OpenFromTheTitle();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Field("ProfileTextField")->text(), "hello");
  EXPECT_EQ(Field("NameField")->text(), "Mika");

  // Emptied first so that the field ends up holding only what is typed, "Hana" rather than a mix
  // with "Mika".
  Field("NameField")->SetText("");
  ui.Type(ui.FindByName("NameField"), "Hana");
  ui.PressReturn();
  Field("ProfileTextField")->SetText("");
  ui.Type(ui.FindByName("ProfileTextField"), "climbing");
  Field("LocationField")->SetText("Bergen");
  Field("UserCodeField")->SetText("HANA7");
  // The server is checked only after the dialog has closed, so edits that are sent on closing are
  // covered too.
  dialog->Close();

  proto::UserInfo info;
  // Edits may reach the server at different times, so the profile is fetched again until both the
  // code and the name match. The last answer stays in info, and the bio and location are checked
  // against that same answer.
  EXPECT_TRUE(engine::testing::RunUntilReal([&] {
    info = Await(UserProfileService::GetProfileInfoAsync()).userinfo();
    return info.usercode() == "HANA7" && info.username() == "Hana";
  }));
  EXPECT_EQ(info.bio(), "climbing");
  EXPECT_EQ(info.location(), "Bergen");
  // The local repository must follow the edit too, not just the server.
  EXPECT_EQ(UserRepository::GetInstance()->UserData()->Username(), "Hana");
  EXPECT_TRUE(shown_.empty());
}

TEST_F(ProfileFlowTest, AnUnlinkTheServerRefusesShowsTheErrorDialog) {
  const std::string address = "mika@example.test";
  auto* emails = hv::ServiceLocator::Get<hv::UserAccountEmailService>();
  // The address has to be connected, reserved and confirmed before the dialog opens, so that there
  // is a linked address to disconnect. The confirmation uses the code the test server last issued
  // for it.
  ASSERT_TRUE(Await(emails->Connect(address, UserAccountEmailService::EmailSlot::First)).success());
  ASSERT_TRUE(Await(emails->Reserve(address)).success());
  ASSERT_TRUE(
      Await(emails->Confirm(address, *Server().LatestLoginCode(address), UuidService::GetUuid()))
          .success());
  ASSERT_NE(OpenFromTheTitle(), nullptr);

  // Replaced only once the dialog is filled: the steps before need a valid token, and only the
  // unlink is meant to be refused.
  ApiParameter::SetValue(ApiParameter::AtokenKey, "expired");
  ui.Click(ui.FindByName("MailDisconnectButton1"));
  EXPECT_TRUE(engine::testing::RunUntilReal([] {
    auto* error = Find<ApiErrorHandlerDialog>();
    return error && error->IsShowing();
  }));
  // A refused unlink must leave the address in its field, as the account is still linked.
  EXPECT_EQ(Field("MailAddressField1")->text(), address);
}

// The photo tab carries the icon editor: a picked picture opens the crop dialog, and
// the profile dialog stays while it is open.
TEST_F(ProfileFlowTest, ThePhotoTabsIconButtonOpensTheCropDialogWithThePickedPicture) {
  // Stands in for the system's picture chooser: it answers at once with a fixed path and ignores
  // the cancellation token.
  class OnePicture final : public IImagePicker {
   public:
    explicit OnePicture(std::string path) : path_(std::move(path)) {}
    engine::Task<PickImageResult> PickImage(engine::CancellationToken) override {
      return engine::FromResult(PickImageResult{PickImageResult::Result::Picked, path_});
    }

   private:
    std::string path_;
  };
  const auto path = std::filesystem::temp_directory_path() / "profile-flow-picture.png";
  // A real encoded image, 300 by 200, because the crop dialog has to load the picked file before
  // it has a thumbnail.
  const auto png = engine::Texture2D::Create(300, 200)->EncodeToPNG();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                               static_cast<std::streamsize>(png.size()));
  // Installed before the dialog opens, so the icon button's click finds this picker.
  ServiceLocator::Get<MediaLibraryService>()->SetImagePicker(std::make_shared<OnePicture>(path.string()));

  ProfileDialog* dialog = OpenFromTheTitle();
  ASSERT_NE(dialog, nullptr);
  ui.Click(ui.FindByName("PhotoTabButton"));
  engine::testing::RunFrames(2);
  ui.Click(ui.FindByName("ProfileIconButton"));
  EXPECT_TRUE(engine::testing::RunUntilReal([] {
    auto* crop = Find<ProfileEditDialog>();
    // Waits for the thumbnail too: a showing dialog alone would not prove that the picked file was
    // read.
    return crop && crop->IsShowing() && crop->ThumbnailView()->GetThumbnail();
  }));
  // While the crop dialog is open, a touch outside the profile dialog must not close it.
  EXPECT_FALSE(dialog->IsOutsideTouchCloseEnabled);
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace hv::testing
