#include "Core/UI/Customize/CustomizeWindowPresenter.h"

namespace hv {

void CustomizeWindowPresenter::Bind() {
  auto* model = customizeWindowModel_.Get();
  if (!model) return;
  // The replayed current value only seeds the pair: the first pair comes with the first change.
  model->OnUpdateSelectingWindow()
      .Pairwise()
      .Subscribe([this](const engine::ValuePair<AvatarType>& pair) {
        if (auto* view = customizeWindowView_.Get()) view->SetWindow(pair);
      })
      .AddTo(this);
  if (auto* dialog = customizeDialog_.Get()) {
    dialog->OnCloseCustomizeDialog()
        .Subscribe([this](engine::Unit) {
          if (auto* m = customizeWindowModel_.Get()) m->SetSelectWindow(AvatarType::None);
        })
        .AddTo(this);
  }
  if (auto* switcher = switchAvatarType_.Get()) {
    switcher->OnSelectAvatar()
        .Subscribe([this](AvatarType type) {
          if (auto* m = customizeWindowModel_.Get()) m->SetSelectWindow(type);
        })
        .AddTo(this);
  }
}

}  // namespace hv
