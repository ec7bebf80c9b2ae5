#pragma once
// Fixture of the e-mail dialogs' tests: the dialogs against the development server,
// templates built in code, one account that owns kAddress, and this device signed in as
// nobody. Shared by the dialogs' test files, which compile apart; its set-up is compiled
// once, in EmailVerifyDialogsTest.cpp.

#include "Core/UI/CoreServiceBindings.h"
#include "Core/UI/Profile/VerifyReservePresenter.h"
#include "Core/Services/User/SessionTestSupport.h"
#include "Core/Services/User/UserAccountEmailService.h"
#include "Core/Services/User/UuidService.h"
#include "Core/Services/Widgets/LoadingImage.h"
#include "Core/Services/Widgets/MessageDialogJP.h"
#include "Core/UI/Profile/MailVerifyDialog.h"
#include "Core/UI/Profile/VerifyDialog.h"
#include "Core/UI/Profile/VerifyResultDialog.h"
#include "Localize/StandInLocalizationService.h"
#include "View/UI/DialogTestSupport.h"

#include "engine/UI/InputField.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace hv::testing {

class EmailVerifyDialogsTest : public SessionFixture {
 protected:
  static constexpr const char* kAddress = "mika@example.test";

  EmailVerifyDialogsTest();
  ~EmailVerifyDialogsTest() override;
  void SetUp() override;
  void TearDown() override;

  // Registers T's template, built in code with `configure`, and its master entry.
  template <class T>
  void Register(std::function<void(T&, engine::SceneObject&)> configure);

  // The open dialog of type T, or none.
  template <class T>
  T* Find() {
    try {
      engine::SceneObject* o = ui.FindByName(DialogType::Of<T>().Name());
      return o ? o->GetComponent<T>() : nullptr;
    } catch (const std::exception&) {
      return nullptr;
    }
  }
  template <class T>
  T* WaitFor() {
    EXPECT_TRUE(engine::testing::RunUntilReal([&] { return Find<T>() != nullptr && Find<T>()->IsShowing(); }));
    engine::testing::AdvanceSeconds(0.5);  // the show motion
    return Find<T>();
  }
  void Settle() { engine::testing::AdvanceSeconds(0.5); }

  // Opened as the sign-up scene opens it: with its presenter.
  MailVerifyDialog* OpenMailDialog();
  static bool Active(engine::Behaviour* dialog, const char* part) {
    return dialog->transform().Find(std::string("Body/") + part)->owner()->IsActiveSelf();
  }
  static bool Spinning(engine::Behaviour* dialog) { return Active(dialog, "Loading"); }

  std::vector<nlohmann::json> masterEntries_;
  engine::UiTestDriver ui;
  std::string ownerToken_;
  VerifyReservePresenter* verify_ = nullptr;
  std::vector<bool> results_;
};

}  // namespace hv::testing
