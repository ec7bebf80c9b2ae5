#pragma once
// ShellUtilities: where the app shell's small utilities are wired. The composition root
// binds the area-scene loader they reload through; the area scenes get the reload
// shortcut and the pointer lock button.
//
//   hv::BindShellUtilities();                  // in ClientShell::BindServices
//   hv::AddAreaShellUtilities(sceneRoot);      // in an area scene's builder
//
// Main thread only.

#include "engine/Scene/SceneObject.h"

namespace hv {

// IAreaSceneLoader → SceneLoader, which ends in SequentialSceneService (IAreaSceneReplacer,
// IAreaScenePreProcesses).
void BindShellUtilities();

// Under `sceneRoot`: the ReloadAreaPresenter and a canvas "ShellCanvas" holding the
// CursorLocker's lock button.
void AddAreaShellUtilities(engine::SceneObject* sceneRoot);

}  // namespace hv
