#pragma once
// WorldListService: IWorldListService on the game server's WorldListRequest. Each call
// asks the server again: the list is short and changes with the operators' tools.

#include "Core/Services/Network/ProtoAPIService.h"
#include "Core/World/Area/IWorldListService.h"

#include "engine/Core/TypeName.h"

namespace hv {

class WorldListService final : public Service<WorldListService>, public IWorldListService {
 public:
  using Dependencies = engine::Deps<AppService<ProtoAPIService>>;
  explicit WorldListService(ProtoAPIService* api) : api_(api) {}

  engine::Task<std::vector<WorldListEntry>> GetWorldsAsync(engine::CancellationToken ct) override;
  engine::Task<bool> IsKnownAreaAsync(std::string areaName, engine::CancellationToken ct) override;

 private:
  ProtoAPIService* api_;
};

}  // namespace hv

HV_DECLARE_TYPE_NAME(hv::WorldListService, "Halvern.OvraCore.WorldListService", "WorldListService")
