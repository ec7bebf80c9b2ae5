/*
 * Setup turns the sizes of the importer's target collections into counts, keeps a share of the
 * master data and writes one debug line.
 */
#include "Core/Area/NFTObjectReplacer.h"

#include "Core/Area/AreaImporter.h"
#include "Core/Gimmick/GimmickImporter.h"
#include "Core/Stage/StageImporter.h"

#include "engine/Core/Debug.h"

namespace hv {

void NFTObjectReplacer::Setup(const AreaImporter& areaImporter, std::shared_ptr<const AreaMasterData> areaMasterData) {
  areaMasterData_ = std::move(areaMasterData);
  // Zeroed first because the later counts are written only when their importer exists; otherwise a
  // second Setup would keep the previous area's numbers.
  targets_ = {};
  targets_.nft = areaImporter.NFTTargetList().size();
  if (auto* stage = areaImporter.stageImporter()) targets_.screens = stage->ScreenTargetDic().size();
  if (auto* gimmicks = areaImporter.gimmickImporter()) {
    targets_.images = gimmicks->ImageTargetDic().size();
    targets_.videos = gimmicks->VideoTargetDic().size();
  }
  engine::Debug::LogDebug("area media targets: {} framed art, {} screens, {} images, {} videos", targets_.nft,
                     targets_.screens, targets_.images, targets_.videos);
}

}  // namespace hv
