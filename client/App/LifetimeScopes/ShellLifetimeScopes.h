#pragma once
// The app shell's dependency scopes of whole scenes and dialogs. A start-up scene's
// builder creates its views and its presenter under the scene's root and adds the
// scene's scope last; the scope finds them there and hands each its collaborators
// through Construct, so no presenter or view is fetched from the ServiceLocator or
// wired by hand. A new scene copies this shape:
//
//   auto* root = engine::SceneObject::Create("SignUpScene");
//   root->AddComponent<hv::SignUpView>();
//   root->AddComponent<hv::SignUpPresenter>();      // HV_INJECT(SignUpView)
//   root->AddComponent<hv::SignUpLifetimeScope>();  // builds now: the presenter has its view
//
//   auto* scope = dialogObject->AddComponent<hv::DialogLifetimeScope>(); // canvas scaler if set
//
// A dialog scope's scaler is optional; every other scope fails its build on a missing
// component (see engine/DI/LifetimeScope.h). App-wide services stay in the
// ServiceLocator. Main thread only.

#include "App/Scenes/Area/AreaRoomChannel.h"
#include "App/Scenes/Bootstrap/BootstrapScenePresenter.h"
#include "App/Scenes/Naming/NamingPresenter.h"
#include "App/Scenes/Setup/SetupPresenter.h"
#include "App/Scenes/SignUp/SignUpPresenter.h"
#include "App/Scenes/Title/TitleScenePresenter.h"
#include "App/Scenes/Title/TitleSceneView.h"
#include "App/Scenes/Tutorial/TutorialScenePresenter.h"
#include "Core/UI/Area/AreaBaseLifetimeScopeBase.h"
#include "Core/UI/Area/StageScenePresenter.h"
#include "Core/UI/Hud/InGameUIController.h"
#include "Core/Players/Avatar/Gimmick/AvatarItemGimmickHandler.h"
#include "Core/Players/Character/NormalMovement.h"
#include "Core/Players/InGame/CacheManager.h"
#include "Core/Players/InGame/PlayerRespawner.h"
#include "Core/Players/InGame/UserManager.h"
#include "Core/Services/Widgets/LoadAnimationView.h"
#include "Core/UI/Profile/OpenProfileDialog.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Physics/CharacterActor.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Canvas.h"

namespace hv {

class BootstrapLifetimeScope : public engine::LifetimeScope {
 protected:
  void Configure(engine::ScopeBuilder& builder) override {
    builder.AddComponentFound<ApplicationEnvironmentView>();
    builder.AddComponentFound<BootstrapScenePresenter>();
  }
};

class SetupLifetimeScope : public engine::LifetimeScope {
 protected:
  void Configure(engine::ScopeBuilder& builder) override {
    builder.AddComponentFound<LoadAnimationView>();
    builder.AddComponentFound<SetupPresenter>();
  }
};

class TitleLifetimeScope : public engine::LifetimeScope {
 protected:
  void Configure(engine::ScopeBuilder& builder) override {
    builder.AddComponentFound<LoadAnimationView>();
    builder.AddComponentFound<TitleSceneView>();
    builder.AddComponentFound<TitleScenePresenter>();
    builder.AddComponentFound<OpenProfileDialog>();
  }
};

class SignUpLifetimeScope : public engine::LifetimeScope {
 protected:
  void Configure(engine::ScopeBuilder& builder) override {
    builder.AddComponentFound<SignUpView>();
    builder.AddComponentFound<SignUpPresenter>();
  }
};

// The naming scene ("FirstPlay").
class FirstPlayLifetimeScope : public engine::LifetimeScope {
 protected:
  void Configure(engine::ScopeBuilder& builder) override {
    builder.AddComponentFound<NamingView>();
    builder.AddComponentFound<NamingPresenter>();
  }
};

// On the tutorial's object of the tutorial scene: the tutorial's order of steps.
class TutorialLifetimeScope : public engine::LifetimeScope {
 protected:
  void Configure(engine::ScopeBuilder& builder) override { builder.AddComponentFound<TutorialScenePresenter>(); }
};

class DialogLifetimeScope : public engine::LifetimeScope {
 public:
  engine::Ref<engine::CanvasScaler> canvasScaler;

 protected:
  void Configure(engine::ScopeBuilder& builder) override {
    if (auto* scaler = canvasScaler.Get()) builder.AddComponent<engine::CanvasScaler>(scaler);
  }
};

// The root of an area scene ("Base", "Tutorial"): the world runtime's rows, then the
// scene's room-channel objects, which the scopes below take.
class AreaBaseLifetimeScope : public AreaBaseLifetimeScopeBase {
 protected:
  void Configure(engine::ScopeBuilder& builder) override {
    AreaBaseLifetimeScopeBase::Configure(builder);
    auto* channel = object().GetComponent<AreaRoomChannel>();
    if (channel == nullptr) throw engine::InvalidOperationException("AreaBaseLifetimeScope: no AreaRoomChannel");
    builder.AddInstance(channel->DataPtr());
    builder.AddInstance(channel->ReceiverPtr());
    builder.AddInstance(channel->SenderPtr());
    builder.AddComponentFound<AreaIconButtonGroup>();
    builder.AddComponentFound<InGameUIController>();
    builder.AddComponentFound<StageScenePresenter>();
    // The worn items' gravity, on the root beside this scope.
    if (object().GetComponent<AvatarItemGimmickHandler>()) builder.AddComponentFound<AvatarItemGimmickHandler>();
    // The HUD's other components register here as they land.
    ConfigureInGame(builder);
  }

 private:
  // The build's hold on the avatar, the respawn after a fall and the cache menu. The
  // first two take the local character's actor and normal movement from under the root.
  static void ConfigureInGame(engine::ScopeBuilder& builder) {
    builder.AddComponentFound<engine::CharacterActor>();
    builder.AddComponentFound<NormalMovement>();
    builder.AddComponentFound<UserManager>();
    builder.AddComponentFound<PlayerRespawner>();
    builder.AddEntryPoint<CacheManager>();
  }
};

}  // namespace hv
