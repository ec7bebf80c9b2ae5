#pragma once
// DistanceCulling: switches a world renderer off while it is far from the main
// camera and small for that distance, with the world's threshold per unit of size,
// which its maker hands it; evaluated on a 2-second timer, never per frame. A
// behaviour of the world's renderers beside the small shared services, not a view: it
// shows nothing itself.
//
//   part->AddComponent<hv::DistanceCulling>()->SetDistancePerSize(perSize);   // after the renderer
//
// Main thread only.

#include "Base/ServiceLocator.h"

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace engine {
class Camera;
class Renderer;
}  // namespace engine

namespace hv {

class DistanceCulling : public engine::Behaviour {
 public:
  static constexpr float MinDistance = 50.f;
  static constexpr float RefreshInterval = 2.f;

  bool showRendererBounds = false;

  // Evaluates now, unless something else switched the renderer since the last time.
  void ForceUpdate();
  // The world's culling distance per unit of size; 0 (unset) culls whatever is beyond
  // the minimum distance.
  void SetDistancePerSize(float value) { distancePerSize_ = value; }

  float Size() const { return size_; }
  float DistancePerSize() const { return distancePerSize_; }
  bool IsCulling() const { return isCulling_; }

 protected:
  void OnCreate() override;

 private:
  void Evaluate();

  engine::Ref<engine::Renderer> rend_;
  float size_ = 0.f;
  float distancePerSize_ = 0.f;
  engine::Ref<engine::Camera> mainCamera_;
  float distance_ = 0.f;
  bool isCulling_ = false;
};

}  // namespace hv
