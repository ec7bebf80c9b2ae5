#pragma once
// Settings checks shared by this stream's gimmicks: the importer passes numbers as
// the world file gives them, and a non-finite one (an overflowing literal) would
// spread into positions and durations. Such a value is refused with a log line and
// the setting keeps its previous value.

#include "engine/Core/Debug.h"
#include "engine/Math/Vector3.h"
#include "engine/Scene/Component.h"

#include <cctype>
#include <cmath>
#include <string_view>

namespace hv::gimmick {

inline bool AcceptFinite(const char* gimmickType, const engine::Component& gimmick, float value, const char* setting) {
  if (std::isfinite(value)) return true;
  engine::Debug::LogWarning("{} on {}: non-finite {} refused", gimmickType, gimmick.name(), setting);
  return false;
}

inline bool AcceptFinite(const char* gimmickType, const engine::Component& gimmick, engine::Vector3 value,
                         const char* setting) {
  if (std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z)) return true;
  engine::Debug::LogWarning("{} on {}: non-finite {} refused", gimmickType, gimmick.name(), setting);
  return false;
}

// Empty or only white space: a switch name that links nothing.
inline bool IsBlank(std::string_view text) {
  for (unsigned char c : text) {
    if (!std::isspace(c)) return false;
  }
  return true;
}

}  // namespace hv::gimmick
