/*
 * Builds the prize display's objects in code and switches them between hidden, chest and opened
 * prize. Build gathers the objects in a Parts and passes it to SetParts, which keeps references to
 * them and turns button clicks into tapped_ events. A box then runs through FadeInAsync,
 * LoadPrizesAsync, ShowChest, one ShowPrize per opened prize and FadeOutAsync, with images_
 * carrying the downloads from loading to showing by prize index. References are checked before
 * use, so a part that is absent only drops its own step.
 */
#include "Core/QuarryKnights/Prizes/QKPrizeDisplayView.h"

#include "Core/Services/Download/NetworkServiceDownloads.h"
#include "Core/QuarryKnights/Widgets/PriceText.h"
#include "Core/QuarryKnights/Widgets/QKWidgetTemplates.h"

#include "View/UI/DialogTemplates.h"
#include "View/UI/InvisibleRaycastTarget.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Core/Debug.h"
#include "engine/UI/Canvas.h"

namespace hv {

// A type without a case of its own, PRIZE_BOX_TYPE_UNSPECIFIED included, gets the wood chest, so
// the result is never empty.
std::string QKPrizeDisplayView::ChestSpriteName(proto::PrizeBoxType type) {
  switch (type) {
    case proto::WOOD: return "chest_wood";
    case proto::BRONZE: return "chest_bronze";
    case proto::SILVER: return "chest_silver";
    case proto::GOLD: return "chest_gold";
    case proto::GEM_BOX: return "chest_gem";
    case proto::MYSTERY_BOX: return "chest_mystery";
    default: break;
  }
  return "chest_wood";
}

void QKPrizeDisplayView::SetParts(const Parts& parts) {
  panel_ = parts.panel;
  fader_ = parts.fader;
  background_ = parts.background;
  glow_ = parts.glow;
  chest_ = parts.chest;
  prize_ = parts.prize;
  prizeImage_ = parts.prizeImage;
  prizeIcon_ = parts.prizeIcon;
  prizeLabel_ = parts.prizeLabel;
  tapArea_ = parts.tapArea;
  // Setting the serial disposable drops the listener it held before, so a second SetParts does not
  // make one tap count twice. With no tap area, an empty disposable still removes the old
  // listener.
  tapWatch_.Set(parts.tapArea ? parts.tapArea->onClick.AddListener([this] { tapped_.OnNext(engine::Unit{}); })
                              : engine::Disposable{});
}

engine::Task<void> QKPrizeDisplayView::FadeInAsync() {
  // Prize and chest are hidden before the panel is switched on; otherwise the last box's prize
  // would show through the new fade.
  if (auto* prize = prize_.Get()) prize->SetActive(false);
  if (auto* chest = chest_.Get()) chest->object().SetActive(false);
  chestShown_.clear();
  if (auto* panel = panel_.Get()) panel->SetActive(true);
  auto* fader = fader_.Get();
  // Without a fader the panel simply appears, and the task ends at once.
  if (!fader) co_return;
  auto fading = fader->PlayFadeInAsync(FadeDuration);
  co_await fading;
}

engine::Task<void> QKPrizeDisplayView::FadeOutAsync() {
  if (auto* fader = fader_.Get()) {
    auto fading = fader->PlayFadeOutAsync(FadeDuration);
    co_await fading;
  }
  // Switched off only after the fade, since an inactive panel would have nothing to fade. This
  // takes the tap area away as well.
  if (auto* panel = panel_.Get()) panel->SetActive(false);
  // Gives up this view's share of the box's textures.
  images_.clear();
}

engine::Task<void> QKPrizeDisplayView::LoadPrizesAsync(std::vector<std::string> imageUrls) {
  // Every address gets an empty slot first, so a skipped or failed download does not shift the
  // others. Three addresses with the second one empty end as image, null, image.
  images_.assign(imageUrls.size(), nullptr);
  // One download at a time: the wait before the chest appears is the sum of them all.
  for (std::size_t i = 0; i < imageUrls.size(); ++i) {
    if (imageUrls[i].empty()) continue;
    try {
      auto download = NetworkServiceDownloads::DownloadTexture2DAsync(imageUrls[i], {}, -1, DestroyToken());
      images_[i] = co_await download;
    } catch (const engine::OperationCanceledException&) {
      // A cancelled download ends the whole load, instead of being logged as one missing image
      // while the loop goes on to the next.
      throw;
    } catch (const std::exception& e) {
      // The prize still opens, with its sprite.
      engine::Debug::LogWarning("prize image not loaded: {}", e.what());
    }
  }
}

void QKPrizeDisplayView::ShowChest(proto::PrizeBoxType type, engine::Color startColor, engine::Color endColor) {
  if (auto* b = background_.Get()) b->SetColor(startColor);
  if (auto* g = glow_.Get()) g->SetColor(endColor);
  chestShown_ = ChestSpriteName(type);
  if (auto* chest = chest_.Get()) {
    chest->SetSprite(PriceText::AtlasTag, chestShown_);
    chest->object().SetActive(true);
  }
  if (auto* prize = prize_.Get()) prize->SetActive(false);
}

void QKPrizeDisplayView::ShowPrize(const proto::PrizeItem& prize, int index, const std::string& name) {
  if (auto* chest = chest_.Get()) chest->object().SetActive(false);
  // The count reads "x{0}" from two on; a single prize shows no count.
  if (auto* label = prizeLabel_.Get()) {
    label->SetText(prize.quantity() >= 2 ? name + " x" + std::to_string(prize.quantity()) : name);
  }
  std::shared_ptr<engine::Texture2D> image;
  // An index outside the loaded images, as when nothing was loaded, leaves the image null and the
  // prize falls back to its sprite.
  if (index >= 0 && static_cast<std::size_t>(index) < images_.size()) image = images_[index];
  if (auto* raw = prizeImage_.Get()) {
    raw->SetTexture(image);
    // Image and icon have the same size and place, so exactly one of them is active. Setting a
    // null texture also clears the previous prize's picture.
    raw->object().SetActive(image != nullptr);
  }
  if (auto* icon = prizeIcon_.Get()) {
    icon->SetSprite(PriceText::AtlasTag, "prize_" + prize.prizeid());
    icon->object().SetActive(image == nullptr);
  }
  if (auto* p = prize_.Get()) p->SetActive(true);
}

bool QKPrizeDisplayView::IsShown() const {
  auto* panel = panel_.Get();
  // Asks the panel and not the root: the fades switch only the panel, and the root stays active.
  return panel && panel->IsActiveSelf();
}

std::string QKPrizeDisplayView::PrizeText() const {
  auto* prize = prize_.Get();
  auto* label = prizeLabel_.Get();
  // The label keeps its old text while the prize is hidden, so the prize's active state decides
  // whether there is text to report.
  return prize && label && prize->IsActiveSelf() ? label->text() : std::string();
}

engine::Color QKPrizeDisplayView::BackgroundColor() const {
  auto* b = background_.Get();
  return b ? b->color() : engine::Color{};
}

// Makes the parts from back to front: background, glow, chest, prize and last the tap area. A new
// picture has to go in before the tap area to stay beneath it.
QKPrizeDisplayView* QKPrizeDisplayView::Build(engine::SceneObject* parent) {
  using namespace dialog_templates;
  auto* root = MakeRect("PrizeDisplay", parent);
  Stretch(root);
  root->AddComponent<engine::Canvas>()->SetSortingOrder(SortingOrder);
  root->AddComponent<engine::CanvasRaycaster>();
  Parts parts;
  parts.panel = MakeRect("Panel", root);
  Stretch(parts.panel);
  parts.panel->AddComponent<engine::CanvasGroup>();
  parts.fader = parts.panel->AddComponent<EasyFadeUIView>();
  auto* background = MakeRect("Background", parts.panel);
  Stretch(background);
  parts.background = background->AddComponent<engine::Image>();
  auto* glow = MakeRect("Glow", parts.panel);
  Rect(glow).SetSizeDelta({700, 700});
  parts.glow = glow->AddComponent<engine::Image>();
  auto* chest = MakeRect("Chest", parts.panel);
  Rect(chest).SetSizeDelta({320, 320});
  parts.chest = chest->AddComponent<engine::Image>();
  parts.prize = MakeRect("Prize", parts.panel);
  Rect(parts.prize).SetSizeDelta({400, 400});
  auto* image = MakeRect("Image", parts.prize);
  Rect(image).SetSizeDelta({240, 240});
  Rect(image).SetAnchoredPosition({0, 60});
  parts.prizeImage = image->AddComponent<engine::RawImage>();
  auto* icon = MakeRect("Icon", parts.prize);
  Rect(icon).SetSizeDelta({240, 240});
  Rect(icon).SetAnchoredPosition({0, 60});
  parts.prizeIcon = icon->AddComponent<engine::Image>();
  parts.prizeLabel = qk_widgets::MakeLabel("Label", parts.prize, {0, -120}, {400, 80});
  parts.prizeLabel->SetColor(engine::Color::White());
  parts.prizeLabel->SetFontSize(48);
  // Over everything else: every tap on the display is the next step.
  auto* tap = MakeRect("PrizeTapArea", parts.panel);
  Stretch(tap);
  tap->AddComponent<InvisibleRaycastTarget>();
  parts.tapArea = tap->AddComponent<engine::Button>();
  // The pictures take no part in hit testing, which leaves taps to the tap area. The casts give
  // the list a single element type, as Image and RawImage pointers differ.
  for (auto* graphic : {static_cast<engine::Graphic*>(parts.background), static_cast<engine::Graphic*>(parts.glow),
                        static_cast<engine::Graphic*>(parts.chest), static_cast<engine::Graphic*>(parts.prizeImage),
                        static_cast<engine::Graphic*>(parts.prizeIcon)}) {
    graphic->SetRaycastTarget(false);
  }
  // Only the panel is hidden. The root stays active, so the view and the presenter added to it
  // later can work before the first box.
  parts.panel->SetActive(false);
  auto* view = root->AddComponent<QKPrizeDisplayView>();
  view->SetParts(parts);
  return view;
}

}  // namespace hv
