#pragma once
// FullScreenWebViewPresenter: what the full-screen web dialog's page asks of the
// fortress game: a "prize" adds its amount to that balance of the wallet, and a claimed
// prize box is shown by the prize display while the dialog steps aside.
//
//   body.AddComponent<hv::FullScreenWebViewPresenter>()->SetDialog(&dialog);
//
// Main thread only.

#include "Core/Services/WebView/FullScreenWebViewDialog.h"

#include "engine/Async/Task.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace hv {

class FullScreenWebViewPresenter : public engine::Behaviour {
 public:
  FullScreenWebViewPresenter() = default;
  FullScreenWebViewPresenter(const FullScreenWebViewPresenter& other) = default;
  HV_CLONEABLE(FullScreenWebViewPresenter)
  void SetDialog(FullScreenWebViewDialog* dialog) { dialog_ = dialog; }

  // Adds a "prize" argument's amount to its balance; false when the argument is ignored.
  static bool AddPrize(const std::string& argument);

 protected:
  void OnStart() override;

 private:
  engine::Task<void> ShowPrizeAndRestoreDialog(proto::PrizeBox prizeBox);

  engine::Ref<FullScreenWebViewDialog> dialog_;
};

}  // namespace hv
