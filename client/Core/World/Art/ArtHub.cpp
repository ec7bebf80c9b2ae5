/*
 * Takes a frame from a record to a visible picture: once in view, the hub fetches the record's
 * media, makes the kind for its type if there is a maker for it, and sends the record to its live
 * kinds, where the one of matching type turns its graphics on. The hub owns the record and the
 * kinds hold bare pointers, so they must be sent null before it is destroyed. The record can be
 * swapped during a wait, so code that resumes compares artData_ with the pointer it started from.
 * isLoading_ and isLoaded_ keep later frames from starting a second run.
 */
#include "Core/World/Art/ArtHub.h"

#include "Core/World/Media/NFTService.h"

#include "Base/ServiceLocator.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Physics/Collider.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/SceneObject.h"

#include <algorithm>

namespace hv {

/* CANVAS */

void ArtCanvas::SetParts(engine::RectTransform* canvas, engine::SceneObject* imageParent,
                         engine::BoxCollider* collider) {
  nftCanvas_ = canvas;
  nftImageParent_ = imageParent;
  nftCollider_ = collider;
  ResizeNFTCanvas(0, 0, 0);
}

void ArtCanvas::ResizeNFTCanvas(float x, float y, float) {
  // x and y are half extents: 1.5 and 1 make a canvas of 3 by 2 units, and the rectangle is that
  // times PixelsPerUnit.
  size_ = {2 * x, 2 * y};
  if (auto* rect = nftCanvas_.Get()) rect->SetSizeDelta(size_ * PixelsPerUnit);
  if (auto* collider = nftCollider_.Get()) collider->SetSize({size_.x, size_.y, 0});
}

/* FRAME KINDS */

void NFTArt::Configure(ArtExtensionType type, engine::SceneObject* graphics) {
  artDataType_ = type;
  nftArtGraphics_ = graphics;
}

void NFTArt::ReceiveArtData(art::IArtData* artData) { Receive(artData).Forget(); }

engine::Task<void> NFTArt::Receive(art::IArtData* artData) {
  // Stored before the wait, so the hub can recognise this kind as a holder of the record and clear
  // it.
  artData_ = artData;
  if (!artData) {
    OnError();
    co_return;
  }
  // The record may go while its type is awaited: its disposal ends the wait.
  auto typing = artData->GetArtExtensionType();
  const ArtExtensionType type = co_await typing;
  // A kind of another type switches itself off here, which is how the picture of an earlier record
  // gives way.
  if (auto* graphics = nftArtGraphics_.Get()) graphics->SetActive(type == artDataType_);
  if (type != artDataType_) co_return;
  engine::Debug::LogDebug("media frame {}: shows {} ({})", name(), artData->URI(),
                          IsSuccessGetData() ? "with its data" : "without data");
  if (IsSuccessGetData()) {
    SetDataToDisplay();
  } else {
    OnError();
  }
}

bool NFTArt::IsSuccessGetData() const {
  if (!artData_) return false;
  if (artData_->DownloadHandler()) return true;
  // An option video is never downloaded by FetchArt, so its address alone counts as data.
  if (artDataType_ == ArtExtensionType::MP4 && !artData_->URI().empty()) return true;
  const auto* screen = dynamic_cast<const art::ImageScreenData*>(artData_);
  return screen && screen->TextureCopy();
}

void NFTArt::OnError() { SetColorToDisplay(engine::Color(0, 0, 0, 1)); }

void NFTArt::SetAspectRatio(float ratio, engine::RectTransform* image) {
  // Written as a negation so that NaN is refused along with zero and negative ratios.
  if (!(ratio > 0.f)) return;
  aspectRatio_ = ratio;
  if (!image) return;
  auto* parent = dynamic_cast<engine::RectTransform*>(image->parent());
  if (!parent) return;
  // Fits inside the canvas, as wide or as tall as it is.
  const engine::Vector2 room = parent->size();
  engine::Vector2 size = room;
  // In a room of 4 by 2, a ratio of 1 is narrower than the room's 2, giving 2 by 2; a ratio of 4
  // keeps the width, giving 4 by 1.
  if (room.y > 0 && room.x / room.y > ratio) {
    size.x = room.y * ratio;
  } else if (ratio > 0) {
    size.y = room.x / ratio;
  }
  // With both anchors at the centre the size delta is the full size, not a difference from the
  // parent's.
  image->SetAnchorMin({0.5f, 0.5f});
  image->SetAnchorMax({0.5f, 0.5f});
  image->SetSizeDelta(size);
}

void NFTArt::OnDisable() { ReleaseDisplay(); }
void NFTArt::OnDestroy() { ReleaseDisplay(); }

/* HUB */

void ArtHub::Constructor(const std::vector<NFTArt*>& arts) {
  arts_.clear();
  for (NFTArt* art : arts) arts_.emplace_back(art);
}

void ArtHub::SetKindMaker(ArtExtensionType type, KindMaker make) {
  makers_.push_back(Maker{type, std::move(make), {}});
}

void ArtHub::SetKindSetup(KindSetup setup) {
  kindSetup_ = std::move(setup);
  if (!kindSetup_) return;
  // Kinds that exist get the setup now and later ones get it in MakeKindFor, so the order of these
  // calls does not matter. SetServices works the same way.
  for (NFTArt* kind : Arts()) kindSetup_(*kind);
}

void ArtHub::SetServices(const ArtServices& services) {
  services_ = services;
  for (NFTArt* kind : Arts()) kind->SetServices(services);
}

std::vector<engine::Ref<NFTArt>> ArtHub::KindRefs() const {
  std::vector<engine::Ref<NFTArt>> out;
  for (const Maker& maker : makers_) {
    if (maker.made.Get()) out.push_back(maker.made);
  }
  out.insert(out.end(), arts_.begin(), arts_.end());
  return out;
}

std::vector<NFTArt*> ArtHub::Arts() const {
  std::vector<NFTArt*> out;
  for (const auto& art : KindRefs()) {
    if (NFTArt* kind = art.Get()) out.push_back(kind);
  }
  return out;
}

void ArtHub::SetArtData(std::unique_ptr<art::IArtData> artData, std::shared_ptr<engine::Texture2D> textureCopy) {
  if (artData_) {
    // The kinds hold the record without owning it: they forget it first.
    for (NFTArt* kind : Arts()) {
      if (kind->ArtData() == artData_.get()) kind->ReceiveArtData(nullptr);
    }
    artData_->Dispose();
  }
  // isLoaded_ is not reset here, so a record that follows a finished display needs the flags
  // cleared, as InitArt does.
  artData_ = std::move(artData);
  textureCopy_ = std::move(textureCopy);
}

void ArtHub::InitArt() {
  // Where IsScreen is false the record is dropped, so InitArt has to come before the SetArtData
  // that brings the new one.
  if (!IsScreen()) SetArtData(nullptr, nullptr);
  isLoading_ = false;
  isLoaded_ = false;
  isUpdateData_ = true;
}

void ArtHub::ReNameNFTImageParent(const std::string& newName) {
  if (auto* canvas = artCanvas_.Get()) {
    if (auto* parent = canvas->NFTImageParent()) parent->SetName(newName);
  }
}

void ArtHub::OnLateUpdate() {
  if (isLoaded_ || isLoading_) return;
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  // In front of the main camera and inside its view (with a margin for the frame's size).
  const engine::Vector3 at = camera->WorldToViewportPoint(transform().position());
  // Viewport positions run from 0 to 1, so a centre at -0.2 or 1.2 still counts as in view and one
  // at -0.3 does not.
  const float margin = 0.25f;
  if (at.z <= 0 || at.z > camera->farClipPlane() || at.x < -margin || at.x > 1 + margin || at.y < -margin ||
      at.y > 1 + margin) {
    return;
  }
  RenderCheck();
}

void ArtHub::RenderCheck() {
  if (isLoaded_ || isLoading_) return;
  DisplayArt().Forget();
}

engine::Task<void> ArtHub::DisplayArt() {
  isLoading_ = true;
  // Waiting for a record counts as loading, which keeps OnLateUpdate from starting another run
  // meanwhile.
  auto held = engine::WaitUntil([this] { return artData_ != nullptr; }, DestroyToken());
  co_await held;
  isLoading_ = false;
  // Set before the fetch, so it means begun rather than succeeded; a fetch that throws is not
  // started again on every frame.
  isLoaded_ = true;
  art::IArtData* record = artData_.get();
  auto* screen = dynamic_cast<art::ImageScreenData*>(record);
  if (screen && textureCopy_) {
    screen->SetTextureCopy(textureCopy_);
  } else {
    auto fetch = FetchArt();
    auto handler = co_await fetch;
    // A record replaced meanwhile is not the one fetched for.
    if (artData_.get() != record) co_return;
    // This also passes the bytes to the record, which can settle the type that MakeKindFor awaits
    // next.
    if (artData_) artData_->SetDownloadHandler(std::move(handler));
  }
  auto making = MakeKindFor(artData_.get());
  if (!co_await making) co_return;
  auto sending = SendArtData(artData_.get());
  co_await sending;
}

engine::Task<bool> ArtHub::MakeKindFor(art::IArtData* artData) {
  if (!artData) co_return true;
  // The record may go while its type is awaited: its disposal ends the wait.
  auto typing = artData->GetArtExtensionType();
  const ArtExtensionType type = co_await typing;
  if (artData_.get() != artData) co_return false;
  auto maker = std::find_if(makers_.begin(), makers_.end(), [type](const Maker& m) { return m.type == type; });
  ArtCanvas* canvas = artCanvas_.Get();
  // True means go on and send, not that a kind was made: panels built up front have no maker, and
  // a kind made earlier is reused.
  if (maker == makers_.end() || maker->made.Get() || !canvas || !canvas->NFTImageParent()) co_return true;
  NFTArt* kind = maker->make(canvas->NFTImageParent());
  if (!kind) co_return true;
  maker->made = kind;
  kind->SetServices(services_);
  if (kindSetup_) kindSetup_(*kind);
  co_return true;
}

// Option media and screens are fetched whole by their address. An NFT is typed by its header
// first, and the whole file follows only for a usable type. A null result is no failure: the
// record is still sent on.
engine::Task<std::shared_ptr<engine::BufferDownloadHandler>> ArtHub::FetchArt() {
  art::IArtData* record = artData_.get();
  if (!record) co_return nullptr;
  auto* nft = services_.nft;
  auto* image = dynamic_cast<art::ImageNFTData*>(record);
  if (image && image->IsNotNft()) {
    image->SetTypeFromAddress();
    // A video plays from its address.
    if (image->KnownType() == ArtExtensionType::MP4) co_return nullptr;
  }
  if (!image || image->IsNotNft()) {
    if (record->URI().empty()) co_return nullptr;
    auto whole = nft->DownloadNFTHandlerData(record->URI());
    co_return co_await whole;
  }
  auto head = nft->DownloadHeaderData(record->URI(), 100);
  auto header = co_await head;
  if (artData_.get() != record) co_return nullptr;
  if (!header) throw engine::OperationCanceledException();  // not delivered: the frame keeps its look
  record->SetHeaderData(header);
  auto typing = record->GetArtExtensionType();
  // SetHeaderData has just settled the type. NONE, which includes an NFT that is a video, skips
  // the large download, and the kinds then hide their graphics.
  if (co_await typing == ArtExtensionType::NONE) co_return nullptr;
  auto whole = nft->DownloadNFTHandlerData(record->URI());
  co_return co_await whole;
}

engine::Task<void> ArtHub::SendArtData(art::IArtData* artData) {
  // The record goes to the non-matching kinds too, since they hide themselves on receiving it.
  for (NFTArt* kind : Arts()) kind->ReceiveArtData(artData);
  co_return;
}

void ArtHub::OnDestroy() {
  if (!artData_) return;
  // The kinds let go first, then disposal ends the waits on the record, and only then is it freed.
  for (NFTArt* kind : Arts()) kind->ReceiveArtData(nullptr);
  artData_->Dispose();
  artData_.reset();
}

/* NFT ART */

void NFTArtHub::Setup() {
  if (auto* button = button_.Get(); button && !isNFT_) button->SetActive(false);
}

void NFTArtHub::SetArtData(std::unique_ptr<art::IArtData> artData, std::shared_ptr<engine::Texture2D> textureCopy) {
  ArtHub::SetArtData(std::move(artData), std::move(textureCopy));
  // While isUpdateData_ is set, as InitArt leaves it, a new record does not resize the canvas.
  if (isUpdateData_ || !artData_) return;
  if (auto* image = dynamic_cast<art::ImageNFTData*>(artData_.get())) {
    const engine::Vector3 s = image->TargetScale();
    if (auto* canvas = artCanvas_.Get()) canvas->ResizeNFTCanvas(s.x, s.y, s.z);
  }
}

void NFTArtHub::OnClicked() {
  if (auto* manager = services_.nftManager; manager && manager->IsActive()) manager->SetCurrentNFTObject(&object());
}

}  // namespace hv
