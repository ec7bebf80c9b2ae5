#pragma once
// CustomizeLifetimeScope: on the customise dialog's root, added last by its template.
// It registers the window's shell (dialog, tab buttons, view, model, presenter, the
// avatar preview and the drawing statistics), the transform avatarObjectPool, and the
// local avatar the tabs dress (its LocalPlayerCustomize and the actor that carries it),
// found in the loaded scenes (the dialog opens under the scene's UI, outside the local
// player's own scope). The tabs' scopes below it (skin cells, item list) take what
// they need from here. It injects only what it registers: a tab's parts are wired by
// the tab's own scope, except the skin tab's grid and variant list (when the dialog
// has a skin tab), which have none.
//
//   root->AddComponent<hv::CustomizeLifetimeScope>();   // builds when the template wakes
//
// A scene without a local avatar fails the build, naming it. Main thread only.

#include "Core/UI/Customize/CustomizeWindowModel.h"
#include "Core/UI/Customize/CustomizeDrawingStatisticsPresenter.h"
#include "Core/UI/Customize/CustomizeWindowPresenter.h"
#include "Core/Players/Avatar/Customize/LocalPlayerCustomize.h"
#include "Core/UI/Customize/CustomizeDialog.h"
#include "Core/UI/Customize/CustomizeRotateCharacterView.h"
#include "Core/UI/Customize/CustomizeWindowView.h"
#include "Core/UI/Customize/SkinCellController.h"
#include "Core/UI/Customize/SkinCustomizeController.h"
#include "Core/UI/Customize/SwitchAvatarType.h"

#include "engine/Core/Exception.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Physics/CharacterActor.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Scene/SceneObject.h"

namespace hv {

class CustomizeLifetimeScope : public engine::LifetimeScope {
 public:
  // The object whose transform the scope hands out as avatarObjectPool.
  void SetAvatarObjectPool(engine::SceneObject* pool) { avatarObjectPool_ = pool; }

 protected:
  void Configure(engine::ScopeBuilder& builder) override {
    builder.AddComponentFound<CustomizeDialog>();
    builder.AddComponentFound<SwitchAvatarType>();
    builder.AddComponentFound<CustomizeWindowView>();
    builder.AddComponentFound<CustomizeWindowModel>();
    builder.AddComponentFound<CustomizeWindowPresenter>();
    if (auto* pool = avatarObjectPool_.Get()) builder.AddInstance<engine::Transform>(&pool->transform());

    auto* customize = engine::SceneManager::Instance().FindFirstObjectByType<LocalPlayerCustomize>(true);
    if (!customize) throw engine::InvalidOperationException(Describe() + ": no local avatar in the loaded scenes");
    builder.AddInstance<LocalPlayerCustomize>(customize);
    auto* actor = customize->owner()->GetComponentInParent<engine::CharacterActor>(true);
    if (!actor) throw engine::InvalidOperationException(Describe() + ": the local avatar has no character actor");
    builder.AddInstance<engine::CharacterActor>(actor);
    builder.AddComponentFound<CustomizeRotateCharacterView>();
    builder.AddComponentFound<CustomizeDrawingStatisticsView>();
    builder.AddComponentFound<CustomizeDrawingStatisticsPresenter>();
    if (owner()->GetComponentInChildren<SkinCellController>(true)) builder.AddComponentFound<SkinCellController>();
    if (owner()->GetComponentInChildren<SkinCustomizeController>(true)) {
      builder.AddComponentFound<SkinCustomizeController>();
    }
  }

 private:
  engine::Ref<engine::SceneObject> avatarObjectPool_;
};

}  // namespace hv
