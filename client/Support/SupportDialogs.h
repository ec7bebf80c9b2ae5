/*
 * Declares the dialogs as components that receive their widgets through setters and hold them as
 * engine::Ref, read with a null test before use. A choice travels from a row's click through
 * SelectListDialog's subject to SupportDialog, which keeps the shared message until another is
 * chosen. SupportDialog needs its services from Construct before either of its buttons can open a
 * dialog. Templates() pairs each dialog's name with the function that builds it.
 */
#pragma once
// The support form: SupportDialog lets the user pick a category in SelectListDialog (rows
// of SelectListCell) and, after MailConfirmDialog, opens the category's mail in the mail
// client. The form stays open after sending.

#include "Support/SupportService.h"

#include "View/UI/Dialog.h"
#include "View/UI/DialogService.h"

#include "Base/AppService.h"
#include "Localize/LanguageService.h"

#include "engine/Reactive/Subject.h"
#include "engine/UI/Button.h"
#include "engine/UI/Label.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hv {

// One row of the list: its widgets and the message it stands for. It does not react to clicks
// itself; SelectListDialog attaches the listener when it makes the row.
class SelectListCell : public engine::Behaviour {
 public:
  void SetSupportMessage(std::shared_ptr<SupportMessage> message, LanguageType languageType);
  engine::Label* Text() const { return text_.Get(); }
  engine::Button* Button() const { return button_.Get(); }
  const std::shared_ptr<SupportMessage>& Message() const { return supportMessage_; }
  void SetParts(engine::Button* button, engine::Label* text) {
    button_ = button;
    text_ = text;
  }

 private:
  engine::Ref<engine::Button> button_;
  engine::Ref<engine::Label> text_;
  // Shared with the settings' category record, so footer lines merged into that record are seen
  // here too.
  std::shared_ptr<SupportMessage> supportMessage_;
};

// Publishes the chosen message but does not close itself; the subscriber does that.
class SelectListDialog : public Dialog {
 public:
  // The rows, named in `language`.
  void SetSupportMessages(const std::vector<std::shared_ptr<SupportMessage>>& messages, LanguageType language);
  // Hands out only the observable side, so that publishing a choice stays with this class.
  engine::Observable<std::shared_ptr<SupportMessage>> OnSelectedCell() const { return onSelected_.AsObservable(); }
  const std::vector<engine::Ref<SelectListCell>>& Cells() const { return cells_; }
  // Header and footer are children of content; SetSupportMessages reorders them around the rows.
  void SetParts(engine::SceneObject* content, engine::SceneObject* header, engine::SceneObject* footer) {
    content_ = content;
    header_ = header;
    footer_ = footer;
  }
  static engine::SceneObject* BuildTemplate(engine::SceneObject* parent);

 private:
  engine::Ref<engine::SceneObject> content_;
  engine::Ref<engine::SceneObject> header_;
  engine::Ref<engine::SceneObject> footer_;
  // In the order of the messages; its size also gives the footer's place in the column.
  std::vector<engine::Ref<SelectListCell>> cells_;
  engine::Subject<std::shared_ptr<SupportMessage>> onSelected_;
};

// Closes itself on the close button only. Whoever opens it attaches the action to ConfirmButton()
// and closes it from there.
class MailConfirmDialog : public Dialog {
 public:
  engine::Button* ConfirmButton() const { return confirmButton_.Get(); }
  void SetConfirmButton(engine::Button* button) { confirmButton_ = button; }
  void SetCloseButton(engine::Button* button) { closeButton_ = button; }
  static engine::SceneObject* BuildTemplate(engine::SceneObject* parent);

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Button> confirmButton_;
  engine::Ref<engine::Button> closeButton_;
};

class SupportDialog : public Dialog, public engine::Injectable {
 public:
  // The services are listed in the same order as Construct's parameters.
  HV_INJECT(AppService<DialogService>, AppService<SupportService>, AppService<LanguageService>)
  void Construct(DialogService* dialogs, SupportService* support, LanguageService* languages) {
    dialogs_ = dialogs;
    support_ = support;
    languages_ = languages;
  }
  void OnSelectedListButton();
  void OnSelectedSendSupportButton();
  engine::Task<void> ShowSelectListDialog();
  engine::Task<void> ShowMailConfirmDialog();
  // Lines added here reach the mail when the user confirms, so they may be added until then. The
  // type is written hv::Footer because this method's name hides it inside the class.
  hv::Footer& Footer() { return footer_; }
  // Null until a category has been picked.
  const std::shared_ptr<SupportMessage>& ChosenMessage() const { return supportMessage_; }
  engine::Button* SendButton() const { return sendButton_.Get(); }

  void SetParts(engine::Button* list, engine::Label* listText, engine::Button* send, engine::Button* close) {
    listButton_ = list;
    listButtonText_ = listText;
    sendButton_ = send;
    closeButton_ = close;
  }
  static engine::SceneObject* BuildTemplate(engine::SceneObject* parent);

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  // Borrowed from the service registrations and never deleted here; null until Construct has run.
  DialogService* dialogs_ = nullptr;
  SupportService* support_ = nullptr;
  LanguageService* languages_ = nullptr;
  engine::Ref<engine::Button> listButton_;
  engine::Ref<engine::Label> listButtonText_;
  engine::Ref<engine::Button> sendButton_;
  engine::Ref<engine::Button> closeButton_;
  // Kept after sending, so the same category can be sent again without a new choice.
  std::shared_ptr<SupportMessage> supportMessage_;
  hv::Footer footer_;
};

// Added last to the form's object: hands the form its services.
class SupportDialogLifetimeScope : public engine::LifetimeScope {
 protected:
  // The form's object has to be registered before the base class's OnCreate runs, hence the base
  // call comes last.
  void OnCreate() override {
    AddInjectedObject(&object());
    engine::LifetimeScope::OnCreate();
  }
};

namespace support_dialogs {
// build takes the parent for the new object and returns the template's root.
struct Template {
  std::string name;
  std::function<engine::SceneObject*(engine::SceneObject*)> build;
};
const std::vector<Template>& Templates();
}  // namespace support_dialogs

}  // namespace hv
