#pragma once
// DeathRaceView: the death race's view: the lobby texts, the host's object, the start
// caption and a win panel that the race has no use for yet. Main thread only.

#include "Core/Games/Lobby/LobbyGameView.h"

namespace hv {

class DeathRaceView : public LobbyGameView {};

}  // namespace hv
