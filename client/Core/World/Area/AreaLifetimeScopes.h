#pragma once
// The world runtime's scopes inside an area scene: the area importer with its gimmick
// and stage importers and the media replacer, the stage manager (below the importer's
// scope), and an object that loads another area. Each sits on the object that carries
// its components and lies below the area scene's own scope, from which the loading
// screen comes.
//
//   importerObject->AddComponent<hv::AreaImporter>();  ...
//   importerObject->AddComponent<hv::AreaImporterLifetimeScope>();   // the importer gets its importers
//
// Main thread only.

#include "Core/World/Area/AreaImporter.h"
#include "Core/World/Area/NFTObjectReplacer.h"
#include "Core/World/Area/SceneWarpGate.h"
#include "Core/World/Gimmick/GimmickImporter.h"
#include "Core/World/Stage/StageImporter.h"
#include "Core/World/Stage/StageManager.h"

#include "engine/DI/LifetimeScope.h"

namespace hv {

class AreaImporterLifetimeScope : public engine::LifetimeScope {
 protected:
  void Configure(engine::ScopeBuilder& builder) override {
    builder.AddComponentFound<AreaImporter>();
    builder.AddComponentFound<GimmickImporter>();
    builder.AddComponentFound<StageImporter>();
    builder.AddComponentFound<NFTObjectReplacer>();
  }
};

class StageManagerLifetimeScope : public engine::LifetimeScope {
 protected:
  void Configure(engine::ScopeBuilder& builder) override { builder.AddComponentFound<StageManager>().AsSelf(); }
};

class SceneLoadableObjectLifetimeScope : public engine::LifetimeScope {
 protected:
  void Configure(engine::ScopeBuilder& builder) override { builder.AddComponentFound<SceneLoadableObject>(); }
};

}  // namespace hv
