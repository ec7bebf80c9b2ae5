#pragma once
// ICustomizeItemTabHost: what the item tab needs of the customise window around it:
// which tab the window shows (its tab switcher's stream) and the camera of the avatar
// preview. The window's scope registers the component that answers it.

#include "Core/Records/Avatar/PlayerAvatarAddress.h"

#include "engine/Reactive/Observable.h"
#include "engine/Render/Camera.h"

namespace hv {

class ICustomizeItemTabHost {
 public:
  virtual ~ICustomizeItemTabHost() = default;
  virtual engine::Observable<AvatarType> OnSelectAvatar() const = 0;
  virtual engine::Camera* PreviewCamera() const = 0;
};

}  // namespace hv
