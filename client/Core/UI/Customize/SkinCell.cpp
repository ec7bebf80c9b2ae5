/*
 * Fills a row's slots from a list of entries and drives the widgets of a single slot.
 * SkinCell::SetData writes addresses, usability and icon into the slot models and marks which slot
 * is the upload button. The view finds its widgets by name, changes them through its setters and
 * reports taps on one of two streams, depending on whether it is the upload button.
 */
#include "Core/UI/Customize/SkinCell.h"

#include "Core/Players/Avatar/AvatarThumbnailService.h"

#include "engine/Render/Texture2D.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Text/Regex.h"

#include <utility>

namespace hv {

/* SkinRowCellView */

void SkinRowCellView::OnCreate() {
  // Without the container the widget references stay empty; the setters check them and skip the
  // missing widgets.
  engine::Transform* container = object().transform().Find(kContainer);
  if (!container) return;
  container_ = container->owner();
  button_ = container_->GetComponent<engine::Button>();
  auto image = [&](const char* name) -> engine::Image* {
    engine::Transform* t = container->Find(name);
    return t ? t->owner()->GetComponent<engine::Image>() : nullptr;
  };
  backgroundImage_ = image(kBackground);
  iconImage_ = image(kIcon);
  equipImage_ = image(kEquip);
  if (engine::Transform* unusable = container->Find(kUnusable)) unusableImage_ = unusable->owner();
}

void SkinRowCellView::OnStart() {
  if (auto* button = button_.Get()) {
    button->onClick
        .AddListener([this] {
          // The role is read at the tap, so a slot that changes between skin and upload button
          // needs no new listener.
          if (isUploadButton_) uploadClicks_.OnNext(engine::Unit{});
          else equipClicks_.OnNext(engine::Unit{});
        })
        .AddTo(this);
  }
}

void SkinRowCellView::OnDestroy() {
  auto* icon = iconImage_.Get();
  // The upload slot is left out because its sprite is shared with copies of this view. A texture
  // with the white texture's name is also left alive.
  if (!isUploadButton_ && icon && icon->sprite()) {
    const auto& texture = icon->sprite()->texture();
    if (texture && texture->name() != AvatarThumbnailService::kWhiteTextureName) texture->Destroy();
    icon->SetSprite(std::shared_ptr<engine::Sprite>());
  }
  engine::Behaviour::OnDestroy();
}

void SkinRowCellView::SetActive(bool active) {
  if (auto* c = container_.Get()) c->SetActive(active);
}

void SkinRowCellView::SetIcon(std::shared_ptr<engine::Sprite> sprite) {
  if (auto* icon = iconImage_.Get()) icon->SetSprite(std::move(sprite));
  if (auto* background = backgroundImage_.Get()) background->SetEnabled(false);
}

void SkinRowCellView::SetEquipState(bool equipped) {
  if (auto* equip = equipImage_.Get()) equip->SetEnabled(equipped);
}

void SkinRowCellView::SetUnusableImageActive(bool active) {
  if (auto* unusable = unusableImage_.Get()) unusable->SetActive(active);
}

void SkinRowCellView::SetUploadButton(bool isUpload) {
  isUploadButton_ = isUpload;
  if (isUpload) {
    if (auto* icon = iconImage_.Get()) icon->SetSprite(uploadButtonSprite_);
  }
  // Runs for both values, while SetIcon turns the background off, so the later of the two calls
  // decides whether it shows.
  if (auto* background = backgroundImage_.Get()) background->SetEnabled(true);
}

/* SkinCell */

const std::vector<std::string>& SkinCell::VRMActiveAreaNames() {
  static const std::vector<std::string> names{"sandbox"};
  return names;
}

bool SkinCell::IsFirstRowName(std::string_view rowName) {
  // The \b after one digit rejects "Cell 0 to 12", since another digit follows the 1.
  static const engine::Regex pattern(R"(^Cell 0 to \d\b)");
  return pattern.IsMatch(rowName);
}

std::vector<SkinRowCellModel*> SkinCell::RowCellModels() const {
  return object().GetComponentsInChildren<SkinRowCellModel>(true);
}

void SkinCell::SetData(const std::vector<SkinCellData>& entries, int startingIndex, bool uploadArea) {
  // The row's name must be set before this call, because it decides whether the row can hold the
  // upload button.
  const bool uploadMode = uploadArea && IsFirstRowName(object().name());
  const auto models = RowCellModels();
  for (size_t i = 0; i < models.size(); ++i) {
    SkinRowCellModel* slot = models[i];
    if (uploadMode && startingIndex == 0 && i == 0) {
      slot->SetData({std::string()}, true, nullptr);
      slot->SetAsUploadButton("0", true);
      continue;
    }
    const size_t entry = static_cast<size_t>(startingIndex) + i;
    // The sign is checked because a negative start would wrap to a huge size_t. With 13 entries
    // and a start of 10, slots 0 to 2 show entries 10 to 12 and later slots get an empty address.
    if (startingIndex >= 0 && entry < entries.size()) {
      slot->SetData(entries[entry].addresses, entries[entry].isUsable, entries[entry].icon);
    } else {
      slot->SetData({std::string()}, true, nullptr);
    }
    // Clears the upload mark a reused row may still carry from an earlier place in the list.
    slot->SetAsUploadButton(slot->Addresses().empty() ? std::string() : slot->Addresses().front(), false);
  }
}

}  // namespace hv
