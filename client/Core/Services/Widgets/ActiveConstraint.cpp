#include "Core/Services/Widgets/ActiveConstraint.h"

#include "engine/Reactive/Subject.h"
#include "engine/Scene/SceneObject.h"

namespace hv {

namespace {

// Sits on the target and reports when it becomes active or inactive in the
// hierarchy; one serves every constraint on that target.
class ActivationTrigger : public engine::Behaviour {
 public:
  engine::Observable<bool> OnActiveChangedAsObservable() const { return changed_; }

 protected:
  void OnEnable() override { changed_.OnNext(true); }
  void OnDisable() override { changed_.OnNext(false); }

 private:
  engine::Subject<bool> changed_;
};

}  // namespace

void ActiveConstraint::OnStart() {
  engine::SceneObject* target = target_.Get();
  if (!target) return;
  auto* trigger = target->GetComponent<ActivationTrigger>();
  if (!trigger) trigger = target->AddComponent<ActivationTrigger>();
  engine::Ref<engine::SceneObject> self(&object());
  trigger->OnActiveChangedAsObservable()
      .Subscribe([self](const bool& active) {
        if (engine::SceneObject* o = self.Get()) o->SetActive(active);
      })
      .AddTo(this);
  object().SetActive(target->IsActiveInHierarchy());
}

}  // namespace hv
