/*
 * Wires the template's buttons once, at creation, and sets the icon on demand. A part the template
 * leaves out is skipped.
 */
#include "GameFramework/Review/GFReviewDialog.h"

namespace hv {

void GFReviewDialog::OnCreate() {
  Dialog::OnCreate();
  if (auto* ok = okButton_.Get()) {
    ok->onClick
        .AddListener([this] {
          // Published before Close because the presenter keeps the first answer, and closing
          // answers false.
          OnReviewClicked.OnNext(engine::Unit());
          Close();
        })
        .AddTo(this);
  }
  if (auto* cancel = cancelButton_.Get()) cancel->onClick.AddListener([this] { Close(); }).AddTo(this);
  if (auto* close = closeButton_.Get()) close->onClick.AddListener([this] { Close(); }).AddTo(this);
}

void GFReviewDialog::ApplyTexture(std::shared_ptr<engine::Texture2D> texture) {
  if (!texture) return;
  if (auto* image = iconImage_.Get()) image->SetTexture(std::move(texture));
}

}  // namespace hv
