#pragma once
// VoiceChatLifetimeScope: hands the area scene's room-channel sender and receiver to
// the voice controls under its object (the voice presenter and the openers of the
// speaker invitation and the operators' message), the voice presenter its views, and
// each control (the member counter, the level meters, the sound-settings opener too)
// the app-wide services it names. Add it last, after the controls.
//
//   auto* voice = hv::VoiceChatHud::Build(canvas);
//   voice->AddComponent<hv::VoiceChatLifetimeScope>(channel.SenderPtr(), channel.ReceiverPtr());
//
// Main thread only.

#include "Core/UI/VoiceChat/OpenVoiceDialogs.h"
#include "Core/UI/VoiceChat/SoundSettingDialogPresenter.h"
#include "Core/UI/VoiceChat/VoiceChatPresenter.h"
#include "Core/UI/VoiceChat/VoiceStatePresenters.h"
#include "Core/Room/Socket/WSClientReceiver.h"
#include "Core/Room/Socket/WSClientSender.h"

#include "engine/DI/LifetimeScope.h"

#include <memory>

namespace hv {

class VoiceChatLifetimeScope : public engine::LifetimeScope {
 public:
  VoiceChatLifetimeScope(std::shared_ptr<WSClientSender> sender, std::shared_ptr<WSClientReceiver> receiver)
      : sender_(std::move(sender)), receiver_(std::move(receiver)) {}

 protected:
  void Configure(engine::ScopeBuilder& b) override {
    b.AddInstance(sender_);
    b.AddInstance(receiver_);
    b.AddComponentFound<SwitchMicStateView>();
    b.AddComponentFound<VoiceChannelConnectionView>();
    b.AddComponentFound<VoiceChannelNotice>();
    b.AddComponentFound<VoiceChatPresenter>();
    b.AddComponentFound<OpenSpeakerRequestDialog>();
    b.AddComponentFound<OpenAdminMessageDialog>();
    b.AddComponentFound<OpenSoundSettingsDialog>();
    b.AddComponentFound<VCRoomPresenter>();
    b.AddComponentFound<VoiceLevelPresenter>();
  }

 private:
  std::shared_ptr<WSClientSender> sender_;
  std::shared_ptr<WSClientReceiver> receiver_;
};

}  // namespace hv
