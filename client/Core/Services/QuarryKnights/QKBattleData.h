#pragma once
// The fortress game's resource kinds and the names the server gives them ("gold",
// "purple", …, as in WalletChange.currency and a currency prize's id).

#include "Core/Services/QuarryKnights/QKBattleTeam.h"

#include <cstdint>
#include <string_view>

namespace hv {

enum class QKResourceType : std::int32_t {
  None = 0,
  Wood = 1,
  Stone = 2,
  Iron = 3,
  Food = 4,
  Wool = 5,
  Gold = 6,
  Blue = 7,
  Gem = 8,
  Purple = 9,
};

struct QKBattleData {
  using Team = QKBattleTeam;  // QKBattleData::Team::ToTeamId(...)

  // The kind a server name stands for; None for any other text (names are exact).
  static constexpr QKResourceType ToQKResourceType(std::string_view text) {
    constexpr struct {
      std::string_view name;
      QKResourceType type;
    } kNames[] = {{"wood", QKResourceType::Wood}, {"stone", QKResourceType::Stone}, {"iron", QKResourceType::Iron},
                  {"food", QKResourceType::Food}, {"sheep", QKResourceType::Wool},  {"gold", QKResourceType::Gold},
                  {"blue", QKResourceType::Blue}, {"gem", QKResourceType::Gem},     {"purple", QKResourceType::Purple}};
    for (const auto& entry : kNames) {
      if (entry.name == text) return entry.type;
    }
    return QKResourceType::None;
  }
};

}  // namespace hv
