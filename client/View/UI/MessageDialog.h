#pragma once
// MessageDialog: a decision dialog with a title, a message and an OK button; OK
// decides yes and closes. Each text has a label of the legacy kind or of the rich-text
// kind (a template carries one kind per text).

#include "View/UI/DecisionDialog.h"

#include "engine/UI/Label.h"
#include "engine/UI/Layout.h"

#include <string>

namespace hv {

class MessageDialog : public DecisionDialog {
 public:
  // Shows, then lays the texts out anew one frame later.
  void Show() override;

  const std::string& RawTitle() const { return rawTitle_; }
  void SetRawTitle(const std::string& value);
  const std::string& RawMessage() const { return rawMessage_; }
  void SetRawMessage(const std::string& value);

  /* TEMPLATE PARTS */
  void SetLayoutGroup(engine::VerticalLayoutGroup* group) { layoutGroup_ = group; }
  void SetTitleText(engine::Label* label) { titleText_ = label; }
  void SetMessageText(engine::Label* label) { messageText_ = label; }
  void SetTitleRichText(engine::Label* label) { titleRichText_ = label; }
  void SetMessageRichText(engine::Label* label) { messageRichText_ = label; }
  engine::Button* okButton() const { return okButton_.Get(); }
  void SetOkButton(engine::Button* button) { okButton_ = button; }

 protected:
  void OnStart() override;
  virtual void OnOkButtonClicked(engine::Unit unit);
  virtual bool UpdateTextWithLocalizedTextDisabledLegacy(engine::Label* label, std::string& stored,
                                                         const std::string& value);
  virtual bool UpdateTextWithLocalizedTextDisabledRich(engine::Label* label, std::string& stored,
                                                       const std::string& value);
  // The hook by which a derived dialog reports, once, that a label stopped following
  // automatic localisation.
  virtual bool DisableLocalizedTextIfNeeded(engine::Label* label);

 private:
  static void UpdateText(engine::Label* label, std::string& stored, const std::string& value);
  void SetText(engine::Label* legacy, engine::Label* rich, std::string& stored, bool& localizedTextDisabled,
               const std::string& value);

  engine::Ref<engine::VerticalLayoutGroup> layoutGroup_;
  engine::Ref<engine::Label> titleText_;
  engine::Ref<engine::Label> messageText_;
  engine::Ref<engine::Button> okButton_;
  engine::Ref<engine::Label> titleRichText_;
  engine::Ref<engine::Label> messageRichText_;
  std::string rawTitle_;
  std::string rawMessage_;
  bool titleLocalizedTextDisabled_ = false;
  bool messageLocalizedTextDisabled_ = false;
};

}  // namespace hv
