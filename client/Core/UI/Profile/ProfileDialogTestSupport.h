#pragma once
// Fixture of the profile dialog's tests: the dialog with the app's own templates, against
// the development server, signed in as "Mika" with a profile to show. Shared by the
// dialog's test files, which compile apart; its members are compiled once, in
// ProfileDialogTest.cpp.

#include "Core/UI/CoreServiceBindings.h"
#include "Core/UI/Profile/ProfileDialogPresenter.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Services/User/SessionTestSupport.h"
#include "Core/Services/User/UserAccountEmailService.h"
#include "Core/Services/User/UserProfileService.h"
#include "Core/Services/User/UuidService.h"
#include "Core/Services/Widgets/ApiErrorHandlerDialog.h"
#include "Core/Services/Widgets/MessageDialogJP.h"
#include "Core/UI/Profile/AccountDialogTemplates.h"
#include "Core/UI/Profile/ProfileDialog.h"
#include "View/UI/DialogService.h"
#include "View/UI/DialogTemplates.h"

#include "engine/App/Application.h"
#include "engine/Assets/AssetRegistry.h"
#include "engine/UI/InputField.h"
#include "engine/UI/UiTestDriver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace hv::testing {

class ProfileDialogTest : public SessionFixture {
 protected:
  using Slot = UserAccountEmailService::EmailSlot;
  using Json = devserver::Json;

  ProfileDialogTest();
  ~ProfileDialogTest() override;
  void SetUp() override;
  void TearDown() override;

  void Register(const std::string& name, std::function<engine::SceneObject*(engine::SceneObject*)> build);
  // Links and verifies `address` on the server, as a finished verification leaves it.
  void VerifyOnServer(const std::string& address, Slot slot);

  template <class T>
  T* Find() {
    engine::SceneObject* o = nullptr;
    try {
      o = ui.FindByName(DialogType::Of<T>().Name());
    } catch (const std::exception&) {
      return nullptr;
    }
    return o ? o->GetComponent<T>() : nullptr;
  }
  template <class T>
  T* WaitFor() {
    EXPECT_TRUE(engine::testing::RunUntilReal([&] { return Find<T>() != nullptr && Find<T>()->IsShowing(); }));
    engine::testing::AdvanceSeconds(0.5);  // the show motion
    return Find<T>();
  }
  // Opened as the app opens it, and run until its profile read has filled it.
  ProfileDialog* Open();
  static ProfileDialogPresenter* PresenterOf(ProfileDialog* dialog);
  static bool Read(ProfileDialog* dialog);
  // Closes, then waits for the close's profile update to reach the server, or long
  // enough to be sure none comes.
  void CloseAndSettle(ProfileDialog* dialog);

  engine::InputField* Field(const std::string& name);
  // A part of the open profile dialog, shown or hidden (the driver finds only shown ones).
  bool Active(const std::string& name);
  // The five elements of slot n: verified mark, not-verified mark, verify and disconnect
  // buttons, and whether the field is editable.
  std::vector<bool> SlotLook(int n);
  const std::vector<bool> kEmpty{false, false, false, false, true};
  const std::vector<bool> kUnverified{false, true, true, false, true};
  const std::vector<bool> kVerified{true, false, false, true, false};

  Json Profile();
  Json ServerProfile();

  std::vector<nlohmann::json> masterEntries_;
  engine::UiTestDriver ui;
  int unobserved_ = 0;
  std::vector<std::string> failures_;
};

}  // namespace hv::testing
