#pragma once
// QKBattleTeam: the teams of a fortress battle and the team ids the battle's objects
// carry (a minion or a facility of the followers answers `TeamId()` "follower").
// QKBattleData names it `QKBattleData::Team`.
//
//   hv::QKBattleTeam::ToTeamId(hv::QKBattleTeam::TeamType::Follower);   // "follower"
//
// Constant texts; any thread.

#include <string>

namespace hv {

class QKBattleTeam {
 public:
  QKBattleTeam() = delete;

  enum class TeamType {
    Follower,
  };

  static std::string ToTeamId(TeamType type) {
    switch (type) {
      case TeamType::Follower: return "follower";
    }
    return {};
  }
};

}  // namespace hv
