/*
 * Measures the renderer once at creation, then compares its distance from the main camera with a
 * threshold that grows with its size. A frame-loop callback repeats this through ForceUpdate,
 * which stands back while another component has switched the renderer.
 */
#include "Core/Services/Shared/DistanceCulling.h"

#include "engine/Core/FrameLoop.h"
#include "engine/Math/Random.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Renderer.h"
#include "engine/Scene/SceneObject.h"

#include <algorithm>

namespace hv {

void DistanceCulling::OnCreate() {
  engine::Renderer* renderer = GetComponent<engine::Renderer>();
  if (!renderer) return;
  rend_ = renderer;
  const engine::Vector3 e = renderer->bounds().extents;
  // Extents are half sizes, so the doubled maximum is the longest edge.
  size_ = 2.f * std::max({e.x, e.y, e.z});
  mainCamera_ = engine::Camera::main();

  // The timer runs for the object's life, active or not, like the renderer it guards.
  engine::Ref<DistanceCulling> self(this);
  // The random offset spreads the evaluations of parts created together over different frames.
  double next = engine::Time::time() + engine::Random::Range(0.f, RefreshInterval);
  engine::FrameLoop::Current().Schedule(engine::Phase::Update, [self, next]() mutable {
    DistanceCulling* culling = self.Get();
    // The component is gone; returning true ends the callback.
    if (!culling) return true;
    if (engine::Time::time() < next) return false;
    next += RefreshInterval;
    culling->ForceUpdate();
    return false;
  });
}

void DistanceCulling::ForceUpdate() {
  engine::Renderer* renderer = rend_.Get();
  if (!renderer) return;
  // Another component switched the renderer: leave it alone until it agrees again.
  if (renderer->enabled() == isCulling_) return;
  Evaluate();
}

void DistanceCulling::Evaluate() {
  engine::Renderer* renderer = rend_.Get();
  engine::Camera* camera = mainCamera_.Get();
  if (!renderer || !camera) return;
  distance_ = engine::Vector3::Distance(renderer->bounds().center, camera->transform().position());
  // With 10 per unit and size 8 the threshold is 80: distance 79 stays visible, 81 is culled. At
  // 50 or nearer nothing is culled.
  isCulling_ = distance_ > MinDistance && distance_ > distancePerSize_ * size_;
  renderer->SetEnabled(!isCulling_);
}

}  // namespace hv
