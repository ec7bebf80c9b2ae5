#pragma once
// PlayerIDView: the name plate of a player's label: the name (in a plain and/or a rich
// text label), its colour, the round profile icon in its group and the icon of the
// player's operating system. Hidden, the plate turns invisible at once (alpha 0, not
// interactable) and keeps its place in the label's layout; the canvas group on its own
// object is used when none was given. A name reaches the rich text label escaped, so
// a peer's markup shows as typed, and is cut to the name rule's 16 UTF-16 units, so a
// peer that sends a longer one cannot cover the screen with it.
//
//   view->SetUsername("Rin");
//   view->SetVisible(false);    // applied in the next frame's update
//
// Parts left unset are skipped. Main thread only.

#include "Core/Records/MasterAssets/PlatformIconMasterData.h"

#include "engine/App/RuntimePlatform.h"
#include "engine/Math/Color.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneObject.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {
class CanvasGroup;
class Image;
class Label;
class RawImage;
class SpriteAtlas;
class Texture2D;
}  // namespace engine

namespace hv {

class PlayerIDView : public engine::Behaviour {
 public:
  HV_CLONEABLE(PlayerIDView)

  /* TEMPLATE SET-UP */
  void SetCanvasGroup(engine::CanvasGroup* group);
  // Plain text: the name as it is.
  void SetIdText(engine::Label* label);
  // Rich text: the name escaped.
  void SetTmpIdText(engine::Label* label);
  void SetProfileIconParts(engine::SceneObject* group, engine::RawImage* icon);
  // The OS icon and where its sprites come from (the icon addresses name sprites of the atlas).
  void SetPlatformIconParts(engine::Image* osIcon, std::shared_ptr<const PlatformIconMasterData> icons,
                            std::shared_ptr<engine::SpriteAtlas> atlas);

  void SetUsername(const std::string& name);
  static constexpr size_t kMaxShownNameUnits = 16;
  const std::string& Username() const { return username_; }
  void SetColor(engine::Color color);
  engine::Color NameColor() const { return color_; }
  // Ignores none and the texture already shown.
  void SetProfileIcon(std::shared_ptr<engine::Texture2D> texture);
  const std::shared_ptr<engine::Texture2D>& ProfileIcon() const { return icon_; }
  void SetProfileIconVisible(bool visible);
  bool IsProfileIconVisible() const;
  void SetPlatform(engine::RuntimePlatform platform);
  void SetVisible(bool visible) { visible_ = visible; }
  bool IsVisible() const { return visible_; }

  // The platform's text in the icon table ("android", "linux"...).
  static std::string_view PlatformText(engine::RuntimePlatform platform);

 protected:
  void OnUpdate() override;

 private:
  engine::Ref<engine::CanvasGroup> canvasGroup_;
  engine::Ref<engine::Label> idText_;
  engine::Ref<engine::Label> tmpIdText_;
  engine::Ref<engine::SceneObject> profileIconGroup_;
  engine::Ref<engine::RawImage> profileIcon_;
  engine::Ref<engine::Image> osIcon_;
  std::shared_ptr<const PlatformIconMasterData> platformIconMasterData_;
  std::shared_ptr<engine::SpriteAtlas> platformIconAtlas_;
  std::shared_ptr<engine::Texture2D> icon_;
  std::string username_;
  engine::Color color_{1.f, 1.f, 1.f, 1.f};
  bool visible_ = true;
};

}  // namespace hv
