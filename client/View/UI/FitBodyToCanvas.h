#pragma once
// FitBodyToCanvas: keeps a dialog body whole on its canvas as the screen turns or
// resizes, optionally with an arrangement of its own for an upright canvas.
//
//   auto* fit = body.AddComponent<hv::FitBodyToCanvas>();
//   fit->SetPortrait({660, 960}, {{list, {0, -30}, {600, 800}}});
//
// Main thread only.

#include "engine/Math/Vector2.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/RectTransform.h"

#include <vector>

namespace hv {

// Scales a dialog body that is larger than its canvas down to fit it, every frame (the
// window may change), never up. A body given a portrait arrangement takes it while its
// canvas is taller than wide: its own size and its parts' places and sizes, and the
// landscape ones it was built with when the canvas turns back. Each turn, and the first
// fit, is published (true: portrait) for what a place cannot change, such as a list's
// cells.
class FitBodyToCanvas : public engine::Behaviour {
 public:
  struct Place {
    engine::SceneObject* part = nullptr;
    engine::Vector2 position;
    engine::Vector2 size;
  };

  FitBodyToCanvas() = default;
  FitBodyToCanvas(const FitBodyToCanvas& other) : engine::Behaviour(other) {}
  HV_CLONEABLE(FitBodyToCanvas)

  // The parts' landscape places are taken as they stand now.
  void SetPortrait(engine::Vector2 bodySize, const std::vector<Place>& places);
  bool IsPortrait() const { return portrait_; }
  engine::Observable<bool> OnTurned() const { return turned_.AsObservable(); }

 protected:
  void OnLateUpdate() override;

 private:
  struct Arranged {
    engine::Ref<engine::RectTransform> part;
    engine::Vector2 landscapePosition, landscapeSize, portraitPosition, portraitSize;
  };
  void Turn(bool portrait);

  std::vector<Arranged> arranged_;
  engine::Vector2 landscapeBody_, portraitBody_;
  bool hasPortrait_ = false;
  bool fitted_ = false;
  bool portrait_ = false;
  engine::Subject<bool> turned_;
};

}  // namespace hv
