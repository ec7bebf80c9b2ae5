#pragma once
// CharacterCubeClickObserver: on the UI element that shows a preview camera's picture,
// turns a tap into a ray from that camera and reports the voxel of a worn voxel
// character it hits (the object carrying a CharacterCube).
//
//   observer->SetParts(previewCamera, previewRect, cubeLayerMask);
//   observer->OnClickCharacterCube().Subscribe([](engine::Transform* cube) { Target(cube); }).AddTo(owner);
//
// A tap that ends a drag, or one that hits no character voxel, reports nothing; it
// never reports none. Main thread only.

#include "engine/Math/Ray.h"
#include "engine/Reactive/Subject.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/UIEvents.h"

#include <cstdint>
#include <optional>

namespace hv {

class CharacterCubeClickObserver : public engine::Behaviour, public engine::PointerClickReceiver {
 public:
  CharacterCubeClickObserver() = default;
  CharacterCubeClickObserver(const CharacterCubeClickObserver& other)
      : engine::Behaviour(other),
        viewerCamera_(other.viewerCamera_),
        viewerTransform_(other.viewerTransform_),
        layerMask_(other.layerMask_) {}
  HV_CLONEABLE(CharacterCubeClickObserver)

  void SetParts(engine::Camera* viewerCamera, engine::RectTransform* viewerTransform, int32_t layerMask);
  engine::Observable<engine::Transform*> OnClickCharacterCube() const { return onClickCharacterCube_.AsObservable(); }

  // The preview camera's ray under a screen point (pixels); none while a part is missing.
  std::optional<engine::Ray> PreviewRay(engine::Vector2 screenPoint) const;
  // What a tap at the screen point picks; null for nothing.
  engine::Transform* Pick(engine::Vector2 screenPoint) const;

  void OnPointerClick(engine::PointerEventData& e) override;

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Camera> viewerCamera_;
  engine::Ref<engine::RectTransform> viewerTransform_;
  int32_t layerMask_ = ~0;
  engine::Ref<engine::Canvas> canvas_;
  engine::Subject<engine::Transform*> onClickCharacterCube_;
};

}  // namespace hv
