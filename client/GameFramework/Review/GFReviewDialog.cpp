#include "GameFramework/Review/GFReviewDialog.h"

#include <functional>
#include <utility>

namespace hv {

namespace {

// A click listener that ends with its subscription (or with the button).
engine::Disposable Listen(engine::Button* button, std::function<void()> fn) {
  if (button == nullptr) return {};
  const engine::ListenerId id = button->onClick.AddListener(std::move(fn));
  return engine::Disposable::Create([ref = engine::Ref<engine::Button>(button), id] {
    if (auto* b = ref.Get()) b->onClick.RemoveListener(id);
  });
}

}  // namespace

void GFReviewDialog::OnCreate() {
  Dialog::OnCreate();
  Listen(okButton_.Get(), [this] {
    OnReviewClicked.OnNext(engine::Unit());
    Close();
  }).AddTo(this);
  Listen(cancelButton_.Get(), [this] { Close(); }).AddTo(this);
  Listen(closeButton_.Get(), [this] { Close(); }).AddTo(this);
}

void GFReviewDialog::ApplyTexture(std::shared_ptr<engine::Texture2D> texture) {
  if (!texture) return;
  if (auto* image = iconImage_.Get()) image->SetTexture(std::move(texture));
}

}  // namespace hv
