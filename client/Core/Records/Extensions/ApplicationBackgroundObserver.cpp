#include "Core/Records/Extensions/ApplicationBackgroundObserver.h"

#include "Base/ServiceLocator.h"

#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneObject.h"

namespace hv {

namespace {

// One per locator; each test frame loop destroys its scenes, which clears the Ref, so
// the next loop gets a fresh observer.
struct ObserverSlot : Service<ObserverSlot> {
  engine::Ref<ApplicationBackgroundObserver> observer;
};

engine::Ref<ApplicationBackgroundObserver>& Slot() { return ServiceLocator::Get<ObserverSlot>()->observer; }

}  // namespace

ApplicationBackgroundObserver* ApplicationBackgroundObserver::Initialize() {
  auto& slot = Slot();
  if (slot) return slot.Get();
  auto* object = engine::SceneObject::Create("ApplicationBackgroundObserver");
  object->KeepAcrossScenes();
  slot = object->AddComponent<ApplicationBackgroundObserver>();
  return slot.Get();
}

ApplicationBackgroundObserver* ApplicationBackgroundObserver::Instance() { return Initialize(); }

}  // namespace hv
