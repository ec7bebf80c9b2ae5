#pragma once
// The presenters of the voice state displays.
//
// PlayerVCStatePresenter: draws a player's mic badge from its user data: hidden until
// the player's role is known and it is a speaker, then every voice state (the mic
// mode read at that moment decides talking or singing) and every role change.
// VCRoomPresenter: the member counter of the voice channel, shown again on every
// count and role change.
//
// Main thread only.

#include "Core/Data/User/UserData.h"
#include "Core/Views/VoiceChat/PlayerVCStateView.h"

#include "engine/Async/Task.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <functional>
#include <memory>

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

class VCRoomPresenter : public engine::Behaviour {
 public:
  void SetView(VCRoomView* view) { vcRoomView_ = view; }

 protected:
  void OnStart() override;

 private:
  engine::Ref<VCRoomView> vcRoomView_;
};

}  // namespace hv
