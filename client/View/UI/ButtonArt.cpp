#include "View/UI/ButtonArt.h"

#include "engine/Assets/AssetRegistry.h"
#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"
#include "engine/Assets/UnlistedAssets.h"
#include "engine/UI/Label.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/SpriteAssets.h"

#include <algorithm>
#include <string>

namespace hv {

bool AddressedSprite::Shown() const {
  auto* image = object().GetComponent<engine::Image>();
  return image != nullptr && image->sprite() != nullptr;
}

void AddressedSprite::OnStart() {
  if (hiddenUntilLoaded_) {
    if (auto* image = object().GetComponent<engine::Image>(); image != nullptr && image->sprite() == nullptr) {
      image->SetEnabled(false);
    }
  }
  if (!address_.empty()) LoadAsync(address_, DestroyToken()).Forget();
}

engine::Task<void> AddressedSprite::LoadAsync(std::string address, engine::CancellationToken ct) {
  auto& assets = engine::AssetRegistry::Instance();
  engine::SpriteAssets::RegisterLoaders(assets);
  if (!assets.HasKey(address)) {
    // Art no catalog lists (a build without the UI art): told once per address, not
    // at every HUD that uses it, and without the load's exception.
    if (engine::UnlistedAssets::Current().FirstTime(address)) {
      engine::Debug::LogWarning("no UI sprite at '{}': no catalog lists it", address);
    }
    co_return;
  }
  std::shared_ptr<engine::Sprite> sprite;
  try {
    auto loading = assets.LoadAsync<engine::Sprite>(address, ct);
    sprite = co_await loading;
  } catch (const engine::OperationCanceledException&) {
    throw;
  } catch (const std::exception& e) {
    engine::Debug::LogWarning("no UI sprite at '{}': {}", address, e.what());
    co_return;
  }
  if (auto* image = object().GetComponent<engine::Image>()) {
    if (yieldsToOwnSprite_ && image->sprite() != nullptr) co_return;
    image->SetSprite(std::move(sprite));
    if (hiddenUntilLoaded_) image->SetEnabled(true);
  }
}

void FrameWhenCaptioned::OnStart() {
  // Without the UI art's catalog (a test's bare registry) the button keeps its colour.
  if (!engine::AssetRegistry::Instance().HasKey(button_art::kButtonFrame)) return;
  if (auto* button = object().GetComponent<engine::Button>()) {
    button_art::FrameCaptioned(button, button_art::kButtonFrame);
  }
}

namespace button_art {

void SetFrame(engine::Image& image, std::string_view frameAddress) {
  // The frames are nine-sliced: their corners keep their size on any rectangle.
  image.SetType(engine::Image::Type::Sliced);
  auto* loader = image.object().GetComponent<AddressedSprite>();
  if (loader == nullptr) loader = image.object().AddComponent<AddressedSprite>();
  loader->SetAddress(std::string(frameAddress));
}

namespace {

void DecorateObject(engine::SceneObject& o, std::string_view iconAddress, std::string_view frameAddress) {
  if (auto* image = o.GetComponent<engine::Image>()) {
    SetFrame(*image, frameAddress);
  }
  if (o.transform().Find(kIconName) != nullptr) return;
  // A button stretched over its parent has no size of its own: its rectangle's counts.
  const engine::Rect bounds = engine::RectTransform::Of(&o)->rect();
  const engine::Vector2 size{bounds.width, bounds.height};
  auto* icon = engine::SceneObject::Create<engine::RectTransform>(kIconName, &o);
  auto& iconRect = *engine::RectTransform::Of(icon);
  engine::Label* caption = nullptr;
  if (auto* text = o.transform().Find("Text"); text && text->object().IsActiveSelf()) {
    caption = text->object().GetComponent<engine::Label>();
  }
  // A caption may get its text later (a localized one does).
  if (caption != nullptr) {
    // The icon in the upper part, the caption in a band along the foot.
    const float side = std::min(size.x, size.y * 0.55f);
    iconRect.SetAnchors({0.5f, 1}, {0.5f, 1});
    iconRect.SetPivot({0.5f, 1});
    iconRect.SetSizeDelta({side, side});
    iconRect.SetAnchoredPosition({0, -size.y * 0.08f});
    auto& captionRect = *engine::RectTransform::Of(&caption->object());
    captionRect.SetAnchors({0, 0}, {1, 0});
    captionRect.SetPivot({0.5f, 0});
    captionRect.SetSizeDelta({0, size.y * 0.34f});
    captionRect.SetAnchoredPosition({0, size.y * 0.02f});
    caption->SetFontSize(std::min(caption->fontSize(), size.y * 0.2f));
    caption->SetAlignment(engine::Alignment::MiddleCenter);
  } else {
    const float side = std::min(size.x, size.y) * 0.62f;
    iconRect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    iconRect.SetSizeDelta({side, side});
  }
  auto* image = icon->AddComponent<engine::Image>();
  image->SetRaycastTarget(false);
  image->SetPreserveAspect(true);
  icon->AddComponent<AddressedSprite>()->SetAddress(std::string(iconAddress));
  // Drawn under the caption: the caption's object comes after the icon.
  if (caption != nullptr) caption->object().transform().SetAsLastSibling();
}

}  // namespace

void Decorate(engine::Button* button, std::string_view iconAddress, std::string_view frameAddress) {
  DecorateObject(button->object(), iconAddress, frameAddress);
}

void DecorateTile(engine::Image* image, std::string_view iconAddress, std::string_view frameAddress) {
  DecorateObject(image->object(), iconAddress, frameAddress);
}

void Decorate(engine::Toggle* toggle, std::string_view iconAddress, std::string_view frameAddress) {
  auto& o = toggle->object();
  if (o.transform().Find(kIconName) != nullptr) return;
  if (toggle->graphic() == nullptr) {
    // Over the toggle's own frame and under its icon, so an "on" toggle is the chosen colour.
    auto* chosen = engine::SceneObject::Create<engine::RectTransform>("Chosen", &o);
    auto& rect = *engine::RectTransform::Of(chosen);
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    auto* image = chosen->AddComponent<engine::Image>();
    image->SetColor(kChosenColor);
    image->SetRaycastTarget(false);
    SetFrame(*image, frameAddress);
    toggle->SetGraphic(image);
  }
  DecorateObject(o, iconAddress, frameAddress);
}

bool FrameCaptioned(engine::Button* button, std::string_view frameAddress) {
  auto& o = button->object();
  auto* image = o.GetComponent<engine::Image>();
  if (image == nullptr || image->sprite() != nullptr || image->type() != engine::Image::Type::Simple) return false;
  if (o.GetComponent<AddressedSprite>() != nullptr) return false;  // its own picture is coming
  if (o.GetComponentsInChildren<engine::Label>(true).empty()) return false;
  // A small picture beside the caption (a price's coin) keeps the frame; one that covers
  // much of the button is the button's own face.
  const engine::Rect own = engine::RectTransform::Of(&o)->rect();
  for (auto* inner : o.GetComponentsInChildren<engine::Image>(true)) {
    if (inner == image) continue;
    const engine::Rect r = engine::RectTransform::Of(&inner->object())->rect();
    if (r.width * r.height > 0.25f * own.width * own.height) return false;
  }
  SetFrame(*image, frameAddress);
  o.GetComponent<AddressedSprite>()->SetYieldsToOwnSprite(true);
  return true;
}

}  // namespace button_art

}  // namespace hv
