/*
 * Finds a row's parts by name once at creation and then passes the model's values on to them. Each
 * part is optional: a setter whose part was not found does nothing, so templates without a
 * thumbnail work too.
 */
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
  if (engine::Transform* picture = container->Find(kThumbnail)) {
    thumbnail_ = picture->owner()->GetComponent<engine::Image>();
    if (auto* image = thumbnail_.Get()) image->SetEnabled(false);  // nothing until the emote's comes
  }
}

void EmoteRowCellView::OnStart() {
  if (auto* button = button_.Get()) button->onClick.AddListener([this] { OnEmoteButtonClicked(); }).AddTo(this);
}

void EmoteRowCellView::OnUpdateEmoteId(const std::string& id) {
  // A row with an empty id hides its whole container, button included, so it cannot be tapped.
  if (auto* container = container_.Get()) container->SetActive(!id.empty());
}

void EmoteRowCellView::OnUpdateEmoteName(const std::string& name) {
  if (name.empty()) return;
  if (auto* label = description_.Get()) label->SetText(name);
}

void EmoteRowCellView::OnUpdateThumbnail(std::shared_ptr<engine::Sprite> sprite) {
  auto* image = thumbnail_.Get();
  if (!image) return;
  // The null test must come before the move on the next line, which leaves sprite empty.
  image->SetEnabled(sprite != nullptr);
  image->SetSprite(std::move(sprite));
}

void EmoteCell::SetData(const EmoteData& data) {
  // Without a model on the same object the data is dropped.
  if (auto* model = emoteRowCellModel()) model->SetData(data.id, data.name);
}

}  // namespace hv
