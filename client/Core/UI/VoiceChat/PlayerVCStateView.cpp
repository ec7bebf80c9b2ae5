#include "Core/UI/VoiceChat/PlayerVCStateView.h"

#include <string>

namespace hv {

void PlayerVCStateView::SetVoiceState(int32_t voiceState, int32_t micMode) {
  if (!muteMicImage_ || !unmuteMicImage_ || !talkingImage_ || !singingImage_) return;
  SetMicImagesState(voiceState, micMode);
}

void PlayerVCStateView::SetMicImagesState(int32_t voiceState, int32_t micMode) {
  auto set = [](const engine::Ref<engine::Image>& image, bool on) {
    if (auto* i = image.Get()) i->SetEnabled(on);
  };
  set(muteMicImage_, voiceState == 0);
  set(unmuteMicImage_, voiceState == 1);
  set(talkingImage_, voiceState == 2 && micMode == 0);
  set(singingImage_, voiceState == 2 && micMode == 1);
}

void PlayerVCStateView::SetVcCanvasAlpha(VoiceRoleType role) {
  if (auto* group = vcStateUI_.Get()) group->SetAlpha(role == VoiceRoleType::Host ? 1.f : 0.f);
}

void VCRoomView::SetUserCounter(int32_t num) {
  if (auto* text = userCounterText_.Get()) text->SetText(std::to_string(num));
}

}  // namespace hv
