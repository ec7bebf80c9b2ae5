#pragma once
// IScene: the one script of a scene, on one of its root objects, which the scene
// service hands the caller's data and tells when its scene arrives and leaves.
// SceneRef holds a scene script across frames and reads null once it is destroyed.

#include "View/Scenes/ISceneData.h"

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneManager.h"

#include <memory>

namespace hv {

class IScene {
 public:
  virtual ~IScene() = default;
  // The engine scene holding the script's object.
  virtual engine::Scene* Scene() const = 0;
  // Null when no data was stashed for the scene.
  virtual std::shared_ptr<ISceneData> SceneData() const = 0;
  virtual void OnEnterTransitionFinished() = 0;
  virtual void OnExitTransitionStarted() = 0;
  virtual void OnUnload() = 0;
};

class SceneRef {
 public:
  SceneRef() = default;
  SceneRef(IScene* scene) : scene_(scene), component_(dynamic_cast<engine::Component*>(scene)) {}
  IScene* Get() const { return component_ ? scene_ : nullptr; }
  IScene* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const SceneRef& other) const { return Get() == other.Get(); }

 private:
  IScene* scene_ = nullptr;
  engine::Ref<engine::Component> component_;
};

}  // namespace hv
