#pragma once
// LinkTwitterView: the profile dialog's Twitter row: the linked handle (empty while
// unlinked) on the button that opens the account's page. LinkTwitterPresenter decides.
//
// Main thread only.

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Label.h"

#include <optional>
#include <string>

namespace hv {

class LinkTwitterView : public engine::Behaviour {
 public:
  void SetParts(engine::SceneObject* body, engine::Label* screenNameText) {
    body_ = body;
    screenNameText_ = screenNameText;
  }
  // "@handle", or nothing for none.
  void SetScreenNameText(const std::optional<std::string>& screenName) {
    if (screenNameText_) screenNameText_->SetText(screenName && !screenName->empty() ? "@" + *screenName : std::string());
  }
  std::string ScreenNameText() const { return screenNameText_ ? screenNameText_->text() : std::string(); }
  void SetEnabled(bool enabled) {
    if (body_) body_->SetActive(enabled);
  }

 private:
  engine::Ref<engine::SceneObject> body_;
  engine::Ref<engine::Label> screenNameText_;
};

}  // namespace hv
