#pragma once
// A player's label: a small world-space canvas under the player's label pivot (which
// the label adjuster holds above the head) with the name plate (profile icon and name),
// the HP bar and, for remote players, the score; and its scope, below the player's,
// which gives the label its model, views and presenters.
//
//   hv::BuildPlayerLabel(statusUI, /*isLocalPlayer=*/true, customize);   // after the player's scope
//   onlineTemplate->AddComponent<hv::PlayerLabelParts>();                 // after its scope
//
// The label's scope builds when the pivot is first active, so a hidden remote player
// builds its label when it is first shown. Main thread only.

#include "Core/UI/PlayerID/PlayerIDModel.h"
#include "Core/UI/PlayerID/PlayerHPPresenter.h"
#include "Core/UI/PlayerID/PlayerIDPresenter.h"
#include "Core/Players/Avatar/Customize/PlayerCustomize.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Math/Vector2.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneObject.h"

namespace hv {

// The label canvas's object name and its scale (canvas units to metres).
inline constexpr const char* PlayerLabelName = "PlayerLabel";
inline constexpr float PlayerLabelScale = 0.005f;
// The top of the name plate and the HP bar above it, in canvas units over the label's
// centre: what stands on the label (a speech bubble) starts here.
inline constexpr float PlayerLabelTop = 60;
// The HP bar's size in canvas units: 0.55 m by 0.07 m, narrower than two players stand
// apart side by side.
inline constexpr engine::Vector2 HPBarSize{110, 14};

class PlayerLabelLifetimeScope : public engine::LifetimeScope {
 public:
  PlayerLabelLifetimeScope(bool isLocalPlayer, PlayerCustomize* customize)
      : isLocalPlayer_(isLocalPlayer), customize_(customize) {}

 protected:
  void Configure(engine::ScopeBuilder& b) override;

 private:
  bool isLocalPlayer_;
  engine::Ref<PlayerCustomize> customize_;
};

// Builds the label under `pivot`; `customize` (may be none) publishes the player's skins.
engine::SceneObject* BuildPlayerLabel(engine::SceneObject* pivot, bool isLocalPlayer, PlayerCustomize* customize);

// On the remote player template, after its scope: each copy builds its own label under
// its "StatusUI" child (a label copied from the template would keep the template's parts).
class PlayerLabelParts : public engine::Behaviour {
 public:
  HV_CLONEABLE(PlayerLabelParts)

 protected:
  void OnCreate() override;
};

}  // namespace hv
