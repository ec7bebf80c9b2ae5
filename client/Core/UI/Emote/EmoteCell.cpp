#include "Core/UI/Emote/EmoteCell.h"

#include "engine/Scene/SceneObject.h"

namespace hv {

void EmoteRowCellView::OnCreate() {
  engine::Transform* container = object().transform().Find(kContainer);
  if (!container) return;
  container_ = container->owner();
  button_ = container_->GetComponent<engine::Button>();
  if (engine::Transform* label = container->Find(kDescription)) {
    description_ = label->owner()->GetComponent<engine::Label>();
  }
}

void EmoteRowCellView::OnStart() {
  if (auto* button = button_.Get()) button->onClick.AddListener([this] { OnEmoteButtonClicked(); }).AddTo(this);
}

void EmoteRowCellView::OnUpdateEmoteId(const std::string& id) {
  if (auto* container = container_.Get()) container->SetActive(!id.empty());
}

void EmoteRowCellView::OnUpdateEmoteName(const std::string& name) {
  if (name.empty()) return;
  if (auto* label = description_.Get()) label->SetText(name);
}

void EmoteCell::SetData(const EmoteData& data) {
  if (auto* model = emoteRowCellModel()) model->SetData(data.id, data.name);
}

}  // namespace hv
