#pragma once
// What a player's status button needs of the scene's status-label taps: the stream of
// tapped objects, and where to report a tap on the local player's own label. The
// area scene's tap detector and its status event view implement these.

#include "Core/Records/User/UserData.h"

#include "engine/Reactive/Observable.h"

#include <memory>

namespace engine {
class SceneObject;
}

namespace hv {

class IPlayerStatusTapSource {
 public:
  virtual ~IPlayerStatusTapSource() = default;
  // Each object the user tapped on the player labels.
  virtual engine::Observable<engine::SceneObject*> RaycastTargetSubject() const = 0;
};

class IPlayerStatusTapReport {
 public:
  virtual ~IPlayerStatusTapReport() = default;
  virtual void OnClickedLocalPlayerStatusButton(std::shared_ptr<const IReaderUserData> userData) = 0;
};

}  // namespace hv
