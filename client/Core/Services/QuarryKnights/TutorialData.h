#pragma once
// TutorialData: the server's ids of the opening tutorial and of its four steps, and the
// mapping between a step and its id.
//
//   hv::TutorialData::ToString(hv::TutorialStep::CastleUpgrade);   // "upgrade_castle"
//   hv::TutorialData::ToStep("castle_upgrade");                    // TutorialStep::None
//
// Constant texts; any thread.

#include "Core/Services/QuarryKnights/TutorialStep.h"

#include <string>
#include <string_view>

namespace hv {

class TutorialData {
 public:
  TutorialData() = delete;

  static constexpr std::string_view TutorialId = "tutorial_001";
  static constexpr std::string_view OpeningMovieId = "opening_movie";
  static constexpr std::string_view FirstBattleId = "first_battle";
  static constexpr std::string_view CastleUpgradeId = "upgrade_castle";
  static constexpr std::string_view DefendSkylandId = "defend_skyland";

  // The step id of steps 1 to 4; the empty text for any other value.
  static std::string ToString(TutorialStep step);
  // The step of one of the four ids (exact text); None for any other.
  static TutorialStep ToStep(std::string_view id);
};

}  // namespace hv
