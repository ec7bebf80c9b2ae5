#pragma once
// Fixture of the customise window's tests: the dialog from the app's own template,
// a local avatar with its LocalPlayerCustomize and actor in the scene (started on
// the saved skin), the sample avatar content served by the development server, and
// a recording vibration service. Shared by the window's test files.

#include "AV/VibrationServiceFake.h"
#include "Base/ServiceLocator.h"
#include "Core/Records/Extensions/TransformExtension.h"
#include "Core/UI/Customize/OpenCustomizeWindow.h"
#include "Core/Players/Avatar/AvatarRepository.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Players/Avatar/AvatarTestSupport.h"
#include "Core/Players/Avatar/Customize/CustomizeTestSupport.h"
#include "Core/Players/Avatar/Customize/LocalPlayerCustomize.h"
#include "Core/UI/Customize/CustomizeDialog.h"
#include "Core/UI/Customize/CustomizeDialogTemplate.h"
#include "View/UI/DialogService.h"
#include "View/UI/DialogTemplates.h"

#include "engine/Assets/AssetRegistry.h"
#include "engine/Async/Task.h"
#include "engine/Async/Waits.h"
#include "engine/Core/Exception.h"
#include "engine/Core/Testing.h"
#include "engine/Physics/CharacterActor.h"
#include "engine/UI/UiTestDriver.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace hv::testing {

inline const std::string kSkinBox = "common::skin::Skin::avatar-sample_box";
inline const std::string kSkinVrm0 = "common::skin::Skin::avatar-sample_vrm0";
inline const std::string kSkinVrm1 = "common::skin::Skin::avatar-sample_vrm1";
inline const std::string kSkinLite = "common::skin::Skin::avatar-sample_lite";

class CustomizeWindowFixture : public AvatarContentFixture {
 protected:
  void SetUp() override {
    AvatarContentFixture::SetUp();
    vibration_ = new VibrationServiceFake();
    ServiceLocator::Add<IVibrationService>(vibration_);
    UserRepository::Init();
    Repo().Init();
    dialog_templates::BuildUIRoot();
    RegisterDialog(tabs_);
    unobserved_ = engine::UnobservedExceptions::Subscribe(
        [this](const std::exception_ptr& e) { failures_.push_back(engine::ExceptionMessage(e)); });
  }
  void TearDown() override {
    // The window before the avatar it dresses, and both before the services go.
    if (auto* dialog = LoadedDialog()) engine::DestroyNow(dialog->owner());
    if (avatar_.root) engine::DestroyNow(avatar_.root);
    // Thumbnail downloads outlive a cancelled wait: let those under way finish on the
    // loopback server (no new one served for 300 ms) before the services go.
    auto quietSince = std::chrono::steady_clock::now();
    int served = CountRequests("GET", "avatar/thumbnail/");
    EXPECT_TRUE(engine::testing::RunUntilReal([&] {
      engine::testing::RunFrames(1);
      const int now = CountRequests("GET", "avatar/thumbnail/");
      if (now != served) {
        served = now;
        quietSince = std::chrono::steady_clock::now();
      }
      return std::chrono::steady_clock::now() - quietSince > std::chrono::milliseconds(300);
    }));
    // Their cache writes run on worker threads and finish on this one: wait until no
    // worker job is left for a few frames running.
    int idleFrames = 0;
    EXPECT_TRUE(engine::testing::RunUntilReal([&] {
      engine::testing::RunFrames(1);
      idleFrames = engine::detail::ThreadPoolJobsInFlight() == 0 ? idleFrames + 1 : 0;
      return idleFrames >= 5;
    }));
    engine::UnobservedExceptions::Unsubscribe(unobserved_);
    AvatarContentFixture::TearDown();
  }

  AvatarRepository& Repo() { return *ServiceLocator::Get<AvatarRepository>(); }

  // The dialog's template with these tabs (the app's own by default).
  void RegisterDialog(const customize_dialog::Tabs& tabs) {
    engine::AssetRegistry::Instance().RegisterTemplate(
        "Dialogs/CustomizeDialog",
        [tabs](engine::SceneObject* parent) { return customize_dialog::BuildCustomizeDialog(parent, tabs); });
    nlohmann::json master = {{"settings", nlohmann::json::object()},
                             {"dialogs", {{{"dialogName", "CustomizeDialog"}, {"Asset", "Dialogs/CustomizeDialog"}}}}};
    engine::AssetRegistry::Instance().RegisterAsset("Dialog/DialogMaster", std::make_shared<nlohmann::json>(master));
  }

  // The local avatar as the area scene has it, started and settled on the saved skin.
  LocalPlayerCustomize* StartLocalAvatar() {
    avatar_ = MakeAvatarObjects("LocalPlayer");
    avatar_.root->AddComponent<engine::CharacterActor>();
    local_ = MakeAvatar<LocalPlayerCustomize>(avatar_, "Player");
    local_->Constructor(nullptr);
    Settle();
    return local_;
  }
  void Settle() {
    int settled = 0;
    EXPECT_TRUE(engine::testing::RunUntilReal([&] {
      engine::testing::RunFrames(1);
      return !local_->IsLoadingSkin() && !local_->GetItemCustomizer().IsLoadingItem() && ++settled > 6;
    }));
  }

  CustomizeDialog* LoadedDialog() const {
    auto* loader = ServiceLocator::Get<DialogService>()->DialogLoaderAsDefault();
    return loader ? loader->GetLoadedDialog<CustomizeDialog>() : nullptr;
  }
  // Opened as the HUD's button opens it, and run until shown.
  CustomizeDialog* Open(AvatarType type) {
    auto opening = OpenCustomizeWindow::OpenAsync(ServiceLocator::Get<AVPlayerService>(),
                                                  ServiceLocator::Get<DialogService>(), type);
    Await(opening);
    engine::testing::AdvanceSeconds(0.5);  // the show motion
    return LoadedDialog();
  }
  engine::SceneObject* Part(const std::string& name) const {
    auto* dialog = LoadedDialog();
    engine::Transform* found =
        dialog ? TransformExtension::FindDeepChild(dialog->owner()->transform(), {name}) : nullptr;
    return found ? found->owner() : nullptr;
  }

  customize_dialog::Tabs tabs_ = customize_dialog::DefaultTabs();
  TestAvatar avatar_;
  LocalPlayerCustomize* local_ = nullptr;
  VibrationServiceFake* vibration_ = nullptr;
  engine::UiTestDriver ui_;
  int unobserved_ = 0;
  std::vector<std::string> failures_;
};

}  // namespace hv::testing
