#pragma once
// TutorialStep: the steps of the fortress game's opening tutorial, with the values the
// tutorial's server ids map to (TutorialData). None and Complete have no step id.

namespace hv {

enum class TutorialStep {
  None = 0,
  OpeningMovie = 1,
  FirstBattle = 2,
  CastleUpgrade = 3,
  DefendSkyland = 4,
  Complete = 99,
};

}  // namespace hv
