#pragma once
// ScreenProjector: one video player and one picture shared by every screen of an area
// that shows the same video address, kept in step with the world's screen master: the
// master says the state ("play", "pause", "stop"), from which position (seek_time) and
// since when (play_time, Unix seconds), and every client computes the same position
// from those and the server's clock. ScreenProjectorManager makes projectors on demand,
// one per address and one creation at a time (a turn queue whose stuck turn is let go
// after 30 s), and hands out the live ones.
//
//   auto getting = projectors->GetOrCreateScreenProjector(record);   // the app's ScreenProjectorManager
//   hv::ScreenProjector* projector = co_await getting;       // null: could not be prepared
//   projector->ReferenceCountProperty().SetValue(projector->ReferenceCountProperty().Value() + 1);
//
// A projector destroys itself when its count falls back to 0 after having risen.
// Main thread only.

#include "Core/World/Art/ArtData.h"
#include "Core/Services/Download/IUnixtimeService.h"
#include "Core/Services/ScreenProjector/IScreenProjectorManager.h"

#include "engine/Async/Task.h"
#include "engine/Media/VideoPlayer.h"
#include "engine/Reactive/ReactiveProperty.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace hv {

using ScreenOption = ScreenMasterData::Data::ScreenInfo::ScreenOptionMasterData;

class ScreenProjector : public engine::Behaviour {
 public:
  static constexpr int PrepareAttempts = 10;
  static constexpr double PrepareTimeoutSeconds = 10.0;

  // Prepares the player for the record's video and leaves it paused at the
  // synchronised position; false (and the projector destroyed) when it cannot.
  engine::Task<bool> InitAsync(art::ImageScreenData& record);
  // Applies a command once (a repeated play state does nothing); Volume and Loop every time.
  void ControlVideo(VideoCommand command, ScreenOption option);

  engine::VideoPlayer* VideoPlayer() const { return videoPlayer_.Get(); }
  const std::shared_ptr<engine::Texture2D>& RenderTexture() const { return renderTexture_; }
  engine::ReactiveProperty<int>& ReferenceCountProperty() { return referenceCount_; }
  VideoCommand CurrentState() const { return currentState_; }
  const std::string& Uri() const { return uri_; }

  // Moves the player to where the option says the video is now; a play_time already
  // applied is skipped unless forced. A play_time of 0 is stamped with now.
  void SyncVideoTime(ScreenOption& option, bool forceUpdate);
  // seek_time + (now − play_time), folded into the length when looping.
  static double SeekTime(const ScreenOption& option, double nowSeconds, double length);
  // The server's clock in seconds (to the millisecond), the device's without one.
  double CurrentUnixTime() const;
  // The server clock its manager was handed; none: the device's clock.
  void SetServerClock(IUnixtimeService* clock) { clock_ = clock; }

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  engine::Task<bool> Prepare(engine::CancellationToken cancellation);
  engine::Task<void> PlayPausedPicture();

  IUnixtimeService* clock_ = nullptr;
  engine::Ref<engine::VideoPlayer> videoPlayer_;
  std::shared_ptr<engine::Texture2D> renderTexture_;
  VideoCommand currentState_ = VideoCommand::None;
  int32_t lastUpdateTime_ = 0;
  ScreenOption currentScreenOptionData_;
  engine::ReactiveProperty<int> referenceCount_{0};
  std::string uri_;
};

class ScreenProjectorManager final : public Service<ScreenProjectorManager>, public IScreenProjectorManager {
 public:
  static constexpr double TurnTimeoutSeconds = 30.0;
  // The server clock when there is one (it is made at start-up, before any area); the
  // projectors run on the device's clock without it.
  using Dependencies = engine::Deps<OptionalAppService<IUnixtimeService>>;
  explicit ScreenProjectorManager(IUnixtimeService* clock) : clock_(clock) {}
  ~ScreenProjectorManager() override { lifetime_.Cancel(); }

  // IScreenProjectorManager: a fresh dictionary (each area starts with no projectors).
  void Init() override;

  engine::Task<ScreenProjector*> GetOrCreateScreenProjector(const art::ImageScreenData& record) {
    return GetOrCreateScreenProjector(record.Info(), record.URI());
  }
  engine::Task<ScreenProjector*> GetOrCreateScreenProjector(art::ImageScreenData::ScreenInfo info, std::string uri);
  // The live projector of an address without its query; null when none.
  ScreenProjector* GetScreenProjector(const std::string& originUri) const;
  size_t ProjectorCount() const;

  /* TURN QUEUE */
  static std::string GetNewWaitId();
  // Resolves once this id is first in the queue; the turn is let go after 30 s.
  engine::Task<void> Wait(std::string waitId);
  void ReleaseWait(const std::string& waitId);
  const std::vector<std::string>& WaitingList() const { return waitingList_; }

 private:
  engine::Task<void> SubscribeAutoRelease(std::string waitId);

  std::map<std::string, engine::Ref<ScreenProjector>> screenProjectorDictionary_;
  std::vector<std::string> waitingList_;
  // Ends the queue's waits with the manager.
  IUnixtimeService* clock_;
  engine::CancellationTokenSource lifetime_;
};

}  // namespace hv

HV_DECLARE_TYPE_NAME(hv::ScreenProjectorManager, "Halvern.OvraCore.ScreenProjectorManager", "ScreenProjectorManager")
