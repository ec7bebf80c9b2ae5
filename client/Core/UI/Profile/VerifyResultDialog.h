#pragma once
// VerifyResultDialog: says whether an e-mailed code was accepted, with the server's
// message. Its button closes it; the code dialog adds its own reaction to the button.

#include "View/UI/Dialog.h"

#include "engine/Scene/SceneObject.h"
#include "engine/UI/Button.h"
#include "engine/UI/Label.h"

#include <string>

namespace hv {

class VerifyResultDialog : public Dialog {
 public:
  // Shows the verified view and hides the invalid one when `isVerified`, the reverse otherwise.
  void Init(bool isVerified, const std::string& message);
  engine::Button* ConfirmButton() const { return confirmButton_.Get(); }

  /* TEMPLATE PARTS */
  void SetMessageText(engine::Label* label) { messageText_ = label; }
  void SetVerifiedView(engine::SceneObject* view) { verifiedView_ = view; }
  void SetInvalidView(engine::SceneObject* view) { invalidView_ = view; }
  void SetConfirmButton(engine::Button* button) { confirmButton_ = button; }

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Label> messageText_;
  engine::Ref<engine::SceneObject> verifiedView_;
  engine::Ref<engine::SceneObject> invalidView_;
  engine::Ref<engine::Button> confirmButton_;
};

}  // namespace hv
