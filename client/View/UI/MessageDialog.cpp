/*
 * Writes raw title and message strings into their labels and turns a click on OK into a yes
 * decision. Both setters go through SetText, which offers the value to the legacy label first and
 * then to the rich one; UpdateText does the write and remembers the string, so an equal value is
 * skipped.
 */
#include "View/UI/MessageDialog.h"

#include "engine/Async/Waits.h"

namespace hv {

namespace {

// Switching the group off and on makes it lay its children out from scratch.
engine::Task<void> RelayoutNextFrame(engine::Ref<engine::VerticalLayoutGroup> group, engine::CancellationToken ct) {
  // The wait spans a frame in which the group can be destroyed, so the reference is tested only
  // after it.
  auto next = engine::NextFrame(ct, engine::Phase::Input);
  co_await next;
  if (!group) co_return;
  group->SetEnabled(false);
  group->SetEnabled(true);
}

}  // namespace

void MessageDialog::OnStart() {
  DecisionDialog::OnStart();
  // The cast gives the handler the base class's member type; the call stays virtual, so a derived
  // override of the OK handler is what runs.
  OnClickWhileUndecided(okButton_.Get(), static_cast<void (DecisionDialog::*)(engine::Unit)>(
                                             &MessageDialog::OnOkButtonClicked));
}

void MessageDialog::Show() {
  DecisionDialog::Show();
  if (layoutGroup_) RelayoutNextFrame(layoutGroup_, DestroyToken()).Forget();
}

void MessageDialog::OnOkButtonClicked(engine::Unit) {
  OnDecided(true);
  Close();
}

void MessageDialog::SetRawTitle(const std::string& value) {
  SetText(titleText_.Get(), titleRichText_.Get(), rawTitle_, titleLocalizedTextDisabled_, value);
}

void MessageDialog::SetRawMessage(const std::string& value) {
  SetText(messageText_.Get(), messageRichText_.Get(), rawMessage_, messageLocalizedTextDisabled_, value);
}

void MessageDialog::SetText(engine::Label* legacy, engine::Label* rich, std::string& stored,
                            bool& localizedTextDisabled, const std::string& value) {
  if (localizedTextDisabled) {
    UpdateText(legacy, stored, value);
    UpdateText(rich, stored, value);
    return;
  }
  // The flag comes from the legacy path alone; while the hook returns false, later calls take this
  // branch again.
  localizedTextDisabled = UpdateTextWithLocalizedTextDisabledLegacy(legacy, stored, value);
  UpdateTextWithLocalizedTextDisabledRich(rich, stored, value);
}

void MessageDialog::UpdateText(engine::Label* label, std::string& stored, const std::string& value) {
  // A missing label leaves the stored string untouched, so the other kind of label still sees a
  // changed value.
  if (!label || stored == value) return;
  label->SetText(value);
  stored = value;
}

bool MessageDialog::UpdateTextWithLocalizedTextDisabledLegacy(engine::Label* label, std::string& stored,
                                                              const std::string& value) {
  const bool disabled = DisableLocalizedTextIfNeeded(label);
  UpdateText(label, stored, value);
  return disabled;
}

bool MessageDialog::UpdateTextWithLocalizedTextDisabledRich(engine::Label* label, std::string& stored,
                                                            const std::string& value) {
  UpdateText(label, stored, value);
  return false;
}

bool MessageDialog::DisableLocalizedTextIfNeeded(engine::Label*) { return false; }

}  // namespace hv
