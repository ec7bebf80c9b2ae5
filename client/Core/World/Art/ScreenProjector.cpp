/*
 * Plays a screen's video into a texture at a position worked out from unix time, so projectors
 * with the same option and clock agree on the picture. InitAsync prepares the player, seeks and
 * shows a still; ControlVideo then applies commands. The manager shares one projector per origin
 * address and creates them one at a time. The front of waitingList_ holds the turn until
 * ReleaseWait or the timeout removes it.
 */
#include "Core/World/Art/ScreenProjector.h"

#include "Core/Records/Extensions/ApplicationBackgroundObserver.h"
#include "Core/Records/Extensions/VideoPlayerExtensions.h"
#include "Core/Services/Download/IUnixtimeService.h"

#include "Base/ServiceLocator.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Render/Texture2D.h"
#include "engine/Scene/SceneObject.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

namespace hv {

/* PROJECTOR */

void ScreenProjector::OnCreate() {
  videoPlayer_ = GetComponent<engine::VideoPlayer>();
  if (!videoPlayer_.Get()) videoPlayer_ = object().AddComponent<engine::VideoPlayer>();
}

void ScreenProjector::OnDestroy() {
  // The player stops before the texture it draws into is destroyed.
  if (auto* player = videoPlayer_.Get()) player->Stop();
  if (renderTexture_) renderTexture_->Destroy();
  renderTexture_.reset();
}

double ScreenProjector::CurrentUnixTime() const {
  // The server's clock, when set, keeps the position independent of the device's own; 1500 ms
  // becomes 1.5 s.
  if (clock_) return static_cast<double>(clock_->UnixtimeMsecOnServer()) / 1000.0;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()) / 1000.0;
}

double ScreenProjector::SeekTime(const ScreenOption& option, double nowSeconds, double length) {
  // Adds the time elapsed since play_time to the starting offset. With seek_time 10, play_time
  // 1000, now 1075 and a looping video of 30 s, 85 folds to 85 - 2 × 30 = 25. Without looping it
  // stays 85, beyond the end.
  double seek = static_cast<double>(option.seek_time) + (nowSeconds - static_cast<double>(option.play_time));
  // A video of no length (not known yet) is not folded: there is nothing to fold into.
  if (option.loop && length > 0 && length < seek) {
    seek -= std::floor(seek / length) * length;
    // Guards against rounding in the division, which could leave the result slightly outside the
    // video.
    seek = std::clamp(seek, 0.0, length);
  }
  return seek;
}

void ScreenProjector::SyncVideoTime(ScreenOption& option, bool forceUpdate) {
  const double now = CurrentUnixTime();
  // A play_time of 0 means the video starts now. Whole seconds are stored, so at 1000.7 it becomes
  // 1000 and the position begins 0.7 s past seek_time.
  if (option.play_time == 0) {
    lastUpdateTime_ = 0;
    option.play_time = static_cast<int32_t>(std::floor(now));
  } else if (option.play_time != lastUpdateTime_ || forceUpdate) {
    lastUpdateTime_ = option.play_time;
  } else {
    // This play_time has already been applied; seeking again would make the picture jump.
    return;
  }
  engine::VideoPlayer* player = videoPlayer_.Get();
  if (!player) return;
  player->SetTime(SeekTime(option, now, player->length()));
  engine::Debug::Log("screen projector {}: at {:.3f} s of {:.3f} s (unix time {:.3f})", uri_, player->time(),
                     player->length(), now);
}

