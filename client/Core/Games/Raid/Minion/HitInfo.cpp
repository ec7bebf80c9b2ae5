/*
 * Turns one melee hit into the world volume it tests and the sound it plays. AreaIn reads the
 * attacker's pose and passes it to AreaAt, which builds the sphere or box that Contains then tests
 * points against. Sound id and pitch are worked out separately from the same sound type, so a high
 * voice shares the id of its plain one and differs by pitch.
 */
#include "Core/Games/Raid/Minion/HitInfo.h"

#include "Core/Records/Constants/SEID.h"

#include "engine/Scene/Transform.h"

#include <cmath>

namespace hv {

bool HitArea::Contains(engine::Vector3 point) const {
  const engine::Vector3 d = point - center;
  // A sphere keeps its radius in x alone and ignores the rotation; a point exactly on the surface
  // counts as inside, as it does for the box.
  if (!isBox) return d.magnitude() <= halfExtents.x;
  const engine::Vector3 local = engine::Quaternion::Inverse(rotation) * d;
  return std::fabs(local.x) <= halfExtents.x && std::fabs(local.y) <= halfExtents.y &&
         std::fabs(local.z) <= halfExtents.z;
}

int32_t HitInfo::GetSEID() const {
  const auto v = static_cast<int32_t>(seType);
  if (v >= static_cast<int32_t>(SEType::Voice1) && v <= static_cast<int32_t>(SEType::Voice7)) {
    return SEID::SeBossVoice1 + (v - static_cast<int32_t>(SEType::Voice1));
  }
  // Shares the ids of the plain voices: Voice3_High is 20, and 20 - 18 = 2 gives SeBossVoice1 + 2,
  // just as Voice3 does with 10 - 8. The voice ids must therefore stay consecutive.
  if (v >= static_cast<int32_t>(SEType::Voice1_High) && v <= static_cast<int32_t>(SEType::Voice7_High)) {
    return SEID::SeBossVoice1 + (v - static_cast<int32_t>(SEType::Voice1_High));
  }
  if (v >= static_cast<int32_t>(SEType::Talk1) && v <= static_cast<int32_t>(SEType::Talk3)) {
    return SEID::SeBossTalk1 + (v - static_cast<int32_t>(SEType::Talk1));
  }
  if (v >= static_cast<int32_t>(SEType::Talk1_High) && v <= static_cast<int32_t>(SEType::Talk3_High)) {
    return SEID::SeBossTalk1 + (v - static_cast<int32_t>(SEType::Talk1_High));
  }
  switch (seType) {
    case SEType::Sword: return SEID::SePlayerAtkSwordSwing;
    case SEType::SwingDown: return SEID::SeBossAtkSwingDown2;
    case SEType::SwingAround1: return SEID::SeBossAtkSwingAround1;
    case SEType::SwingAround2: return SEID::SeBossAtkSwingAround2;
    case SEType::Kick: return SEID::SeBossAtkKick;
    case SEType::HipDrop: return SEID::SeBossAtkHipdrop;
    case SEType::Jump: return SEID::SeBossAtkJump;
    case SEType::Liquid: return SEID::SeAttackLiquid;
    case SEType::Poison: return SEID::SeAttackPoison;
    case SEType::Sleep: return SEID::SeBossSleeping;
    default: return -1;
  }
}

// The border 18 is Voice1_High, so Liquid, Poison and Sleep (28 to 30) also play at 1.2;
// renumbering the enum would move it.
float HitInfo::GetSEPitch() const { return static_cast<int32_t>(seType) < 18 ? 1.0f : 1.2f; }

std::optional<HitArea> HitInfo::AreaAt(engine::Vector3 position, engine::Quaternion rotation,
                                       engine::Vector3 scale) const {
  if (shape != Shape::Sphere && shape != Shape::Box) return std::nullopt;
  HitArea area;
  // Scaled, then turned, then moved: offset (0, 0, 1) at scale 2, unturned, from position (5, 0,
  // 0) gives the centre (5, 0, 2).
  area.center = position + rotation * engine::Vector3::Scale(offset, scale);
  area.rotation = rotation;
  if (shape == Shape::Sphere) {
    // Only scale.x sizes a sphere, so an uneven scale does not squash it.
    area.halfExtents = engine::Vector3(range.x * scale.x, 0, 0);
  } else {
    area.isBox = true;
    area.halfExtents = engine::Vector3::Scale(range, scale);
  }
  return area;
}

std::optional<HitArea> HitInfo::AreaIn(const engine::Transform& attacker) const {
  return AreaAt(attacker.position(), attacker.rotation(), attacker.localScale());
}

}  // namespace hv
