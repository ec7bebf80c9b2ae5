/*
 * Converts between a tutorial step and its server id through two mirrored chains of cases. A step
 * added to one must be added to the other, or its id no longer reads back to it.
 */
#include "Core/Services/QuarryKnights/TutorialData.h"

namespace hv {

std::string TutorialData::ToString(TutorialStep step) {
  switch (step) {
    case TutorialStep::OpeningMovie: return std::string(OpeningMovieId);
    case TutorialStep::FirstBattle: return std::string(FirstBattleId);
    case TutorialStep::CastleUpgrade: return std::string(CastleUpgradeId);
    case TutorialStep::DefendSkyland: return std::string(DefendSkylandId);
    // None, Complete (99) and a number cast to the enum, such as 7, give the empty text.
    default: return {};
  }
}

TutorialStep TutorialData::ToStep(std::string_view id) {
  if (id == OpeningMovieId) return TutorialStep::OpeningMovie;
  if (id == FirstBattleId) return TutorialStep::FirstBattle;
  if (id == CastleUpgradeId) return TutorialStep::CastleUpgrade;
  if (id == DefendSkylandId) return TutorialStep::DefendSkyland;
  return TutorialStep::None;
}

}  // namespace hv
