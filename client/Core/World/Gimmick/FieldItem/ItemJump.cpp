/*
 * Animates a progress value from 0 to 1, places the item on an arc from it, and destroys the item
 * at the end.
 */
#include "Core/World/Gimmick/FieldItem/ItemJump.h"

#include "engine/Tween/TweenManager.h"
#include "engine/Tween/ValueTween.h"

namespace hv {

std::shared_ptr<engine::Tween> StartItemJump(engine::SceneObject& item, engine::Vector3 end, float height,
                                             float duration, std::function<void()> onStart) {
  engine::Transform& transform = item.transform();
  engine::TweenManager::Current().KillByTarget(&transform);
  const engine::Vector3 start = transform.position();
  engine::Ref<engine::SceneObject> ref(&item);
  auto tween = engine::TweenProperty(
      transform, [](engine::Transform&) { return 0.f; },
      [start, end, height](engine::Transform& t, float s) {
        engine::Vector3 p = start + (end - start) * s;
        // The added height is zero at both ends and peaks halfway: with height 3 and s 0.5 it is 4
        // * 3 * 0.25 = 3.
        p.y += 4.f * height * s * (1.f - s);
        t.SetPosition(p);
      },
      1.f, duration);
  tween->SetEase(engine::Ease::Linear);
  if (onStart) tween->OnStart(std::move(onStart));
  // The reference is checked because the item may be gone already.
  tween->OnComplete([ref] {
    if (engine::SceneObject* o = ref.Get()) engine::Destroy(o);
  });
  return tween;
}

}  // namespace hv
