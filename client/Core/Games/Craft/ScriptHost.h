#pragma once
// ScriptHost: where a script module would hook into an object: it hands the object's
// callbacks on to optional handlers, and gives a script the local player, the creative
// world's camera and parent object, the merged input and the effect lookup. No script
// engine runs in the app, so nothing sets the handlers or calls Setup yet, and every
// callback finds no handler.
//
//   auto* host = object->AddComponent<hv::ScriptHost>();
//   host->Setup(actor, rigCamera, &parent->transform(), input, effects);
//   host->onUpdate = [] { ... };   // each frame from now on
//
// The handlers for pointers on the object's collider, the immediate-mode interface and
// the editing tools' validate and reset have no callback in the platform layer: they are
// kept for scripts and never called. After the destroy handler has run, every handler
// is cleared. Main thread only.

#include "Core/Players/Input/MultipleInputHandler.h"
#include "Core/Records/MasterAssets/EffectMasterData.h"

#include "engine/CameraRig/RigCamera.h"
#include "engine/Physics/CharacterActor.h"
#include "engine/Physics/Collider.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace hv {

class ScriptHost : public engine::Behaviour, public engine::CollisionReceiver, public engine::TriggerReceiver {
 public:
  using Handler = std::function<void()>;
  using FlagHandler = std::function<void(bool)>;
  using CollisionHandler = std::function<void(const engine::Collision&)>;
  using ColliderHandler = std::function<void(engine::Collider&)>;

  ScriptHost() = default;
  // A copy starts without references or handlers.
  ScriptHost(const ScriptHost& other) : engine::Behaviour(other) {}
  HV_CLONEABLE(ScriptHost)

  void Setup(engine::CharacterActor* localCharacterActor, engine::RigCamera* novimCamera,
             engine::Transform* novimParent, MultipleInputHandler* multipleInputHandler,
             std::shared_ptr<const EffectMasterData> effectMasterData);
  engine::CharacterActor* LocalPlayer() const { return localCharacterActor_.Get(); }
  engine::RigCamera* NovimCamera() const { return novimCamera_.Get(); }
  engine::Transform* NovimParent() const { return novimParent_.Get(); }
  MultipleInputHandler* GetMultipleInputHandler() const { return multipleInputHandler_.Get(); }

  // Whether the reference is missing or its object destroyed (or being destroyed).
  template <class T>
  static bool IsNull(const engine::Ref<T>& ref) {
    const T* target = ref.Get();
    return target == nullptr || IsDestroyed(*target);
  }
  // The particle template's address of the effect table's first entry of that type.
  std::optional<std::string> GetEffect(std::string_view effectId) const;

  // In declared order; each runs when its callback comes and it is set.
  Handler onCreate;
  Handler onFixedStep;
  Handler onLateUpdate;
  FlagHandler onFocus;
  FlagHandler onPause;
  Handler onQuit;
  CollisionHandler onCollisionBegin;
  CollisionHandler onCollisionEnd;
  CollisionHandler onCollisionStep;
  Handler onDestroy;
  Handler onDisable;
  Handler onEnable;
  Handler onImmediateGui;  // no such callback
  Handler onPointerDown;   // no pointer callbacks on colliders
  Handler onPointerDrag;
  Handler onPointerEnter;
  Handler onPointerExit;
  Handler onPointerOver;
  Handler onPointerUp;
  ColliderHandler onTriggerBegin;
  ColliderHandler onTriggerEnd;
  ColliderHandler onTriggerStep;
  Handler onValidate;  // no editing tools
  Handler onReset;
  Handler onStart;
  Handler onUpdate;

  void OnCollisionBegin(const engine::Collision& collision) override { Run(onCollisionBegin, collision); }
  void OnCollisionStep(const engine::Collision& collision) override { Run(onCollisionStep, collision); }
  void OnCollisionEnd(const engine::Collision& collision) override { Run(onCollisionEnd, collision); }
  void OnTriggerBegin(engine::Collider& other) override { Run(onTriggerBegin, other); }
  void OnTriggerStep(engine::Collider& other) override { Run(onTriggerStep, other); }
  void OnTriggerEnd(engine::Collider& other) override { Run(onTriggerEnd, other); }

 protected:
  void OnCreate() override { Run(onCreate); }
  void OnEnable() override { Run(onEnable); }
  void OnStart() override { Run(onStart); }
  void OnUpdate() override { Run(onUpdate); }
  void OnFixedStep() override { Run(onFixedStep); }
  void OnLateUpdate() override { Run(onLateUpdate); }
  void OnDisable() override { Run(onDisable); }
  void OnPause(bool paused) override { Run(onPause, paused); }
  void OnFocus(bool focused) override { Run(onFocus, focused); }
  void OnQuit() override { Run(onQuit); }
  void OnDestroy() override;

 private:
  template <class F, class... A>
  static void Run(const F& handler, A&&... args) {
    if (handler) handler(std::forward<A>(args)...);
  }
  static bool IsDestroyed(const engine::SceneObject& object) { return object.IsDestroying(); }
  static bool IsDestroyed(const engine::Component& component) {
    return component.IsDestroying() || component.object().IsDestroying();
  }
  static bool IsDestroyed(const engine::Transform& transform) { return transform.owner()->IsDestroying(); }
  void ClearHandlers();

  engine::Ref<engine::CharacterActor> localCharacterActor_;
  engine::Ref<engine::RigCamera> novimCamera_;
  engine::Ref<engine::Transform> novimParent_;
  engine::Ref<MultipleInputHandler> multipleInputHandler_;
  std::shared_ptr<const EffectMasterData> effectMasterData_;
};

}  // namespace hv
