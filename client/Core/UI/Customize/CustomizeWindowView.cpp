/*
 * Turns a change of tab into fades of zero length, fading in the panel that matches the current
 * value and out the other.
 */
#include "Core/UI/Customize/CustomizeWindowView.h"

namespace hv {

namespace {

void Fade(const engine::Ref<EasyFadeUIView>& panel, bool in) {
  // A panel whose reference is empty is skipped.
  if (auto* view = panel.Get()) view->PlayFade(in, 0.f);
}

}  // namespace

void CustomizeWindowView::SetWindow(const engine::ValuePair<AvatarType>& previousAndCurrent) {
  if (previousAndCurrent.previous == previousAndCurrent.current) return;
  Fade(skinTab_, previousAndCurrent.current == AvatarType::Skin);
  Fade(itemTab_, previousAndCurrent.current == AvatarType::Item);
}

void CustomizeWindowView::SetRootActive(bool active) { Fade(root_, active); }

}  // namespace hv
