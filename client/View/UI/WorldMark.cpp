#include "View/UI/WorldMark.h"

#include "View/UI/ButtonArt.h"
#include "View/UI/ButtonTapSound.h"
#include "View/UI/InvisibleRaycastTarget.h"

#include "engine/Scene/SceneObject.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"

namespace hv::world_mark {

namespace {

// The shape's picture is a disc over a pointer, 96 by 120.
constexpr float kShapeAspect = 120.f / 96.f;
constexpr float kRim = 3;

engine::Image* AddShape(engine::SceneObject* mark, const char* name, float side, engine::Color color) {
  auto* o = engine::SceneObject::Create<engine::RectTransform>(name, mark);
  auto& rect = *engine::RectTransform::Of(o);
  // Its disc on the badge's centre, the pointer below.
  rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect.SetPivot({0.5f, 1});
  rect.SetSizeDelta({side, side * kShapeAspect});
  rect.SetAnchoredPosition({0, side / 2});
  auto* image = o->AddComponent<engine::Image>();
  image->SetColor(color);
  image->SetRaycastTarget(false);
  auto* sprite = o->AddComponent<AddressedSprite>();
  sprite->SetAddress(std::string(kShape));
  sprite->SetHiddenUntilLoaded(true);  // no plain square before the shape comes
  return image;
}

}  // namespace

engine::Button* Make(const std::string& name, engine::SceneObject* parent, std::string_view glyphAddress,
                     engine::Color color) {
  auto* mark = engine::SceneObject::Create<engine::RectTransform>(name, parent);
  engine::RectTransform::Of(mark)->SetSizeDelta({kSide, kSide});
  // The badge's square takes the taps and the button's tint (which would replace the
  // badge's colour); the pictures draw over it.
  auto* target = mark->AddComponent<InvisibleRaycastTarget>();
  auto* button = mark->AddComponent<engine::Button>();
  button->SetTargetGraphic(target);
  mark->AddComponent<ButtonTapSound>();
  AddShape(mark, "Rim", kSide, engine::Color::White());
  AddShape(mark, "Badge", kSide - 2 * kRim, color);
  auto* glyph = engine::SceneObject::Create<engine::RectTransform>(button_art::kIconName, mark);
  auto& glyphRect = *engine::RectTransform::Of(glyph);
  glyphRect.SetSizeDelta({kSide * 0.78f, kSide * 0.78f});
  auto* image = glyph->AddComponent<engine::Image>();
  image->SetRaycastTarget(false);
  image->SetPreserveAspect(true);
  auto* sprite = glyph->AddComponent<AddressedSprite>();
  sprite->SetAddress(std::string(glyphAddress));
  sprite->SetHiddenUntilLoaded(true);
  return button;
}

}  // namespace hv::world_mark
