#pragma once
// NFTObjectReplacer: after an area build, the framed art, screens, images and videos
// go onto the objects the build collected for them. Until the media screens land it
// takes the targets and logs how many of each the area has; the area builder calls it
// the same way either way.
//
//   replacer->Setup(*importer, masterData);   // returns at once
//
// Main thread only.

#include "Core/Data/Area/AreaMasterData.h"

#include "engine/Scene/Component.h"

#include <cstddef>
#include <memory>

namespace hv {

class AreaImporter;

class NFTObjectReplacer : public engine::Behaviour {
 public:
  struct Targets {
    size_t nft = 0;
    size_t screens = 0;
    size_t images = 0;
    size_t videos = 0;
  };

  void Setup(const AreaImporter& areaImporter, std::shared_ptr<const AreaMasterData> areaMasterData);
  // What the last Setup was given.
  const Targets& LastTargets() const { return targets_; }

 private:
  Targets targets_;
  std::shared_ptr<const AreaMasterData> areaMasterData_;
};

}  // namespace hv
