#include "Core/QuarryKnights/Fortress/QKFortressView.h"

#include "Core/QuarryKnights/Fortress/FacilityUpgradingEffect.h"
#include "Core/QuarryKnights/Widgets/QKWidgetTemplates.h"

#include "View/UI/DialogTemplates.h"
#include "View/UI/HudScale.h"
#include "View/UI/ScreenCover.h"
#include "View/UI/SortingOrders.h"
#include "View/UI/WorldMark.h"

#include "engine/Render/Camera.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Screen.h"

#include <algorithm>

namespace hv {

namespace {
// The icon is drawn over its facility at this height above the slot object's centre,
// low enough to stay in view under the default camera's pitch.
constexpr float kIconHeight = 0.5f;
// The upgrading ring in the slot object's own units (its mesh spans -1..1): around
// the foot, a little wider than the facility.
constexpr float kUpgradingEffectRadius = 1.6f;
constexpr float kUpgradingEffectFoot = -0.9f;
// The icons' layer, under the HUD's canvas: the HUD's buttons draw over the icons.
constexpr int kIconLayerOrder = sorting_order::kWorldMarks;
// The unit button's height over the screen's foot, by the screen's shape.
constexpr float kUnitButtonWide = 52.f;
constexpr float kUnitButtonUpright = 200.f;
// How many of its widths an icon under a HUD button near a side steps toward the middle.
constexpr int kIconSteps = 3;
}  // namespace

const proto::FacilityLevel* QKFortressView::FindLevelRow(const proto::FacilityData& kind, std::int32_t level) {
  for (const auto& row : kind.levels()) {
    if (row.level() == level) return &row;
  }
  return nullptr;
}

const std::vector<Facility*>& QKFortressView::InitSkyLand() {
  Clear();
  std::vector<bool> taken(source_.ownerFacilities.size(), false);
  for (const proto::SkylandData& slot : source_.slots) {
    std::optional<proto::UserFacility> record;
    for (std::size_t i = 0; i < source_.ownerFacilities.size(); ++i) {
      if (taken[i] || source_.ownerFacilities[i].modelid() != slot.modelid()) continue;
      taken[i] = true;
      record = source_.ownerFacilities[i];
      break;
    }
    const proto::FacilityData* kind = nullptr;
    for (const auto& k : source_.kinds) {
      if (k.facilityid() == slot.facilityid()) {
        kind = &k;
        break;
      }
    }
    const proto::FacilityLevel* row = kind ? FindLevelRow(*kind, record ? record->level() : 0) : nullptr;
    engine::SceneObject* at = source_.findObject ? source_.findObject(slot.modelid()) : nullptr;
    if (row == nullptr || at == nullptr) continue;
    // A slot object holds one facility: a second slot of the same object is skipped.
    if (at->GetComponent<Facility>() != nullptr) continue;
    FacilityUpgradingEffect::Build(&at->transform(), kUpgradingEffectRadius)
        ->transform()
        .SetLocalPosition({0, kUpgradingEffectFoot, 0});
    auto* facility = at->AddComponent<Facility>();
    facility->Initialize({slot, *kind, *row, std::move(record), source_.ownedByLocalUser}, source_.clock);
    facilities_.push_back(facility);
    MakeIcon(*facility);
  }
  return facilities_;
}

Facility* QKFortressView::FindFacility(std::string_view modelId) const {
  for (Facility* f : facilities_) {
    if (f->ModelId() == modelId) return f;
  }
  return nullptr;
}

engine::SceneObject* QKFortressView::IconLayer() {
  using namespace dialog_templates;
  if (!iconLayer_) {
    auto* layer = MakeRect("FortressIcons", nullptr);
    Stretch(layer);
    layer->AddComponent<engine::Canvas>()->SetSortingOrder(kIconLayerOrder);
    // Scaled as the HUD is, so that the marks and the unit button keep their size beside it.
    layer->AddComponent<engine::CanvasScaler>()->SetScaleWithScreenSize(kHudReferenceResolution, kHudMatchWidthOrHeight);
    layer->AddComponent<engine::CanvasRaycaster>();
    iconLayer_ = layer;
  }
  return iconLayer_.Get();
}

void QKFortressView::SetUnitButtonShown(bool shown) {
  using namespace dialog_templates;
  if (!unitButton_ && shown) {
    auto* button = qk_widgets::MakeLocalizedButton("FortressUnitButton", IconLayer(), {0, 0}, "QK_TAB_CHARACTERS");
    // Bottom centre (placed in OnLateUpdate for the screen's shape).
    Rect(&button->object()).SetAnchors({0.5f, 0}, {0.5f, 0});
    Rect(&button->object()).SetSizeDelta({200, 64});
    Rect(&button->object()).SetAnchoredPosition({0, kUnitButtonUpright});
    button->onClick.AddListener([this] { unitClicked_.OnNext(engine::Unit{}); }).AddTo(this);
    // Faded out while a HUD button lies over it (OnLateUpdate), as the open home panel
    // narrows the HUD's bottom row onto it.
    button->object().AddComponent<engine::CanvasGroup>();
    unitButton_ = button;
  }
  if (auto* b = unitButton_.Get(); b != nullptr && b->object().IsActiveSelf() != shown) b->object().SetActive(shown);
}

bool QKFortressView::IsUnitButtonShown() const {
  auto* b = unitButton_.Get();
  return b != nullptr && b->object().IsActiveSelf();
}

engine::Button* QKFortressView::MakeIcon(Facility& facility) {
  using namespace dialog_templates;
  // A mark of the facility's own, not a HUD button: a small amber badge pointing at it.
  auto* icon = world_mark::Make("FacilityUpgradeIcon_" + facility.ModelId(), IconLayer(), world_mark::kUpgradeGlyph);
  Rect(&icon->object()).SetAnchors({0, 0}, {0, 0});
  // Until a camera places it over its facility: near the screen's corner.
  Rect(&icon->object()).SetAnchoredPosition({80, 80});
  // Faded out while a HUD button lies over it (OnLateUpdate).
  icon->object().AddComponent<engine::CanvasGroup>();
  icon->object().SetActive(false);
  engine::Ref<Facility> target(&facility);
  icon->onClick
      .AddListener([this, target] {
        if (auto* f = target.Get()) iconClicked_.OnNext(f);
      })
      .AddTo(this);
  icons_[facility.ModelId()] = icon;
  return icon;
}

void QKFortressView::SetUpgradeIconShown(const Facility& facility, bool shown) {
  auto it = icons_.find(facility.ModelId());
  if (it == icons_.end()) return;
  if (auto* icon = it->second.Get(); icon != nullptr && icon->object().IsActiveSelf() != shown) {
    icon->object().SetActive(shown);
  }
}

bool QKFortressView::IsUpgradeIconShown(const Facility& facility) const {
  auto it = icons_.find(facility.ModelId());
  auto* icon = it == icons_.end() ? nullptr : it->second.Get();
  return icon != nullptr && icon->object().IsActiveSelf();
}

void QKFortressView::OnLateUpdate() {
  // Wide, in the gap of the HUD's bottom row, clear of the avatar's legs; upright, that
  // row spans the screen, so above it.
  if (auto* b = unitButton_.Get()) {
    const bool upright = engine::Screen::width() < engine::Screen::height();
    const engine::Vector2 at{0, upright ? kUnitButtonUpright : kUnitButtonWide};
    auto& rect = dialog_templates::Rect(&b->object());
    if (rect.anchoredPosition() != at) rect.SetAnchoredPosition(at);
    if (auto* group = b->object().GetComponent<engine::CanvasGroup>(); group != nullptr && b->object().IsActiveSelf()) {
      const bool clear = !screen_cover::IsCoveredByButtonsAbove(rect, kIconLayerOrder);
      if (group->alpha() != (clear ? 1.f : 0.f)) {
        group->SetAlpha(clear ? 1.f : 0.f);
        group->SetInteractable(clear);
        group->SetBlocksRaycasts(clear);
      }
    }
  }
  auto* camera = engine::Camera::main();
  if (camera == nullptr || !iconLayer_) return;
  const float scale = iconLayer_->GetComponent<engine::Canvas>()->scaleFactor();
  const engine::Vector2 layer = dialog_templates::Rect(iconLayer_.Get()).rect().size();
  for (Facility* f : facilities_) {
    auto it = icons_.find(f->ModelId());
    auto* icon = it == icons_.end() ? nullptr : it->second.Get();
    if (icon == nullptr || !icon->object().IsActiveSelf()) continue;
    const engine::Vector3 over = f->transform().position() + engine::Vector3{0, kIconHeight, 0};
    const engine::Vector3 s = camera->WorldToScreenPoint(over);
    const engine::Vector2 point{s.x / scale, s.y / scale};
    // A facility whose point is in view keeps its whole icon on the screen, pushed in
    // from an edge it would cross (an upright screen cuts the island's sides); one out
    // of view or behind the camera has its icon wait unseen.
    const bool inView = s.z > 0 && point.x >= 0 && point.y >= 0 && point.x <= layer.x && point.y <= layer.y;
    auto& rect = dialog_templates::Rect(&icon->object());
    const engine::Vector2 half = rect.sizeDelta() / 2.f;
    engine::Vector2 at{std::clamp(point.x, half.x, std::max(half.x, layer.x - half.x)),
                       std::clamp(point.y, half.y, std::max(half.y, layer.y - half.y))};
    rect.SetAnchoredPosition(inView ? at : engine::Vector2{-1000, -1000});
    // Half under a HUD button it reads as part of the HUD and its taps go to the
    // button. Near a side, where the HUD's columns stand and an upright screen puts the
    // island's outer facilities, it steps toward the middle until clear, a few icons at
    // most; otherwise it waits, unseen, until the camera moves it clear.
    bool covered = inView && screen_cover::IsCoveredByButtonsAbove(rect, kIconLayerOrder);
    const float width = rect.sizeDelta().x;
    const bool nearSide = std::min(at.x, layer.x - at.x) <= width * (kIconSteps + 1);
    const float inward = at.x > layer.x / 2 ? -1.f : 1.f;
    for (int step = 1; covered && nearSide && step <= kIconSteps; ++step) {
      rect.SetAnchoredPosition({at.x + inward * width * static_cast<float>(step), at.y});
      covered = screen_cover::IsCoveredByButtonsAbove(rect, kIconLayerOrder);
    }
    if (auto* group = icon->object().GetComponent<engine::CanvasGroup>()) {
      const bool clear = inView && !covered;
      group->SetAlpha(clear ? 1.f : 0.f);
      group->SetInteractable(clear);
      group->SetBlocksRaycasts(clear);
    }
  }
}

void QKFortressView::Clear() {
  for (Facility* f : facilities_) {
    if (auto* effect = f->object().GetComponentInChildren<FacilityUpgradingEffect>(true)) {
      engine::Destroy(&effect->object());
    }
    engine::Destroy(f);
  }
  facilities_.clear();
  for (auto& [id, icon] : icons_) {
    if (auto* b = icon.Get()) engine::Destroy(&b->object());
  }
  icons_.clear();
}

void QKFortressView::OnDestroy() {
  if (auto* layer = iconLayer_.Get()) engine::Destroy(layer);
  facilities_.clear();
  icons_.clear();
}

}  // namespace hv
