#pragma once
// ArtHub: the media frame that takes the place of a world node showing media. The hub
// holds one media record (art::IArtData), fetches its bytes when they are needed and hands
// it to every frame kind (IArt) below it; each kind switches its graphics on only when
// the record's media type is the one it shows, then draws the record. A frame shows one
// picture kind at a time, so those are made when a record of their type first arrives
// (by the maker the frame's template set for the type); kinds that must listen from the
// start are handed in made (Constructor).
//
//   auto* hub = hv::MakeArtFrame(parent);                       // ArtFrames.h
//   hub->SetArtData(std::make_unique<hv::art::ImageNFTData>(...), nullptr);
//   // the main camera first sees the frame: the hub downloads and delivers
//
// An art hub (NFTArtHub) fetches nothing until the main camera first has it in view;
// a screen hub (StageScreenHub) starts at once from SetArtData. The canvas takes its
// size from the first record only. Main thread only.

#include "Core/World/Art/ArtData.h"

#include "Base/ServiceLocator.h"

#include "engine/Async/Task.h"
#include "engine/Math/Color.h"
#include "engine/Reactive/ReactiveProperty.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class BoxCollider;
}

namespace hv {

class ISoundEffectService;
class NFTManager;
class NFTService;
class ScreenProjectorManager;
class SettingsService;
class SVGService;
class SwitchGimmickManager;

// What the frames use, from whoever places them (the area's NFTObjectReplacer); the
// sound may be missing.
struct ArtServices {
  NFTService* nft = nullptr;
  SVGService* svg = nullptr;
  SettingsService* settings = nullptr;
  SwitchGimmickManager* switches = nullptr;
  ScreenProjectorManager* projectors = nullptr;
  NFTManager* nftManager = nullptr;
  ISoundEffectService* sound = nullptr;
};

// The rectangle that holds a frame's media, in world units (a world-space canvas).
class ArtCanvas : public engine::Behaviour {
 public:
  // Canvas pixels per world unit.
  static constexpr float PixelsPerUnit = 100.f;

  void SetParts(engine::RectTransform* canvas, engine::SceneObject* imageParent, engine::BoxCollider* collider);
  engine::SceneObject* NFTImageParent() const { return nftImageParent_.Get(); }
  engine::RectTransform* Canvas() const { return nftCanvas_.Get(); }
  // Canvas size (2x, 2y) world units; the collider follows; z is not used.
  void ResizeNFTCanvas(float x, float y, float z);
  engine::Vector2 Size() const { return size_; }

 private:
  engine::Ref<engine::RectTransform> nftCanvas_;
  engine::Ref<engine::SceneObject> nftImageParent_;
  engine::Ref<engine::BoxCollider> nftCollider_;
  engine::Vector2 size_;
};

class IArt {
 public:
  virtual ~IArt() = default;
  virtual void ReceiveArtData(art::IArtData* artData) = 0;
  virtual void SetColorToDisplay(engine::Color colour) = 0;
};

// The base of every frame kind.
class NFTArt : public engine::Behaviour, public IArt {
 public:
  void Configure(ArtExtensionType type, engine::SceneObject* graphics);
  ArtExtensionType ArtDataType() const { return artDataType_; }
  engine::SceneObject* Graphics() const { return nftArtGraphics_.Get(); }
  art::IArtData* ArtData() const { return artData_; }

  void ReceiveArtData(art::IArtData* artData) override;
  void SetColorToDisplay(engine::Color) override {}
  void SetServices(const ArtServices& services) { services_ = services; }
  // The aspect ratio (width / height) the kind's picture keeps inside the canvas.
  float AspectRatio() const { return aspectRatio_; }

 protected:
  virtual engine::Task<void> Receive(art::IArtData* artData);
  virtual void SetDataToDisplay() {}
  virtual void ReleaseDisplay() {}
  void OnError();
  bool IsSuccessGetData() const;
  // Fits `image` into the canvas (its parent's rectangle) at `ratio`.
  void SetAspectRatio(float ratio, engine::RectTransform* image);
  void OnDisable() override;
  void OnDestroy() override;

  ArtExtensionType artDataType_ = ArtExtensionType::NONE;
  engine::Ref<engine::SceneObject> nftArtGraphics_;
  art::IArtData* artData_ = nullptr;
  float aspectRatio_ = 1.f;
  ArtServices services_;
};

class ArtHub : public engine::Behaviour {
 public:
  // Makes a kind under `parent` (the canvas's image parent), its graphics off.
  using KindMaker = std::function<NFTArt*(engine::SceneObject* parent)>;
  // What the placer gives each kind before its set-up, made now or later.
  using KindSetup = std::function<void(NFTArt&)>;

