#pragma once
// The voice state displays.
//
// PlayerVCStateView: the mic badge on a player: muted, open, talking or singing, seen
// only while the player is a speaker. A badge missing one of its four images keeps
// its images as they are.
// VCRoomView: the number of members in the voice channel.
//
// Main thread only.

#include "Core/Records/User/UserData.h"

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"

#include <cstdint>

namespace hv {

class PlayerVCStateView : public engine::Behaviour {
 public:
  PlayerVCStateView() = default;
  PlayerVCStateView(const PlayerVCStateView& other) = default;
  HV_CLONEABLE(PlayerVCStateView)

  /* AUTHORED */
  void SetParts(engine::CanvasGroup* vcStateUI, engine::Image* muteMicImage, engine::Image* unmuteMicImage,
                engine::Image* talkingImage, engine::Image* singingImage) {
    vcStateUI_ = vcStateUI;
    muteMicImage_ = muteMicImage;
    unmuteMicImage_ = unmuteMicImage;
    talkingImage_ = talkingImage;
    singingImage_ = singingImage;
  }

  void SetVoiceState(int32_t voiceState, int32_t micMode);
  void SetMicImagesState(int32_t voiceState, int32_t micMode);
  void SetVcCanvasAlpha(VoiceRoleType role);

 private:
  engine::Ref<engine::CanvasGroup> vcStateUI_;
  engine::Ref<engine::Image> muteMicImage_;
  engine::Ref<engine::Image> unmuteMicImage_;
  engine::Ref<engine::Image> talkingImage_;
  engine::Ref<engine::Image> singingImage_;
};

class VCRoomView : public engine::Behaviour {
 public:
  void SetUserCounterText(engine::Label* text) { userCounterText_ = text; }
  void SetUserCounter(int32_t num);

 private:
  engine::Ref<engine::Label> userCounterText_;
};

}  // namespace hv
