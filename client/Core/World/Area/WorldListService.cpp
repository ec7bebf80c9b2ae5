/*
 * Turns the server's world list reply into plain entries, and tells whether a name is one of the
 * listed ids by fetching that same list and scanning it.
 */
#include "Core/World/Area/WorldListService.h"

#include "Core/Services/Network/ProtoAPIService.h"

#include "engine/Core/Exception.h"

#include "qk-world.pb.h"

namespace hv {

engine::Task<std::vector<WorldListEntry>> WorldListService::GetWorldsAsync(engine::CancellationToken ct) {
  proto::WorldListRequest request;
  auto requesting = api_->RequestAsync<proto::WorldListResponse>(request, ct);
  proto::WorldListResponse response = co_await requesting;
  // The pipeline has shown the note already; the caller must not take an empty list
  // for the truth.
  if (!response.success()) throw engine::InvalidOperationException("The world list was refused: " + response.note());
  std::vector<WorldListEntry> worlds;
  worlds.reserve(static_cast<std::size_t>(response.worlds_size()));
  for (const proto::WorldInfo& world : response.worlds()) {
    worlds.push_back({world.worldid(), world.worldname(), world.worldtype()});
  }
  co_return worlds;
}

engine::Task<bool> WorldListService::IsKnownAreaAsync(std::string areaName, engine::CancellationToken ct) {
  // An empty name is answered without a request.
  if (areaName.empty()) co_return false;
  auto listing = GetWorldsAsync(ct);
  std::vector<WorldListEntry> worlds = co_await listing;
  for (const WorldListEntry& world : worlds) {
    // The match is exact and against the id, not the display name. A refused list throws out of
    // GetWorldsAsync, so it is not mistaken for an unknown area.
    if (world.worldId == areaName) co_return true;
  }
  co_return false;
}

}  // namespace hv
