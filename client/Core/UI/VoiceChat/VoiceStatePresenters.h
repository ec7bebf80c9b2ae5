#pragma once
// The presenters of the voice state displays.
//
// PlayerVCStatePresenter: draws a player's mic badge from its user data: hidden until
// the player's role is known and it is a speaker, then every voice state (the mic
// mode read at that moment decides talking or singing) and every role change.
// VCRoomPresenter: the member counter of the voice channel, shown again on every
// count and role change.
// VoiceLevelPresenter: the local microphone's level meters. The facade's talking volume
// (0 to 255) fills them, scaled by the stored mic volume (the default 0.25 gives a gain
// of 1), halved in the music modes and empty while muted; a negative volume leaves the
// meters as they are.
//
// Main thread only.

#include "Base/AppService.h"
#include "Base/Settings/SettingsService.h"
#include "Core/Records/User/UserData.h"
#include "Core/UI/VoiceChat/PlayerVCStateView.h"
#include "Core/UI/VoiceChat/VoiceChatService.h"
#include "Core/UI/VoiceChat/VoiceIndicator.h"

#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <functional>
#include <memory>
#include <string>

namespace hv {

class PlayerVCStatePresenter : public engine::Behaviour {
 public:
  // The player's user data, asked for when the presenter starts (the player's object
  // may get its data after the badge is made).
  using UserDataSource = std::function<std::shared_ptr<const IReaderUserData>()>;

  PlayerVCStatePresenter() = default;
  PlayerVCStatePresenter(const PlayerVCStatePresenter& other)
      : engine::Behaviour(other), playerVcStateView_(other.playerVcStateView_) {}
  HV_CLONEABLE(PlayerVCStatePresenter)

  void SetView(PlayerVCStateView* view) { playerVcStateView_ = view; }
  void SetPlayer(UserDataSource source) { player_ = std::move(source); }

  // True once the role is known; false when the presenter went first.
  engine::Task<bool> Setup(std::shared_ptr<const IReaderUserData> userData);

 protected:
  void OnStart() override;

 private:
  engine::Task<void> StartAsync();

  engine::Ref<PlayerVCStateView> playerVcStateView_;
  UserDataSource player_;
};

class VCRoomPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(AppService<VoiceChatService>)
  void Construct(VoiceChatService* voice) { voice_ = voice; }
  void SetView(VCRoomView* view) { vcRoomView_ = view; }

 protected:
  void OnStart() override;

 private:
  engine::Ref<VCRoomView> vcRoomView_;
  VoiceChatService* voice_ = nullptr;
};

class VoiceLevelPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(AppService<VoiceChatService>, AppService<SettingsService>)
  void Construct(VoiceChatService* voice, SettingsService* settings) {
    voice_ = voice;
    settings_ = settings;
  }
  void SetView(VoiceIndicator* view) { voiceIndicator_ = view; }
  void OnMicrophoneData(float volume);
  float InputMult() const { return inputMult_; }

 protected:
  void OnStart() override;

 private:
  engine::Ref<VoiceIndicator> voiceIndicator_;
  VoiceChatService* voice_ = nullptr;
  SettingsService* settings_ = nullptr;
  float inputMult_ = 1.f;
  std::string currentMicMode_;
};

}  // namespace hv
