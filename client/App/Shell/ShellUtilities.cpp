#include "App/Shell/ShellUtilities.h"

#include "App/Scenes/SequentialSceneService.h"
#include "Core/World/Area/SceneLoader.h"
#include "App/Shell/CursorLocker.h"
#include "App/Shell/ReloadAreaPresenter.h"
#include "Base/ServiceLocator.h"
#include "Base/TemplateLifetimeScope.h"
#include "View/UI/DialogTemplates.h"

#include "engine/UI/Canvas.h"

namespace hv {

void BindShellUtilities() {
  // An area change goes through the world runtime's loader and ends in the shell's
  // sequential scene service.
  ServiceLocator::Bind<IAreaSceneLoader, SceneLoader>();
  ServiceLocator::Bind<IAreaSceneReplacer, SequentialSceneService>();
  ServiceLocator::Bind<IAreaScenePreProcesses, SequentialSceneService>();
}

void AddAreaShellUtilities(engine::SceneObject* sceneRoot) {
  TemplateLifetimeScope::Inject(sceneRoot->AddComponent<ReloadAreaPresenter>());
  auto* canvas = dialog_templates::MakeRect("ShellCanvas", sceneRoot);
  canvas->AddComponent<engine::Canvas>();
  canvas->AddComponent<engine::CanvasRaycaster>();
  auto* lock = CursorLocker::BuildLockButton(canvas);
  // Top right, clear of the world's own controls.
  dialog_templates::Rect(&lock->object()).SetAnchors({1, 1}, {1, 1});
  dialog_templates::Rect(&lock->object()).SetAnchoredPosition({-120, -60});
}

}  // namespace hv
