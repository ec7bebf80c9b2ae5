#pragma once
// EffectAssets: the world's effect table and the particle templates it names. The
// table ("Master/EffectMasterData") and each template's particle file
// ("<prefab>/System", loader type "particleeffect") come from a catalog; when none of
// the loaded catalogs knows the table, the effect catalog of the resource storage is
// added once. Each prefab address becomes an object template of the registry, so the
// effect gimmicks instantiate it as any other template.
//
//   auto load = hv::EffectAssets::LoadAsync(avatarConstants.RemoteUrlPrefix(), ct);
//   std::shared_ptr<const hv::EffectMasterData> effects = co_await load;   // null: none
//   gimmicks->SetEffectMasterData(effects);
//
// A particle file:
//   {"systems": [{"name": "Spray", "offset": [0, 0, 0], "duration": 2, "looping": true,
//                 "playOnAwake": true, "startLifetime": 1.1, "startSpeed": 3.2,
//                 "startSize": 0.16, "startColor": [0.75, 0.9, 1, 0.9],
//                 "maxParticles": 200, "emissionRate": 70}]}
// The first system sits on the template's root, the others on children at their
// offsets. Main thread only.

#include "Core/Records/MasterAssets/EffectMasterData.h"

#include "engine/Assets/AssetRegistry.h"
#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Data/RecordJson.h"
#include "engine/Scene/SceneObject.h"

#include <memory>
#include <string>
#include <vector>

namespace hv {

struct ParticleSystemSettings {
  std::string name = "Particles";
  std::vector<float> offset;
  float duration = 5.f;
  bool looping = true;
  bool playOnAwake = true;
  float startLifetime = 5.f;
  float startSpeed = 5.f;
  float startSize = 1.f;
  std::vector<float> startColor;
  int maxParticles = 1000;
  float emissionRate = 10.f;
};
HV_RECORD(ParticleSystemSettings, name, offset, duration, looping, playOnAwake, startLifetime, startSpeed, startSize,
          startColor, maxParticles, emissionRate)

struct ParticleEffectSettings {
  std::vector<ParticleSystemSettings> systems;
};
HV_RECORD(ParticleEffectSettings, systems)

class EffectAssets {
 public:
  static constexpr const char* kMasterAddress = "Master/EffectMasterData";
  static constexpr const char* kParticleType = "particleeffect";
  static constexpr const char* kParticleSuffix = "/System";
  // The type of the local player's pick-up aura in the table.
  static constexpr const char* kPickUpAuraType = "pick-up-aura";

  // The effect catalog of the resource storage (its address prefix) for an environment ("prod").
  static std::string CatalogUrl(std::string_view remoteUrlPrefix, std::string_view envString,
                                std::string_view buildTarget);

  // Registers the particle-file loader (again: replaced by the same one).
  static void RegisterLoaders(engine::AssetRegistry& registry);

  // The table, its templates registered; null (and a warning) when there is no table
  // anywhere or it cannot be read. A template whose particle file fails is left out
  // with a warning: that effect does not show. `remoteUrlPrefix`: the resource storage's
  // address prefix (Avatar::Constants), empty while it is not known.
  static engine::Task<std::shared_ptr<const EffectMasterData>> LoadAsync(std::string remoteUrlPrefix,
                                                                          engine::CancellationToken ct = {});

  // The tree of a particle file under parent: the root carries the first system.
  static engine::SceneObject* Build(const ParticleEffectSettings& settings, engine::SceneObject* parent,
                                    const std::string& name);
};

}  // namespace hv
