#include "Core/Services/QuarryKnights/QuarryKnightsModel.h"

#include "engine/Reactive/Broker.h"

namespace hv {

namespace {

// The jump stream is the app's message bus: it ends with the app (and each test scope).
struct JumpToOtherWorldMessage {
  std::string worldId;
};

}  // namespace

void QuarryKnightsModel::JumpToOtherWorld(const std::string& worldId) {
  engine::Broker::Publish(JumpToOtherWorldMessage{worldId});
}

engine::Observable<std::string> QuarryKnightsModel::OnJumpToOtherWorld() {
  return engine::Broker::Receive<JumpToOtherWorldMessage>().Select(
      [](const JumpToOtherWorldMessage& m) { return m.worldId; });
}

}  // namespace hv
