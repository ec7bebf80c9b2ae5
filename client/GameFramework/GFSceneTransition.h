#pragma once
// GFSceneTransition: the game framework's base of transition scripts. Before a swap
// begins it waits until no app-update check is pending (a required update blocks
// every scene change), and it keeps the transition scene's own camera drawn on top
// of whichever scene camera is drawing: first the leaving scenes' base camera, then
// the coming scene's, and on its own as a base camera while no scene camera exists.
//
//   class FadeTransition : public hv::GFSceneTransition {
//     engine::Task<void> StartTransition() override {
//       auto starting = GFSceneTransition::StartTransition();   // first, always
//       co_await starting;
//       ...cover, UnloadOutScenesAsync(), LoadInSceneAsync(), uncover...
//     }
//   };
//
// The transition camera is set by the scene's builder, never changed afterwards.
// Either order of unloading and loading works. Main thread only.

#include "View/Scenes/SceneTransitionBase.h"

#include "engine/Async/Task.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneManager.h"

#include <vector>

namespace hv {

class GFSceneTransition : public SceneTransitionBase {
 public:
  engine::Camera* TransitionCamera() const { return transitionCamera_.Get(); }
  void SetTransitionCamera(engine::Camera* camera) { transitionCamera_ = camera; }
  // The leaving scenes' base camera, found when the transition starts.
  engine::Camera* OutSceneCamera() const { return outSceneCamera_.Get(); }
  // True while StartTransition waits for the app-update check; that check does not
  // wait for this transition in turn.
  bool IsWaitingForAppUpdate() const { return waitingForAppUpdate_; }

  // Screen-drawing base camera: render type base and no target texture.
  static bool IsBaseCamera(const engine::Camera& camera);
  // The first active camera of the scenes' roots and their descendants, base cameras
  // first (stable); null when there is none.
  static engine::Camera* FindCamera(const std::vector<engine::Scene*>& scenes);

 protected:
  engine::Task<void> StartTransition() override;
  engine::Task<void> UnloadOutScenesAsync() override;
  engine::Task<void> LoadInSceneAsync() override;
  // Each scene that finishes loading while the in-scene is being loaded.
  virtual void OnSceneLoaded(engine::Scene* scene, engine::LoadSceneMode loadMode);

 private:
  void UnstackFromOutSceneCamera();
  void DrawAlone();

  engine::Ref<engine::Camera> transitionCamera_;
  engine::Ref<engine::Camera> outSceneCamera_;
  bool waitingForAppUpdate_ = false;
};

}  // namespace hv