engine::Task<bool> ScreenProjector::Prepare(engine::CancellationToken cancellation) {
  // Only a timeout leads to another attempt. Any other failure is logged and ends the loop with
  // the player's own state.
  for (int attempt = 0; attempt < PrepareAttempts; ++attempt) {
    cancellation.ThrowIfCancellationRequested();
    engine::VideoPlayer* player = videoPlayer_.Get();
    if (!player) co_return false;
    // A new source for each attempt, because a cancelled one stays cancelled.
    engine::CancellationTokenSource timeout;
    timeout.CancelAfter(PrepareTimeoutSeconds);
    bool timedOut = false;
    try {
      auto preparing = VideoPlayerExtensions::PrepareAsync(*player, timeout.Token());
      co_await preparing;
    } catch (const engine::OperationCanceledException&) {
      // The timeout and the caller's cancellation can both surface as this exception; the caller's
      // token tells them apart.
      cancellation.ThrowIfCancellationRequested();
      timedOut = true;
    } catch (const engine::Exception& e) {
      engine::Debug::LogWarning("screen projector {}: {}", uri_, e.what());
    }
    // Checked before the player is used again, as it may have gone together with the projector.
    cancellation.ThrowIfCancellationRequested();
    if (!timedOut) co_return player->isPrepared();
  }
  // The player may have become ready just after the last timeout, so it is asked once more.
  engine::VideoPlayer* player = videoPlayer_.Get();
  co_return player && player->isPrepared();
}

engine::Task<bool> ScreenProjector::InitAsync(art::ImageScreenData& record) {
  currentScreenOptionData_ = record.Info().option;
  engine::VideoPlayer* player = videoPlayer_.Get();
  if (!renderTexture_) renderTexture_ = engine::Texture2D::Create(16, 9);
  player->SetTargetTexture(renderTexture_);
  player->SetUrl(record.URI());
  player->SetLooping(currentScreenOptionData_.loop);
  uri_ = record.URI();
  auto preparing = Prepare(DestroyToken());
  const bool prepared = co_await preparing;
  if (!prepared) {
    // A projector that cannot prepare removes itself, so callers must not use it after a false
    // result.
    engine::Destroy(&object());
    co_return false;
  }
  // Comes after preparing because folding a looping position needs the video's length.
  SyncVideoTime(currentScreenOptionData_, false);
  auto paused = PlayPausedPicture();
  co_await paused;
  // The first value delivered is skipped, so a projector that nobody has taken yet survives.
  // Later, a count of zero or less destroys it.
  referenceCount_.Skip(1).Subscribe([this](int count) {
    if (count <= 0) engine::Destroy(&object());
  }).AddTo(this);
  if (auto* background = ApplicationBackgroundObserver::Instance()) {
    background->IsBackgroundObservable().Skip(1).Subscribe([this](bool isBackground) {
      // Forced, because play_time is unchanged after a stay in the background and the call would
      // otherwise return early.
      if (!isBackground) SyncVideoTime(currentScreenOptionData_, true);
    }).AddTo(this);
  }
  co_return true;
}

engine::Task<void> ScreenProjector::PlayPausedPicture() {
  // Played for a moment so that the picture of the position shows, then held.
  if (auto* player = videoPlayer_.Get()) player->Play();
  auto moment = engine::DelaySeconds(0.1, DestroyToken());
  co_await moment;
  // Fetched again, since the player may have gone during the delay.
  if (auto* player = videoPlayer_.Get()) player->Pause();
}

void ScreenProjector::ControlVideo(VideoCommand command, ScreenOption option) {
  // Drops a repeated command. Volume and Loop do not change currentState_, so a second one with a
  // new value still gets through.
  if (command == currentState_) return;
  currentScreenOptionData_ = std::move(option);
  engine::VideoPlayer* player = videoPlayer_.Get();
  if (!player) return;
  switch (command) {
    case VideoCommand::Play:
      // The position moves only if play_time differs from the last one applied; otherwise playback
      // continues from where it was held.
      SyncVideoTime(currentScreenOptionData_, false);
      player->Play();
      currentState_ = VideoCommand::Play;
      break;
    case VideoCommand::Pause:
      player->Pause();
      currentState_ = VideoCommand::Pause;
      break;
    case VideoCommand::Stop:
      player->Stop();
      PlayPausedPicture().Forget();
      currentState_ = VideoCommand::Stop;
      break;
    case VideoCommand::Volume:
      // Track 0 gets the volume even while the player reports no tracks.
      for (int track = 0; track < std::max(player->audioTrackCount(), 1); ++track) {
        player->SetDirectAudioVolume(track, currentScreenOptionData_.volume);
      }
      break;
    case VideoCommand::Loop:
      player->SetLooping(currentScreenOptionData_.loop);
      break;
    default:
      break;
  }
}

/* MANAGER */

