/*
 * Loads the effect table and turns the prefab addresses it names into templates that build
 * particle objects. LoadAsync registers the loaders, has EnsureCatalog make the table's address
 * known, loads the table and then one settings file per distinct prefab; the template made from it
 * calls Build when it is instantiated. A cancelled load is rethrown, while other load errors
 * become warnings that cost either the whole table or just one template.
 */
#include "Core/World/Stage/EffectAssets.h"

#include "Core/Records/MasterAssets/MasterDataAssetLoaders.h"

#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"
#include "engine/Render/ParticleRenderer.h"

#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace hv {

namespace {

// Fewer than three numbers, as in a file without startColor, give white. Three numbers give alpha
// 1: {0.75, 0.9, 1} becomes (0.75, 0.9, 1, 1).
engine::Color ColorOf(const std::vector<float>& c) {
  if (c.size() < 3) return engine::Color::White();
  return engine::Color(c[0], c[1], c[2], c.size() > 3 ? c[3] : 1.f);
}

void Apply(const ParticleSystemSettings& s, engine::ParticleRenderer& fx) {
  fx.SetDuration(s.duration);
  fx.SetLooping(s.looping);
  fx.SetPlayOnAwake(s.playOnAwake);
  fx.SetStartLifetime(s.startLifetime);
  fx.SetStartSpeed(s.startSpeed);
  fx.SetStartSize(s.startSize);
  fx.SetStartColor(ColorOf(s.startColor));
  fx.SetMaxParticles(s.maxParticles);
  fx.SetEmissionRate(s.emissionRate);
  // Made playing (playOnAwake is on until the settings arrive): follow the file.
  if (!s.playOnAwake) fx.Stop();
}

// Only an entry of type "template" counts; an address known under another type still gets its
// template registered by LoadAsync.
bool IsTemplate(const engine::AssetRegistry& assets, std::string_view address) {
  const engine::AssetEntry* entry = assets.FindEntry(address);
  return entry && entry->type == "template";
}

// The effect catalog once, when no catalog knows the table yet.
engine::Task<bool> EnsureCatalog(std::string remoteUrlPrefix, engine::CancellationToken ct) {
  auto& assets = engine::AssetRegistry::Instance();
  // Checked before the prefix, so a table that is already known needs no resource storage and no
  // second catalog load.
  if (assets.HasKey(EffectAssets::kMasterAddress)) co_return true;
  if (remoteUrlPrefix.empty()) {
    engine::Debug::LogWarning("effects: the resource storage is not known yet; no effect catalog");
    co_return false;
  }
  const std::string url = EffectAssets::CatalogUrl(remoteUrlPrefix, "prod", "Android");
  try {
    auto load = assets.LoadCatalogAsync(url, ct);
    co_await load;
  } catch (const engine::OperationCanceledException&) {
    // Caught ahead of the general handler, so that a cancelled load is not reported as a broken
    // catalog.
    throw;
  } catch (const std::exception& e) {
    engine::Debug::LogWarning("effects: the catalog {} did not load: {}", url, e.what());
    co_return false;
  }
  // A catalog can load and still not list the table, so the key is looked up again.
  co_return assets.HasKey(EffectAssets::kMasterAddress);
}

}  // namespace

std::string EffectAssets::CatalogUrl(std::string_view remoteUrlPrefix, std::string_view envString,
                                     std::string_view buildTarget) {
  // No separator is put after the prefix, which must bring its own slash: "P/" with "prod" and
  // "Android" gives "P/effect/vandu-aas/prod/Android/catalog.json".
  std::string url(remoteUrlPrefix);
  url.append("effect/vandu-aas/").append(envString).append("/").append(buildTarget).append("/catalog.json");
  return url;
}

void EffectAssets::RegisterLoaders(engine::AssetRegistry& registry) {
  registry.RegisterLoader<ParticleEffectSettings>(kParticleType, [](const engine::Bytes& bytes,
                                                                    const engine::AssetEntry&) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return std::make_shared<ParticleEffectSettings>(engine::RecordJson::FromJson<ParticleEffectSettings>(text));
  });
}

engine::SceneObject* EffectAssets::Build(const ParticleEffectSettings& settings, engine::SceneObject* parent,
                                         const std::string& name) {
  auto* root = engine::SceneObject::Create(name, parent);
  for (size_t i = 0; i < settings.systems.size(); ++i) {
    const ParticleSystemSettings& s = settings.systems[i];
    engine::SceneObject* holder = root;
    // System 0 goes on the root itself and its offset is not read. Later systems get a child each,
    // which is moved only if the offset has at least three numbers.
    if (i > 0) {
      holder = engine::SceneObject::Create(s.name, root);
      const auto& o = s.offset;
      if (o.size() >= 3) holder->transform().SetLocalPosition({o[0], o[1], o[2]});
    }
    Apply(s, *holder->AddComponent<engine::ParticleRenderer>());
  }
  return root;
}

engine::Task<std::shared_ptr<const EffectMasterData>> EffectAssets::LoadAsync(std::string remoteUrlPrefix,
                                                                               engine::CancellationToken ct) {
  auto& assets = engine::AssetRegistry::Instance();
  // Both loaders must be in place before the table and the particle files are loaded below.
  RegisterMasterDataAssetLoaders(assets);
  RegisterLoaders(assets);
  auto ensure = EnsureCatalog(std::move(remoteUrlPrefix), ct);
  if (!co_await ensure) co_return nullptr;
  std::shared_ptr<EffectMasterData> master;
  try {
    auto load = assets.LoadAsync<EffectMasterData>(kMasterAddress, ct);
    master = co_await load;
  } catch (const engine::OperationCanceledException&) {
    throw;
  } catch (const std::exception& e) {
    engine::Debug::LogWarning("effects: the effect table did not load: {}", e.what());
    co_return nullptr;
  }
  std::set<std::string> done;
  for (const auto& entry : master->Entries()) {
    const std::string& prefab = entry.prefab;
    // The insert comes before the load, so a prefab shared by several entries is tried once per
    // call even if it fails. One that failed has no template and is tried again by the next
    // LoadAsync.
    if (prefab.empty() || !done.insert(prefab).second || IsTemplate(assets, prefab)) continue;
    std::shared_ptr<ParticleEffectSettings> settings;
    try {
      auto load = assets.LoadAsync<ParticleEffectSettings>(prefab + kParticleSuffix, ct);
      settings = co_await load;
    } catch (const engine::OperationCanceledException&) {
      throw;
    } catch (const std::exception& e) {
      engine::Debug::LogWarning("effects: no particles for '{}': {}", prefab, e.what());
      continue;
    }
    // The settings stay with the template for the run, as the catalog's table does.
    const std::string name = prefab.substr(prefab.rfind('/') + 1);
    // The name is the part after the last slash; without a slash, rfind gives npos, adding 1 wraps
    // to 0 and the whole address is used.
    assets.RegisterTemplate(prefab, [settings, name](engine::SceneObject* parent) {
      return Build(*settings, parent, name);
    });
  }
  co_return master;
}

}  // namespace hv
