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
#include "View/UI/Dialog.h"
#include "View/UI/IDialog.h"
#include "View/UI/DialogTemplates.h"
#include "View/UI/MessageDialog.h"

#include "engine/Core/Testing.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Screen.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace hv {
namespace {

using namespace dialog_templates;

// The app's own master, not the dialog fixture's: a scene with the "UI" root only.
class BuiltInDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui_ = BuildUIRoot();
    RegisterBuiltInDialogs(engine::AssetRegistry::Instance());
  }

  template <class T>
  T* Load() {
    auto task = ServiceLocator::Get<DialogService>()->LoadDialogAsync<T>(nullptr, {});
    EXPECT_TRUE(engine::testing::RunUntil([&] { return task.IsCompleted(); }, 300));
    return task.Result();
  }

  engine::SceneObject* ui_ = nullptr;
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

// Every template of the master, built as the app builds it and fitted as a show fits
// it, at the landscape and portrait sizes of a desktop window and a phone: the close
// button lies on the dialog's frame and the frame on the screen.
TEST_F(BuiltInDialogsTest, EveryDialogsCloseButtonLiesOnItsFrameAndTheFrameOnTheScreen) {
  auto master = engine::AssetRegistry::Instance().LoadAsync<nlohmann::json>("Dialog/DialogMaster");
  ASSERT_TRUE(engine::testing::RunUntil([&] { return master.IsCompleted(); }, 300));
  std::vector<std::string> names;
  for (const auto& entry : (*master.Result())["dialogs"]) names.push_back(entry["dialogName"].get<std::string>());
  ASSERT_GT(names.size(), 20u);
  auto* canvas = ui_->transform().Find("Canvas")->owner();
  constexpr float kSlack = 1.f;
  auto inside = [](const engine::Rect& inner, const engine::Rect& outer) {
    return inner.xMin() >= outer.xMin() - kSlack && inner.xMax() <= outer.xMax() + kSlack &&
           inner.yMin() >= outer.yMin() - kSlack && inner.yMax() <= outer.yMax() + kSlack;
  };
  const int screenWidth = engine::Screen::width(), screenHeight = engine::Screen::height();
  for (const auto& [width, height] : {std::pair{1280, 720}, {720, 1280}, {1920, 1080}, {960, 540}}) {
    engine::Screen::SetSize(width, height);
    const engine::Rect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
    for (const auto& name : names) {
      // Built over the area scene only: it needs the local avatar (the customise flow's tests cover it).
      if (name == "CustomizeDialog") continue;
      SCOPED_TRACE(name + " at " + std::to_string(width) + "x" + std::to_string(height));
      auto made = engine::AssetRegistry::Instance().InstantiateAsync("Dialogs/" + name, canvas);
      ASSERT_TRUE(engine::testing::RunUntil([&] { return made.IsCompleted(); }, 300));
      engine::SceneObject* root = made.Result();
      ASSERT_NE(root, nullptr);
      auto* dialog = root->GetComponent<IDialog>();
      ASSERT_NE(dialog, nullptr);
      dialog->Show();
      engine::testing::AdvanceSeconds(1.0);
      if (auto* shown = root->GetComponent<Dialog>(); shown && shown->Body()) {
        EXPECT_TRUE(inside(engine::RectTransform::Of(shown->Body())->WorldRect(), screen)) << "the body runs off the screen";
      }
      for (auto* button : root->GetComponentsInChildren<engine::Button>(false)) {
        if (button->object().name().find("Close") == std::string::npos) continue;
        const engine::Rect close = engine::RectTransform::Of(&button->object())->WorldRect();
        // The frame: the outermost drawn panel holding the button that is not the whole screen.
        std::optional<engine::Rect> frame;
        for (auto* t = button->object().transform().parent(); t && t->owner() != root; t = t->parent()) {
          auto* image = t->owner()->GetComponent<engine::Image>();
          if (!image || !image->enabled()) continue;
          const engine::Rect r = engine::RectTransform::Of(t->owner())->WorldRect();
          if (r.width >= screen.width - 1 && r.height >= screen.height - 1) continue;
          frame = r;
        }
        ASSERT_TRUE(frame.has_value()) << button->object().name() << " stands on no panel of its own";
        EXPECT_TRUE(inside(close, *frame)) << button->object().name() << " hangs off its frame";
        EXPECT_TRUE(inside(*frame, screen)) << "the frame runs off the screen";
      }
      engine::AssetRegistry::Instance().ReleaseInstance(root);
      engine::testing::RunFrames(1);
    }
  }
  engine::Screen::SetSize(screenWidth, screenHeight);
}

}  // namespace
}  // namespace hv
