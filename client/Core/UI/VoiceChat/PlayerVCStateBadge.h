#pragma once
// The mic badge on a player: PlayerVCStateView over its four images on a small
// world-space canvas above the head ("VCStateBadge"), and the PlayerVCStatePresenter
// on the player's object that draws it from the player's user data.
//
//   hv::AddPlayerVCStateBadge(player, [users] { return users->current->UserData(); });
//   templ->AddComponent<hv::PlayerVCStateBadge>()->SetPlayerOf(ReadCopysUserData);
//
// A template takes PlayerVCStateBadge instead: a copied badge would keep handles to the
// template's images, so each copy builds its own when it is created. Main thread only.

#include "Core/Records/User/UserData.h"
#include "Core/UI/VoiceChat/VoiceStatePresenters.h"

#include "engine/Scene/Component.h"
#include "engine/Scene/SceneObject.h"

#include <functional>
#include <memory>

namespace hv {

// The badge's object name and its height above the player's origin, in world units.
inline constexpr const char* PlayerVCStateBadgeName = "VCStateBadge";
inline constexpr float PlayerVCStateBadgeHeight = 2.5f;

PlayerVCStatePresenter* AddPlayerVCStateBadge(engine::SceneObject* player,
                                             PlayerVCStatePresenter::UserDataSource source);

class PlayerVCStateBadge : public engine::Behaviour {
 public:
  // The user data of the player whose object is given (the copy's own).
  using UserDataOf = std::function<std::shared_ptr<const IReaderUserData>(engine::SceneObject&)>;

  PlayerVCStateBadge() = default;
  PlayerVCStateBadge(const PlayerVCStateBadge& other) : engine::Behaviour(other), playerOf_(other.playerOf_) {}
  HV_CLONEABLE(PlayerVCStateBadge)

  void SetPlayerOf(UserDataOf source) { playerOf_ = std::move(source); }
  PlayerVCStatePresenter* Presenter() const { return presenter_.Get(); }

 protected:
  void OnCreate() override;

 private:
  UserDataOf playerOf_;
  engine::Ref<PlayerVCStatePresenter> presenter_;
};

// The mic badge of the remote player template, built on each copy from the copy's own
// user data (CreateOnlinePlayerTemplate's `addParts`).
void AddOnlinePlayerVoiceBadge(engine::SceneObject& onlinePlayerTemplate);

}  // namespace hv
