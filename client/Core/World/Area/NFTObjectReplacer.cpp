/*
 * Builds media frames from the importer's node lists in one synchronous pass, then keeps the
 * screens among them current. Setup stores the area master, which Resolve and the copy methods
 * read; each copy method has PlaceCopy make the frame and then fills in a record. Screens are also
 * entered in a dictionary, and UpdateScreen works from that alone, so it does nothing until Setup
 * has placed some. For each screen IsUpdateScreen decides between a command to the running
 * projector and a full rebuild, which may wait for a download.
 */
#include "Core/World/Area/NFTObjectReplacer.h"

#include "Core/World/Area/AreaImporter.h"
#include "Core/World/Art/ArtFrames.h"
#include "Core/World/Art/ScreenProjector.h"
#include "Core/World/Art/VideoArt.h"
#include "Core/World/Gimmick/GimmickImporter.h"
#include "Core/World/Media/NFTService.h"
#include "Core/World/Stage/StageImporter.h"

#include "Base/ServiceLocator.h"

#include "engine/Core/Debug.h"
#include "engine/Scene/SceneObject.h"

#include <cmath>

namespace hv {

// "wall{nft}cat{nft}2" gives "cat": the first key is at 4, the text starts at 9 and the next key
// is at 12, so 3 characters are taken. With no second key the rest of the name is taken.
std::string NFTObjectReplacer::GetNFTMasterName(const std::string& nodeName) {
  const std::string key = NewNFTKeyWord;
  const size_t first = nodeName.find(key);
  if (first == std::string::npos) return nodeName;
  const size_t start = first + key.size();
  const size_t next = nodeName.find(key, start);
  return nodeName.substr(start, next == std::string::npos ? std::string::npos : next - start);
}

// A node scaled (2, 1, 3) gives (2, 3, 1), so x and y hold the face's width and height;
// CreateScreenCopy passes on just those two.
engine::Vector3 NFTObjectReplacer::CreateTargetScale(const engine::Transform& target) {
  const engine::Vector3 s = target.localScale();
  return {s.x, s.z, s.y};
}

std::optional<std::string> NFTObjectReplacer::Resolve(std::string_view uri) const {
  if (!areaMasterData_) return std::nullopt;
  return areaMasterData_->TryResolveRelative_AbsolutePath(uri);
}

void NFTObjectReplacer::Setup(const AreaImporter& areaImporter, std::shared_ptr<const AreaMasterData> areaMasterData) {
  // Stored before any copy is made: the copy methods return at once without a master, and Resolve
  // gives no path.
  areaMasterData_ = std::move(areaMasterData);
  targets_ = {};
  if (!nftManager_->IsActive()) nftManager_->Start();

  for (const auto& node : areaImporter.NFTTargetList()) {
    if (engine::SceneObject* target = node.Get()) {
      // Counts live nodes met, whether or not the master has an entry for them; handles whose node
      // has gone are skipped.
      ++targets_.nft;
      CreateNFTArtCopy(*target);
      target->SetActive(false);
    }
  }
  if (auto* stage = areaImporter.stageImporter()) {
    for (const auto& [screenId, node] : stage->ScreenTargetDic()) {
      if (engine::SceneObject* target = node.Get()) {
        ++targets_.screens;
        CreateScreenCopy(*target, screenId);
        target->SetActive(false);
      }
    }
  }
  if (auto* gimmicks = areaImporter.gimmickImporter()) {
    for (const auto& [url, nodes] : gimmicks->ImageTargetDic()) {
      for (const auto& node : nodes) {
        if (engine::SceneObject* target = node.Get()) {
          ++targets_.images;
          CreateImageCopy(url, *target, "");
          target->SetActive(false);
        }
      }
    }
    // Unlike images, which pass an empty tag, every node of a video gets the switch tag of its
    // url.
    for (const auto& [url, video] : gimmicks->VideoTargetDic()) {
      for (const auto& node : video.targetList) {
        if (engine::SceneObject* target = node.Get()) {
          ++targets_.videos;
          CreateImageCopy(url, *target, video.switchTag);
          target->SetActive(false);
        }
      }
    }
  }
  engine::Debug::LogDebug("area media: {} framed art, {} screens, {} images, {} videos", targets_.nft,
                          targets_.screens, targets_.images, targets_.videos);
}

// The frame goes under the node's own parent, so the local position and angles carry over
// unchanged. Scale is not copied here; it reaches the frame through the art record.
engine::SceneObject* NFTObjectReplacer::PlaceCopy(engine::SceneObject& target, bool screen) {
  engine::SceneObject* parent = target.parent();
  ArtHub* hub = screen ? static_cast<ArtHub*>(MakeScreenFrame(parent)) : MakeArtFrame(parent);
  hub->SetServices(artServices_);
  engine::SceneObject* frame = &hub->object();
  frame->transform().SetLocalPosition(target.transform().localPosition());
  frame->transform().SetLocalEulerDegrees(target.transform().localEulerDegrees());
  return frame;
}

void NFTObjectReplacer::CreateNFTArtCopy(engine::SceneObject& target) {
  if (!areaMasterData_) return;
  engine::SceneObject* frame = PlaceCopy(target, false);
  auto* hub = frame->GetComponent<NFTArtHub>();
  const std::string name = GetNFTMasterName(target.name());
  if (!areaMasterData_->nftMasterData) return;
  const auto& nfts = areaMasterData_->nftMasterData->nfts;
  auto it = std::find_if(nfts.begin(), nfts.end(), [&](const auto& e) { return e.name == name; });
  // The frame is already placed by now; with no matching entry it stays without art data and is
  // not entered in the dictionary.
  if (it == nfts.end()) return;
  hub->SetArtData(std::make_unique<art::ImageNFTData>(*it, "", CreateTargetScale(target.transform()),
                                                 [this](std::string_view uri) { return Resolve(uri); }),
                  nullptr);
  frame->SetName(name);
  hub->ReNameNFTImageParent(target.name());
  // Keyed by entry name, so of two nodes naming the same entry both get a frame, but the
  // dictionary keeps the later one.
  nftArtDictionary_[name] = engine::Ref<NFTArtHub>(hub);
}

void NFTObjectReplacer::CreateImageCopy(const std::string& url, engine::SceneObject& target,
                                        const std::string& switchTag) {
  if (!areaMasterData_) return;
  engine::SceneObject* frame = PlaceCopy(target, false);
  auto* hub = frame->GetComponent<NFTArtHub>();
  // The entry is made from the url alone; the NFT master is not consulted for these nodes.
  NFTMasterData::NFTData entry("", url, {}, true);
  hub->SetArtData(std::make_unique<art::ImageNFTData>(std::move(entry), switchTag, CreateTargetScale(target.transform())),
                  nullptr);
  // The callback holds its own shared pointer to the master, so the master stays alive with it
  // even if a later Setup stores another.
  hub->SetKindSetup([area = areaMasterData_](NFTArt& kind) {
    if (auto* video = dynamic_cast<NFTArtMP4*>(&kind)) video->SetAreaMasterData(area);
  });
  frame->SetName(target.name());
  hub->ReNameNFTImageParent(target.name());
  hub->SetIsNFT(false);
  hub->Setup();
}

void NFTObjectReplacer::CreateScreenCopy(engine::SceneObject& target, const std::string& screenName) {
  if (!areaMasterData_) return;
  engine::SceneObject* frame = PlaceCopy(target, true);
  auto* hub = frame->GetComponent<StageScreenHub>();
  if (!areaMasterData_->screenMasterData) return;
  frame->SetName(screenName);
  hub->SetScreenName(screenName);
  // Chat, stage manager and receiver are handed over as they are at this moment. The setters just
  // store their value, so they must be called before Setup to reach the screens.
  hub->SetWSClientTextChat(wsClientTextChat_.Get());
  hub->SetStageManager(stageManager_.Get());
  hub->SetReceiver(receiver_);
  auto record = std::make_unique<art::ImageScreenData>(*areaMasterData_->screenMasterData, screenName,
                                                  [this](std::string_view uri) { return Resolve(uri); });
  const engine::Vector3 scale = CreateTargetScale(target.transform());
  record->SetTargetScale({scale.x, scale.y});
  // Read before the record is moved into the hub on the next line.
  hub->SetScreenInfo(record->Info());
  hub->SetArtData(std::move(record), nullptr);
  screenDictionary_[screenName] = engine::Ref<StageScreenHub>(hub);
}

bool NFTObjectReplacer::IsUpdateScreen(art::ImageScreenData& oldData, const art::ImageScreenData& newData,
                                       ArtExtensionType oldType, ArtExtensionType newType,
                                       ScreenProjectorManager* projectors) {
  const bool addressChanged = newData.OriginURI() != oldData.OriginURI();
  if (oldType == newType && !addressChanged) {
    ScreenOption& before = oldData.Info().option;
    const ScreenOption& after = newData.Info().option;
    std::optional<VideoCommand> command;
    // The old volume is overwritten just when a command is chosen, so small steps add up: from
    // 0.50, a master with 0.505 is ignored, and one with 0.512 then differs by 0.012 and is sent.
    if (std::abs(after.volume - before.volume) > 0.01f) {
      before.volume = after.volume;
      command = VideoCommand::Volume;
    } else if (after.loop != before.loop) {
      before.loop = after.loop;
      command = VideoCommand::Loop;
    } else if (after.state != before.state) {
      before.state = after.state;
      before.play_time = after.play_time;
      before.seek_time = after.seek_time;
      // Only the field that was sent is copied into the old record. If volume and loop change
      // together, loop still differs afterwards and is picked up the next time a master is
      // applied.
      command = ScreenMasterData::VideoCommandData::ToEnum(after.state);
    }
    if (command) {
      if (auto* manager = projectors) {
        if (ScreenProjector* projector = manager->GetScreenProjector(oldData.OriginURI())) {
          projector->ControlVideo(*command, before);
        }
      }
    }
  }
  return oldType != newType || addressChanged;
}

engine::Task<void> NFTObjectReplacer::UpdateScreen(ScreenMasterData newScreenMaster) {
  // Textures by address for this one call: three screens with the same PNG cost one download and
  // two copies. A failed load is not kept, so the next screen with that address tries again.
  std::map<std::string, std::shared_ptr<engine::Texture2D>> loaded;
  // A copy of the handles: the dictionary is not changed, but hubs may go meanwhile.
  const auto screens = screenDictionary_;
  for (const auto& [name, ref] : screens) {
    StageScreenHub* hub = ref.Get();
    if (!hub) continue;
    auto* current = dynamic_cast<art::ImageScreenData*>(hub->ArtData());
    auto fresh = std::make_unique<art::ImageScreenData>(newScreenMaster, hub->ScreenName(),
                                                   [this](std::string_view uri) { return Resolve(uri); });
    // The size came from the world node and is not part of the screen master, so it is carried
    // over from the old record.
    if (current) fresh->SetTargetScale(current->TargetScale());
    const ArtExtensionType newType = *fresh->KnownType();
    const ArtExtensionType oldType = current ? current->KnownType().value_or(ArtExtensionType::NONE)
                                             : ArtExtensionType::NONE;
    // A screen whose hub has no screen record yet is always built.
    if (current && !IsUpdateScreen(*current, *fresh, oldType, newType, artServices_.projectors)) continue;
    hub->InitArt();
    std::shared_ptr<engine::Texture2D> texture;
    const std::string origin = fresh->OriginURI();
    if (auto it = loaded.find(origin); it != loaded.end() && it->second) {
      texture = it->second->Copy(false);
    } else if ((newType == ArtExtensionType::PNG || newType == ArtExtensionType::JPEG) && !origin.empty()) {
      auto loading = nft_->CreateTexture2DAsync(origin, DestroyToken());
      texture = co_await loading;
      if (texture) loaded[origin] = texture;
    }
    // The hub may have been destroyed during the download, so the handle is checked again before
    // the raw pointer is used.
    if (!ref.Get()) continue;
    hub->SetScreenInfo(fresh->Info());
    hub->SetArtData(std::move(fresh), texture);
  }
}

// Looked up, not held: at exit the manager may have gone first, and must not be made again.
void NFTObjectReplacer::OnDestroy() {
  if (auto* manager = ServiceLocator::TryGet<NFTManager>()) manager->Dispose();
}

}  // namespace hv
