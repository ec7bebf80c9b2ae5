#pragma once
// NFTObjectReplacer: after an area build, each world node that stands for media (NFT
// art, the named screens of the screen master, the images and videos of the option
// master) is replaced by a media frame at its place: a copy of the art frame or of the
// screen frame (Core/World/Art/ArtFrames.h) with a media record of the right kind; the node
// is hidden. The screen frames are kept by name, and later screen masters from the
// room are applied to them (UpdateScreen).
//
//   replacer->SetWSClientTextChat(chat);            // the area's chat and receiver
//   replacer->Setup(*importer, masterData);         // makes every copy at once
//   co_await replacer->UpdateScreen(newMaster);     // a Screen record of the room
//
// Main thread only.

#include "Base/AppService.h"
#include "AV/ISoundEffectService.h"
#include "Base/Settings/SettingsService.h"
#include "Core/World/Art/ArtHub.h"
#include "Core/World/Art/ScreenProjector.h"
#include "Core/World/Gimmick/Shared/SwitchGimmickManager.h"
#include "Core/World/Media/SVGService.h"
#include "Core/World/Art/StageScreen.h"
#include "Core/World/Media/NFTService.h"
#include "Core/Records/Area/AreaMasterData.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>

namespace hv {

class AreaImporter;
class NFTArtHub;
class StageManager;
class WSClientReceiver;
class WSClientTextChat;

class NFTObjectReplacer : public engine::Behaviour, public engine::Injectable {
 public:
  static constexpr const char* NewNFTKeyWord = "{nft}";

  // From the area's AreaImporterLifetimeScope; the frames it places are handed what
  // they use from here.
  HV_INJECT(AppService<NFTManager>, AppService<NFTService>, AppService<SVGService>, AppService<SettingsService>,
            AppService<SwitchGimmickManager>, AppService<ScreenProjectorManager>, OptionalAppService<ISoundEffectService>)
  void Construct(NFTManager* nftManager, NFTService* nft, SVGService* svg, SettingsService* settings,
                 SwitchGimmickManager* switches, ScreenProjectorManager* projectors, ISoundEffectService* sound) {
    nftManager_ = nftManager;
    nft_ = nft;
    artServices_ = ArtServices{nft, svg, settings, switches, projectors, nftManager, sound};
  }
  const ArtServices& FrameServices() const { return artServices_; }

  struct Targets {
    size_t nft = 0;
    size_t screens = 0;
    size_t images = 0;
    size_t videos = 0;
  };

  void Constructor(WSClientTextChat* wsClientTextChat) { wsClientTextChat_ = wsClientTextChat; }
  void SetWSClientTextChat(WSClientTextChat* chat) { wsClientTextChat_ = chat; }
  void SetWSClientReceiver(std::shared_ptr<WSClientReceiver> receiver) { receiver_ = std::move(receiver); }
  void SetStageManager(StageManager* manager) { stageManager_ = manager; }

  void Setup(const AreaImporter& areaImporter, std::shared_ptr<const AreaMasterData> areaMasterData);
  // Applies a newer screen master to every screen, one after another.
  engine::Task<void> UpdateScreen(ScreenMasterData newScreenMaster);

  const std::map<std::string, engine::Ref<StageScreenHub>>& ScreenDictionary() const { return screenDictionary_; }
  const std::map<std::string, engine::Ref<NFTArtHub>>& NFTArtDictionary() const { return nftArtDictionary_; }
  // What the last Setup was given.
  const Targets& LastTargets() const { return targets_; }

  /* RULES */
  // The node's NFT entry name: the text after the first "{nft}" up to the next one, or
  // the whole name without it.
  static std::string GetNFTMasterName(const std::string& nodeName);
  // (scale x, scale z, scale y): the nodes' upright faces lie in their x-z plane.
  static engine::Vector3 CreateTargetScale(const engine::Transform& target);
  // Whether the screen must be shown again from `newData`; an in-place change (at most
  // one: volume before loop before state) goes to the projector of `projectors` as a
  // command and into `oldData`'s option.
  static bool IsUpdateScreen(art::ImageScreenData& oldData, const art::ImageScreenData& newData, ArtExtensionType oldType,
                             ArtExtensionType newType, ScreenProjectorManager* projectors);

 protected:
  void OnDestroy() override;

 private:
  engine::SceneObject* PlaceCopy(engine::SceneObject& target, bool screen);
  void CreateNFTArtCopy(engine::SceneObject& target);
  void CreateImageCopy(const std::string& url, engine::SceneObject& target, const std::string& switchTag);
  void CreateScreenCopy(engine::SceneObject& target, const std::string& screenName);
  std::optional<std::string> Resolve(std::string_view uri) const;

  NFTManager* nftManager_ = nullptr;
  NFTService* nft_ = nullptr;
  ArtServices artServices_;
  Targets targets_;
  std::shared_ptr<const AreaMasterData> areaMasterData_;
  engine::Ref<WSClientTextChat> wsClientTextChat_;
  std::shared_ptr<WSClientReceiver> receiver_;
  engine::Ref<StageManager> stageManager_;
  std::map<std::string, engine::Ref<NFTArtHub>> nftArtDictionary_;
  std::map<std::string, engine::Ref<StageScreenHub>> screenDictionary_;
};

}  // namespace hv