void ScreenProjectorManager::Init() { screenProjectorDictionary_.clear(); }

ScreenProjector* ScreenProjectorManager::GetScreenProjector(const std::string& originUri) const {
  // Null both for an unknown address and for a projector that has destroyed itself, whose entry
  // stays in the dictionary.
  auto it = screenProjectorDictionary_.find(originUri);
  return it == screenProjectorDictionary_.end() ? nullptr : it->second.Get();
}

size_t ScreenProjectorManager::ProjectorCount() const {
  return static_cast<size_t>(std::count_if(screenProjectorDictionary_.begin(), screenProjectorDictionary_.end(),
                                           [](const auto& entry) { return entry.second.Get() != nullptr; }));
}

std::string ScreenProjectorManager::GetNewWaitId() {
  std::random_device device;
  // Two draws fill one 64-bit word, and two words padded to 16 hex digits give an id of 32
  // characters.
  const auto word = [&device] { return (uint64_t{device()} << 32) | device(); };
  return fmt::format("{:016x}{:016x}", word(), word());
}

engine::Task<void> ScreenProjectorManager::Wait(std::string waitId) {
  waitingList_.push_back(waitId);
  // Resumes once this id reaches the front, so turns are granted in the order of the calls.
  auto turn = engine::WaitUntil([this, waitId] { return !waitingList_.empty() && waitingList_.front() == waitId; },
                                lifetime_.Token());
  co_await turn;
  // The time limit runs from the start of the turn, not from joining the queue, and is not
  // awaited.
  SubscribeAutoRelease(waitId).Forget();
}

engine::Task<void> ScreenProjectorManager::SubscribeAutoRelease(std::string waitId) {
  auto hold = engine::DelaySeconds(TurnTimeoutSeconds, lifetime_.Token());
  co_await hold;
  // The turn may have been released long ago, and the turn of whoever is in front now must not be
  // cut short.
  if (!waitingList_.empty() && waitingList_.front() == waitId) waitingList_.erase(waitingList_.begin());
}

void ScreenProjectorManager::ReleaseWait(const std::string& waitId) {
  // Finding nothing is normal here, as the timeout may already have removed the id.
  auto it = std::find(waitingList_.begin(), waitingList_.end(), waitId);
  if (it != waitingList_.end()) waitingList_.erase(it);
}

engine::Task<ScreenProjector*> ScreenProjectorManager::GetOrCreateScreenProjector(art::ImageScreenData::ScreenInfo info,
                                                                                  std::string uri) {
  const std::string waitId = GetNewWaitId();
  // Derived before uri is moved into the record below.
  const std::string origin = OriginURIOf(uri);
  auto copy = std::make_shared<art::ImageScreenData>(std::move(info), std::move(uri));
  // The manager may go (the run ends) while a creation waits: nothing of it is touched then.
  const engine::CancellationToken alive = lifetime_.Token();
  auto turn = Wait(waitId);
  co_await turn;
  // Looked up only once the turn has come: of two requests for one address, the second waits and
  // gets the projector the first made.
  if (ScreenProjector* live = GetScreenProjector(origin)) {
    ReleaseWait(waitId);
    co_return live;
  }
  auto* object = engine::SceneObject::Create("ScreenProjector");
  auto* projector = object->AddComponent<ScreenProjector>();
  // Set before InitAsync, whose first seek already reads the clock.
  projector->SetServerClock(clock_);
  // InitAsync destroys the object when it fails, so the raw pointer must not be trusted after the
  // wait.
  engine::Ref<ScreenProjector> ref(projector);
  bool prepared = false;
  try {
    auto init = projector->InitAsync(*copy);
    prepared = co_await init;
  } catch (...) {
    // A creation that fails releases its turn, so the next one need not wait 30 s.
    if (!alive.IsCancellationRequested()) ReleaseWait(waitId);
    throw;
  }
  if (alive.IsCancellationRequested()) co_return nullptr;
  ReleaseWait(waitId);
  if (!prepared || !ref.Get()) co_return nullptr;
  // Stored only when ready, and replaces the entry of an earlier projector for this address that
  // has gone.
  screenProjectorDictionary_[origin] = ref;
  co_return ref.Get();
}

}  // namespace hv