  // The kinds made up front, in the template's order.
  void Constructor(const std::vector<NFTArt*>& arts);
  // The maker of the kind that shows `type`; the made kinds come before the up-front
  // ones, in the order their makers were set (the template's order).
  void SetKindMaker(ArtExtensionType type, KindMaker make);
  // Run for every kind there is and every kind made later.
  void SetKindSetup(KindSetup setup);
  void SetArtCanvas(ArtCanvas* canvas) { artCanvas_ = canvas; }
  // Before the first record: the hub's and its kinds'.
  void SetServices(const ArtServices& services);
  const ArtServices& Services() const { return services_; }
  ArtCanvas* Canvas() const { return artCanvas_.Get(); }
  // The kinds that still exist: the made ones, then the up-front ones.
  std::vector<NFTArt*> Arts() const;

  virtual void Setup() {}
  // A screen keeps its record over InitArt; its update replaces it.
  virtual bool IsScreen() const { return false; }
  // Disposes the record held, keeps the new one (owned) and the texture (not owned).
  virtual void SetArtData(std::unique_ptr<art::IArtData> artData, std::shared_ptr<engine::Texture2D> textureCopy);
  // Back to not loaded for a new record; a frame that is no screen drops its record.
  void InitArt();
  void ReNameNFTImageParent(const std::string& newName);

  art::IArtData* ArtData() const { return artData_.get(); }
  bool IsLoading() const { return isLoading_; }
  bool IsLoaded() const { return isLoaded_; }
  bool IsUpdateData() const { return isUpdateData_; }

 protected:
  // Run when a camera is about to draw the hub (each frame the main camera has it in view).
  virtual void RenderCheck();
  virtual engine::Task<void> SendArtData(art::IArtData* artData);
  engine::Task<void> DisplayArt();
  // Awaits the record's type and makes its kind if it has a maker and is missing;
  // false when the record was replaced meanwhile.
  engine::Task<bool> MakeKindFor(art::IArtData* artData);
  // Arts() as handles, for a hand-over that spans frames.
  std::vector<engine::Ref<NFTArt>> KindRefs() const;
  engine::Task<std::shared_ptr<engine::BufferDownloadHandler>> FetchArt();
  void OnLateUpdate() override;
  void OnDestroy() override;

  struct Maker {
    ArtExtensionType type;
    KindMaker make;
    engine::Ref<NFTArt> made;
  };

  engine::Ref<ArtCanvas> artCanvas_;
  // The up-front kinds; the made ones are held by their makers.
  std::vector<engine::Ref<NFTArt>> arts_;
  std::vector<Maker> makers_;
  KindSetup kindSetup_;
  std::unique_ptr<art::IArtData> artData_;
  std::shared_ptr<engine::Texture2D> textureCopy_;
  ArtServices services_;
  bool isLoading_ = false;
  bool isLoaded_ = false;
  bool isUpdateData_ = false;
};

// The hub of NFT art, option images and option videos.
class NFTArtHub : public ArtHub {
 public:
  bool IsNFT() const { return isNFT_; }
  void SetIsNFT(bool on) { isNFT_ = on; }
  void SetButton(engine::SceneObject* button) { button_ = button; }
  void Setup() override;
  void SetArtData(std::unique_ptr<art::IArtData> artData, std::shared_ptr<engine::Texture2D> textureCopy) override;
  // The frame's tap: this frame becomes the selected NFT object.
  void OnClicked();

 private:
  engine::Ref<engine::SceneObject> button_;
  bool isNFT_ = true;
};

// The world object whose NFT was last selected; started by the media copier's set-up
// and ended when the copier goes (IsActive is false in between, and taps are ignored).
class NFTManager : public Service<NFTManager> {
 public:
  void Dispose() {
    current_.SetValue({});
    active_ = false;
  }
  // The start by the media copier.
  void Start() {
    current_.SetValue({});
    active_ = true;
  }
  bool IsActive() const { return active_; }
  void SetCurrentNFTObject(engine::SceneObject* object) { current_.SetValue(engine::Ref<engine::SceneObject>(object)); }
  engine::ReadOnlyReactiveProperty<engine::Ref<engine::SceneObject>> CurrentNFTObjectObservable() const {
    return current_.AsReadOnly();
  }

 private:
  engine::ReactiveProperty<engine::Ref<engine::SceneObject>> current_;
  bool active_ = false;
};

}  // namespace hv

HV_DECLARE_TYPE_NAME(hv::NFTManager, "Halvern.OvraCore.NFTManager", "NFTManager")
