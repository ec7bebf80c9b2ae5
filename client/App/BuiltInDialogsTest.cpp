#include "App/BuiltInDialogs.h"

#include "Core/Services/Widgets/ApiErrorHandlerDialog.h"
#include "Core/Services/Widgets/MessageDialogJP.h"
#include "Core/UI/Profile/MailVerifyDialog.h"
#include "Core/UI/Profile/VerifyDialog.h"
#include "Core/UI/Profile/VerifyResultDialog.h"
#include "Core/UI/Profile/ProfileEditDialog.h"
#include "GameFramework/AppUpdate/AppUpdateDialog.h"

#include "Base/ServiceLocator.h"
#include "App/ClientShell.h"
#include "Base/ServiceLocatorTestScope.h"
#include "View/UI/DialogService.h"
#include "View/UI/DialogTemplates.h"
#include "View/UI/MessageDialog.h"

#include "engine/Core/Testing.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

using namespace dialog_templates;

// The app's own master, not the dialog fixture's: a scene with the "UI" root only.
class BuiltInDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildUIRoot();
    RegisterBuiltInDialogs(engine::AssetRegistry::Instance());
  }

  template <class T>
  T* Load() {
    auto task = ServiceLocator::Get<DialogService>()->LoadDialogAsync<T>(nullptr, {});
    EXPECT_TRUE(engine::testing::RunUntil([&] { return task.IsCompleted(); }, 300));
    return task.Result();
  }

  engine::testing::TestLoop loop_;
  hv::testing::ServiceLocatorTestScope services_{ClientShell::BindServices};
};

TEST_F(BuiltInDialogsTest, TheMasterListsTheUpdateDialogWithItsParts) {
  auto* dialog = Load<AppUpdateDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_NE(dialog->okButton(), nullptr);
  EXPECT_NE(dialog->closeButton(), nullptr);
  EXPECT_NE(dialog->iconImage(), nullptr);
  EXPECT_NE(Load<MessageDialog>(), nullptr);
}

// The e-mail chains of the sign-up scene and the profile dialog open these by type.
TEST_F(BuiltInDialogsTest, TheMasterListsTheAccountDialogsWithTheirParts) {
  auto* reserve = Load<VerifyReserveDialog>();
  ASSERT_NE(reserve, nullptr);
  EXPECT_NE(reserve->sendButton(), nullptr);
  EXPECT_NE(reserve->loadingImage(), nullptr);
  auto* mail = Load<MailVerifyDialog>();
  ASSERT_NE(mail, nullptr);
  EXPECT_NE(mail->sendButton(), nullptr);
  auto* result = Load<VerifyResultDialog>();
  ASSERT_NE(result, nullptr);
  EXPECT_NE(result->ConfirmButton(), nullptr);
  EXPECT_NE(Load<VerifyDialog>(), nullptr);
  EXPECT_NE(Load<ApiErrorHandlerDialog>(), nullptr);
  EXPECT_NE(Load<MessageDialogJP>(), nullptr);
}

TEST_F(BuiltInDialogsTest, TheCropDialogHasItsPartsAndStaysOnOutsideTouches) {
  auto* dialog = Load<ProfileEditDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_NE(dialog->SaveButton(), nullptr);
  EXPECT_NE(dialog->CloseButton(), nullptr);
  EXPECT_NE(dialog->ZoomInOutSlider(), nullptr);
  ASSERT_NE(dialog->ThumbnailView(), nullptr);
  EXPECT_NE(dialog->ThumbnailView()->RawImage(), nullptr);
  EXPECT_FALSE(dialog->IsOutsideTouchCloseEnabled);
  // A square frame at the window's centre, so the crop geometry holds.
  EXPECT_EQ(dialog->Size(), engine::Vector2(500, 500));
}

}  // namespace
}  // namespace hv
