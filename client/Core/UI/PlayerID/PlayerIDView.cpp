/*
 * Stores the name, the colour and the visibility and writes them to whichever parts it was given.
 * Name and colour may come before or after their labels: the setters store before they draw, and
 * attaching a label draws what is stored. Visibility is only a flag until OnUpdate puts it on the
 * canvas group. The platform is not stored, so SetPlatform needs its parts to be there already.
 */
#include "Core/UI/PlayerID/PlayerIDView.h"

#include "Core/Room/Chat/ChatLineGuard.h"

#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"
#include "engine/UI/Sprite.h"
#include "engine/Text/Unicode.h"

namespace hv {

void PlayerIDView::SetCanvasGroup(engine::CanvasGroup* group) { canvasGroup_ = engine::Ref<engine::CanvasGroup>(group); }

void PlayerIDView::SetIdText(engine::Label* label) {
  idText_ = engine::Ref<engine::Label>(label);
  if (!label) return;
  // With rich text off, tags in a name appear as plain characters, so this label needs no
  // escaping.
  label->SetRichText(false);
  label->SetText(username_);
  label->SetColor(color_);
}

void PlayerIDView::SetTmpIdText(engine::Label* label) {
  tmpIdText_ = engine::Ref<engine::Label>(label);
  if (!label) return;
  // Escaped only on the way into this label: username_ keeps the plain characters for Username()
  // and the plain label.
  label->SetText(chat::ForRichText(username_));
  label->SetColor(color_);
}

void PlayerIDView::SetProfileIconParts(engine::SceneObject* group, engine::RawImage* icon) {
  profileIconGroup_ = engine::Ref<engine::SceneObject>(group);
  profileIcon_ = engine::Ref<engine::RawImage>(icon);
  // Drawn once there is a picture: an empty raw image would show as a blank square.
  if (icon) icon->SetEnabled(icon_ != nullptr);
}

void PlayerIDView::SetPlatformIconParts(engine::Image* osIcon, std::shared_ptr<const PlatformIconMasterData> icons,
                                        std::shared_ptr<engine::SpriteAtlas> atlas) {
  osIcon_ = engine::Ref<engine::Image>(osIcon);
  platformIconMasterData_ = std::move(icons);
  platformIconAtlas_ = std::move(atlas);
}

// A name of 20 letters keeps its first 16, and one of exactly 16 is left alone. The cut comes
// before the escaping, so it cannot split an escape and the escapes do not count towards the
// limit.
void PlayerIDView::SetUsername(const std::string& name) {
  // A peer's name is shown within the name rule whatever it sent.
  username_ = engine::Unicode::Utf16Length(name) > kMaxShownNameUnits
                  ? engine::Unicode::Utf16Substring(name, 0, kMaxShownNameUnits)
                  : name;
  if (engine::Label* label = idText_.Get()) label->SetText(username_);
  if (engine::Label* label = tmpIdText_.Get()) label->SetText(chat::ForRichText(username_));
}

void PlayerIDView::SetColor(engine::Color color) {
  color_ = color;
  if (engine::Label* label = idText_.Get()) label->SetColor(color);
  if (engine::Label* label = tmpIdText_.Get()) label->SetColor(color);
}

void PlayerIDView::SetProfileIcon(std::shared_ptr<engine::Texture2D> texture) {
  // A missing texture leaves the last picture standing. The comparison is by pointer, so a new
  // texture with the same pixels still replaces the old one.
  if (!texture || texture == icon_) return;
  icon_ = std::move(texture);
  if (engine::RawImage* image = profileIcon_.Get()) {
    image->SetTexture(icon_);
    image->SetEnabled(true);
  }
}

void PlayerIDView::SetProfileIconVisible(bool visible) {
  // This switches the group, while the image's own enabled flag says whether there is a picture;
  // the icon is drawn only when both are on.
  if (engine::SceneObject* group = profileIconGroup_.Get()) group->SetActive(visible);
}

bool PlayerIDView::IsProfileIconVisible() const {
  const engine::SceneObject* group = profileIconGroup_.Get();
  // Tells the group's own switch only: it can be true while the plate has alpha 0 or no picture
  // has come yet.
  return group && group->IsActiveSelf();
}

// These strings are the keys SetPlatform looks up in the icon table, so they must match its
// spelling: MacOS is "osx" and IPhone is "ios".
std::string_view PlayerIDView::PlatformText(engine::RuntimePlatform platform) {
  switch (platform) {
    case engine::RuntimePlatform::Android: return "android";
    case engine::RuntimePlatform::IPhone: return "ios";
    case engine::RuntimePlatform::Windows: return "windows";
    case engine::RuntimePlatform::MacOS: return "osx";
    case engine::RuntimePlatform::Linux: return "linux";
    case engine::RuntimePlatform::WebBrowser: return "webgl";
    // Listed in place of a default case, so that a compiler that checks switches can point out a
    // platform added later.
    case engine::RuntimePlatform::Unknown: break;
  }
  return "";
}

void PlayerIDView::SetPlatform(engine::RuntimePlatform platform) {
  engine::Image* icon = osIcon_.Get();
  if (!icon) return;
  std::shared_ptr<engine::Sprite> sprite;
  if (platformIconMasterData_ && platformIconAtlas_) {
    if (auto address = platformIconMasterData_->GetIcon(PlatformText(platform))) {
      sprite = platformIconAtlas_->GetSprite(*address);
    }
  }
  // Set even when nothing was found: the empty sprite takes away the icon of the platform shown
  // before.
  icon->SetSprite(sprite);
}

void PlayerIDView::OnUpdate() {
  // A group that was not given is looked for on this object, again at each update until there is
  // one.
  if (!canvasGroup_) canvasGroup_ = engine::Ref<engine::CanvasGroup>(GetComponent<engine::CanvasGroup>());
  engine::CanvasGroup* group = canvasGroup_.Get();
  if (!group) return;
  // Written at each update, so an alpha set on this group from elsewhere lasts only until the next
  // one.
  group->SetAlpha(visible_ ? 1.f : 0.f);
  group->SetInteractable(visible_);
}

}  // namespace hv
