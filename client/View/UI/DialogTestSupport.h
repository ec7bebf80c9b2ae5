/*
 * Builds a small running app for each test: scene, services, dialog templates and the master that
 * names them. SetUp registers each template with its master entry and publishes the master last;
 * tests then go through Load or Open, which ask the service for a dialog by class and step the
 * loop until the task completes. Errors that no one observes are gathered in failures, where a
 * test can compare them. TearDown runs out remaining motions before the members are destroyed.
 */
#pragma once
// Test support for the dialog stack and dialog classes: a scene with the "UI" root and
// its "Canvas", a dialog master registered in code, and dialog templates built the way
// the app's templates are (a full-screen touch-proof area and a 600 x 400 body).

#include "View/UI/DialogService.h"
#include "View/UI/DialogTemplates.h"
#include "View/UI/MessageDialog.h"
#include "View/UI/OkCancelDialog.h"

#include "Base/ServiceLocator.h"
#include "Base/ServiceLocatorTestScope.h"
#include "AV/AVServiceBindings.h"
#include "View/ViewServiceBindings.h"

#include "engine/Assets/AssetRegistry.h"
#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/UiTestDriver.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace hv::testing {

// Dialogs are loaded by class and a class can be loaded once at a time, so tests that stack
// several need several empty classes. Their differences, such as level or sorting order, are set
// where their templates are registered.
class NoticeDialog : public Dialog {};
class SecondNoticeDialog : public Dialog {};
class ThirdNoticeDialog : public Dialog {};
class AlertDialog : public Dialog {};
class FatalDialog : public Dialog {};
class BareDialog : public Dialog {};
class PinnedDialog : public Dialog {};
class TestMessageDialog : public MessageDialog {};
class TestOkCancelDialog : public OkCancelDialog {};
// Derives from Behaviour and not from Dialog, for a master entry whose asset loads but holds no
// dialog.
class NotADialog : public engine::Behaviour {};

using namespace hv::dialog_templates;

class DialogFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // This local hides the fixture's ui member, the test driver, for the rest of SetUp.
    auto* ui = engine::SceneObject::Create("UI");
    auto* canvasObject = MakeRect("Canvas", ui);
    canvasObject->AddComponent<engine::Canvas>();
    canvasObject->AddComponent<engine::CanvasRaycaster>();
    // The callback writes to this fixture, so TearDown must unsubscribe before the fixture goes.
    unobserved_ = engine::UnobservedExceptions::Subscribe(
        [this](const std::exception_ptr& e) { failures.push_back(engine::ExceptionMessage(e)); });

    RegisterTemplate<NoticeDialog>("NoticeDialog");
    RegisterTemplate<SecondNoticeDialog>("SecondNoticeDialog");
    RegisterTemplate<ThirdNoticeDialog>("ThirdNoticeDialog");
    RegisterTemplate<AlertDialog>("AlertDialog", [](AlertDialog& d, engine::SceneObject&) {
      d.SetDialogLevel(DialogLevel::Warning);
    });
    RegisterTemplate<FatalDialog>("FatalDialog", [](FatalDialog& d, engine::SceneObject&) {
      d.SetDialogLevel(DialogLevel::Critical);
    });
    RegisterTemplate<BareDialog>("BareDialog", [](BareDialog& d, engine::SceneObject&) { d.SetAutoBackground(false); });
    RegisterTemplate<PinnedDialog>("PinnedDialog", [](PinnedDialog& d, engine::SceneObject&) {
      d.SetSortingOrder(10050);
    });
    RegisterTemplate<TestMessageDialog>("TestMessageDialog", WireMessage<TestMessageDialog>);
    // The shared wiring comes first, then the cancel button, which a plain message dialog does not
    // have.
    RegisterTemplate<TestOkCancelDialog>("TestOkCancelDialog", [](TestOkCancelDialog& d, engine::SceneObject& body) {
      WireMessage(d, body);
      d.SetCancelButton(MakeButton("CancelButton", &body, {-150, -120}));
    });
    // A template whose root carries no dialog.
    engine::AssetRegistry::Instance().RegisterTemplate("Dialogs/NotADialog", [](engine::SceneObject* parent) {
      auto* o = MakeRect("NotADialog", parent);
      o->AddComponent<NotADialog>();
      return o;
    });
    // Entered by hand because RegisterTemplate builds a dialog of the given class, which this one
    // is not.
    masterEntries_.push_back({{"dialogName", "NotADialog"}, {"Asset", "Dialogs/NotADialog"}});
    RegisterMoreTemplates();
    // Must come after every registration, since it copies the entries gathered so far; one added
    // later stays unknown until RegisterMaster runs again.
    RegisterMaster();
  }
  // Fixtures that need more dialogs in the master register them here, before the master is.
  virtual void RegisterMoreTemplates() {}
  void TearDown() override {
    // Motions still playing end first, so that no show or close is left waiting when the loop goes.
    engine::testing::AdvanceSeconds(1.0);
    // Done after the last second has played, so errors raised while motions run out are still
    // recorded.
    engine::UnobservedExceptions::Unsubscribe(unobserved_);
  }

  // Ties a template to its master entry through one address: "NoticeDialog" becomes
  // "Dialogs/NoticeDialog" in both. The builder runs later, when a dialog is loaded, so it
  // captures name and configure by value.
  template <class T>
  void RegisterTemplate(const std::string& name,
                        std::function<void(T&, engine::SceneObject&)> configure = {}) {
    const std::string address = "Dialogs/" + name;
    engine::AssetRegistry::Instance().RegisterTemplate(
        address, [name, configure](engine::SceneObject* parent) { return BuildDialog<T>(parent, name, configure); });
    masterEntries_.push_back({{"dialogName", name}, {"Asset", address}});
  }
  // Another address or settings object lets a test publish a further master from the same entries.
  void RegisterMaster(const std::string& address = "Dialog/DialogMaster",
                      nlohmann::json settings = nlohmann::json::object()) {
    nlohmann::json master = {{"settings", settings}, {"dialogs", masterEntries_}};
    engine::AssetRegistry::Instance().RegisterAsset(address, std::make_shared<nlohmann::json>(master));
  }

  DialogService& service() { return *ServiceLocator::Get<DialogService>(); }
  DefaultDialogLoader& loader() { return *service().DialogLoaderAsDefault(); }

  // Steps the loop until the task completes, within a limit of 300, so a task that hangs fails the
  // test. Result rethrows the error of a faulted task.
  template <class T>
  T Await(const engine::Task<T>& task) {
    EXPECT_TRUE(engine::testing::RunUntil([&] { return task.IsCompleted(); }, 300));
    return task.Result();
  }
  template <class T>
  T* Load() {
    auto task = service().LoadDialogAsync<T>(nullptr, {});
    return Await(task);
  }
  // Loads and shows, and runs until the show motion has ended.
  template <class T>
  T* Open() {
    T* dialog = Load<T>();
    EXPECT_NE(dialog, nullptr);
    // ASSERT macros return void and cannot be used in a function with a result, hence the check
    // and the early return.
    if (!dialog) return nullptr;
    auto shown = dialog->ShowAsync(DialogCompletionTiming::ShowingFinished, {});
    EXPECT_TRUE(Await(shown));
    return dialog;
  }

  engine::SceneObject* UiRoot() { return ui.Find("UI"); }
  DefaultDialogHandler* Handler() { return UiRoot()->GetComponent<DefaultDialogHandler>(); }
  // Null while no background exists, so tests can check for its absence.
  engine::SceneObject* BackgroundObject() {
    auto* canvas = ui.Find("UI/Canvas");
    auto* t = canvas->transform().Find(DefaultDialogHandler::DefaultBackgroundName);
    return t ? t->owner() : nullptr;
  }
  // Measured from the centre: 0 when fully in, negative towards the bottom edge.
  static float BodyY(Dialog* d) { return Rect(d->Body()).anchoredPosition().y; }

  // Declared before the services and the driver, so it is built before them and destroyed after
  // them.
  engine::testing::TestLoop loop_;
  // Wired as the app wires these layers.
  hv::testing::ServiceLocatorTestScope services_{BindAVServices, BindViewServices};
  engine::UiTestDriver ui;
  std::vector<std::string> failures;
  std::vector<nlohmann::json> masterEntries_;
  int unobserved_ = 0;
};

}  // namespace hv::testing
