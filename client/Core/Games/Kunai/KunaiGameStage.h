#pragma once
// KunaiGameStage: the world's kunai stage. Beside the custom-game host (which never
// makes the kunai game), it waits for the area to be built and, when the world's rules
// name "game-kunai" and the world has a "StartLine", has the host create the game with
// that rule, so that it gets the area's references like every custom game.
//
//   hostObject->AddComponent<hv::KunaiGameStage>()->SetHost(host, importer);
//
// Main thread only.

#include "Core/World/Area/AreaImporter.h"
#include "Core/Records/CustomRule/CustomRuleData.h"
#include "Core/Games/Host/CustomGameHandler.h"

#include "engine/Async/Task.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <optional>
#include <vector>

namespace hv {

class KunaiGameStage : public engine::Behaviour {
 public:
  void SetHost(CustomGameHandler* host, AreaImporter* importer) {
    host_ = engine::Ref<CustomGameHandler>(host);
    importer_ = engine::Ref<AreaImporter>(importer);
  }
  // The kunai rule of a world's rules; none when they name no "game-kunai".
  static std::optional<CustomRuleData> KunaiRuleOf(const std::vector<proto::CustomRule>& rules);
  bool Created() const { return created_; }

 protected:
  void OnStart() override;

 private:
  engine::Task<void> CreateWhenBuilt();

  engine::Ref<CustomGameHandler> host_;
  engine::Ref<AreaImporter> importer_;
  bool created_ = false;
};

}  // namespace hv
