#pragma once
// The contracts every world gimmick shares. A gimmick is a component that the gimmick
// importer adds to a world node; IGimmick names the object it belongs to, so that
// GimmickService can find a node's gimmick by the node's transform.
//
//   class DoorGimmick : public SwitchGimmickBase { ... };       // IGimmick through the base
//   auto* move = services.GetGimmick<MoveGimmick>(parent);     // by owner
//
// Main thread only.

namespace engine {
class Transform;
}

namespace hv {

class IGimmick {
 public:
  virtual ~IGimmick() = default;
  // The transform of the scene object that carries the gimmick.
  virtual engine::Transform& Owner() = 0;
};

// A configured gimmick that is duplicated with its object: the copy's gimmick takes the
// source's settings, then starts as the import would have started it.
class ICopyableGimmick {
 public:
  virtual ~ICopyableGimmick() = default;
  virtual void Init(bool isAreaImportCompleted) = 0;
  // `source` is the gimmick of the same kind on the source object.
  virtual void CopyFrom(const ICopyableGimmick& source) = 0;
};

class IPausableGimmick {
 public:
  virtual ~IPausableGimmick() = default;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
};

// Marks the gimmicks whose motion carries their children (move, rotate, swing):
// a gimmick on such a parent rides along instead of fighting it.
class IMovingPlatformGimmick {
 public:
  virtual ~IMovingPlatformGimmick() = default;
};

}  // namespace hv
