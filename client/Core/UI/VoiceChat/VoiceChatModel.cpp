/*
 * Turns the facade's mute and talking events into the voice state stored for the current user. The
 * repository is looked up anew at each event, so a change of user needs no new subscription, and
 * an event without a user is dropped.
 */
#include "Core/UI/VoiceChat/VoiceChatModel.h"

#include "Core/Services/User/UserRepository.h"
#include "Core/UI/VoiceChat/VoiceChatService.h"

#include "engine/Core/Debug.h"

namespace hv {

void VoiceChatModel::Init(VoiceChatService& voice) {
  if (initialized_) return;
  initialized_ = true;
  compositeDisposable_.Add(voice.IsMutedProperty().Subscribe([this](bool muted) { OnSwitchMutedProperty(muted); }));
  compositeDisposable_.Add(
      voice.OnTalkingLocalSubject().Subscribe([this](bool talking) { OnTalkingLocalUser(talking); }));
}

void VoiceChatModel::OnSwitchMutedProperty(bool isMuted) {
  engine::Debug::Log("###OnSwitchMutedProperty: {}", isMuted ? "True" : "False");
  if (auto repository = users_->current) repository->SetVoiceState(isMuted ? 0 : 1);
}

void VoiceChatModel::OnTalkingLocalUser(bool isTalking) {
  auto repository = users_->current;
  // State 0 holds until an unmute sets 1; without this test a talking event would move a muted
  // user to 2.
  if (!repository || repository->UserData()->VoiceState() == 0) return;
  repository->SetVoiceState(isTalking ? 2 : 1);
}

void VoiceChatModel::Dispose() {
  compositeDisposable_.Dispose();
  initialized_ = false;
}

}  // namespace hv
