#pragma once
// HitInfo: one hit of a melee attack step (a combo phase of a player, a minion's or the
// boss's swing): when it lands after the previous hit, the shape it tests in the
// attacker's local frame, its knock-back and its effect and sound. Melee attacks test
// each hit against the local player and the minions simulated here.
//
//   for (const hv::HitInfo& hit : phase.hits) {
//     co_await engine::DelaySeconds(hit.delay, ct);
//     auto area = hit.AreaIn(attacker.transform());     // none for Shape::None
//     if (area && area->Contains(victimPoint)) ...
//   }
//
// Plain values.

#include "engine/Math/Quaternion.h"
#include "engine/Math/Vector3.h"

#include <cstdint>
#include <optional>

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace hv {

// The world volume of one hit: a sphere (halfExtents.x is its radius) or a box turned
// by `rotation`.
struct HitArea {
  bool isBox = false;
  engine::Vector3 center;
  engine::Vector3 halfExtents;
  engine::Quaternion rotation = engine::Quaternion::Identity();

  bool Contains(engine::Vector3 point) const;
};

struct HitInfo {
  enum class Shape : int32_t { None = 0, Sphere = 1, Box = 2 };
  enum class SEType : int32_t {
    None = 0,
    Sword = 1,
    SwingDown = 2,
    SwingAround1 = 3,
    SwingAround2 = 4,
    Kick = 5,
    HipDrop = 6,
    Jump = 7,
    Voice1 = 8,
    Voice2 = 9,
    Voice3 = 10,
    Voice4 = 11,
    Voice5 = 12,
    Voice6 = 13,
    Voice7 = 14,
    Talk1 = 15,
    Talk2 = 16,
    Talk3 = 17,
    Voice1_High = 18,
    Voice2_High = 19,
    Voice3_High = 20,
    Voice4_High = 21,
    Voice5_High = 22,
    Voice6_High = 23,
    Voice7_High = 24,
    Talk1_High = 25,
    Talk2_High = 26,
    Talk3_High = 27,
    Liquid = 28,
    Poison = 29,
    Sleep = 30,
  };

  // Seconds after the previous hit of the phase (after the attack start for the first).
  float delay = 0;
  Shape shape = Shape::None;
  engine::Vector3 range{0, 0, 0};
  engine::Vector3 offset{0, 0, 0};
  // 0: no blow-away.
  float knockBackPower = 0;
  // The hit effect's template; may be none.
  const engine::SceneObject* effectTemplate = nullptr;
  SEType seType = SEType::None;

  // The sound of the hit (an SEID), -1 for none.
  int32_t GetSEID() const;
  // 1.0 below Voice1_High, 1.2 from it on.
  float GetSEPitch() const;
  // The hit's volume for an attacker at that pose and local scale; none for Shape::None.
  std::optional<HitArea> AreaAt(engine::Vector3 position, engine::Quaternion rotation, engine::Vector3 scale) const;
  std::optional<HitArea> AreaIn(const engine::Transform& attacker) const;
};

}  // namespace hv
