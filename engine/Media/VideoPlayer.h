#pragma once
// VideoPlayer: video playback as a timing model: address, preparation with its
// completed and error events (and an awaitable form), play, pause, stop, time,
// length, looping, and per-track audio volume and mute. An address listed in the
// frame loop's VideoSources is a timing model only (tests); with decoding turned on
// (VideoSources::SetDecoding, the app does) any other address is opened with
// VideoDecoder on the worker pool, its pictures go into the target texture once per
// frame and its sound streams through an AudioSource on the player's object (a ring of
// two seconds refilled each frame from VideoSound, so a long track costs no more).
//
//   auto* video = obj->AddComponent<engine::VideoPlayer>();
//   video->SetUrl("https://cdn.example/intro.mp4");
//   co_await video->PrepareAsync(DestroyToken());   // throws VideoException on error
//   video->SetLooping(true);
//   video->Play();
//
// Preparation ends in the frame loop's next Update pass, never inside Prepare().
// PrepareAsync ends with the completion, with VideoException on an error, or with
// OperationCanceledException when its token is cancelled or the player destroyed.
// Time advances in Update with the scaled frame time. Main thread only.

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Core/Exception.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Reactive/Callbacks.h"
#include "engine/Scene/Component.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

HV_ENGINE_EXCEPTION(VideoException, Exception)

struct VideoInfo {
  double length = 0;  // seconds
  double frameRate = 30;
  int width = 0;
  int height = 0;
  int audioTrackCount = 1;
};

// What each video address holds, one table per frame loop. Addresses not listed
// fail to prepare.
class VideoSources {
 public:
  explicit VideoSources(FrameLoop&) {}
  static VideoSources& Current() { return FrameLoop::Current().Service<VideoSources>(); }
  void Add(std::string url, VideoInfo info) { entries_[std::move(url)] = Entry{info, {}}; }
  // Preparing this address fails with the message.
  void AddFailure(std::string url, std::string message) { entries_[std::move(url)] = Entry{{}, std::move(message)}; }
  // The info, or the error message in `error`.
  bool Resolve(const std::string& url, VideoInfo& info, std::string& error) const;
  bool Lists(const std::string& url) const { return entries_.contains(url); }
  // Unlisted addresses are decoded (on) or fail to prepare (off, the default).
  void SetDecoding(bool on, bool allowFiles = false) {
    decoding_ = on;
    allowFiles_ = allowFiles;
  }
  bool decoding() const { return decoding_; }
  bool allowFiles() const { return allowFiles_; }

 private:
  struct Entry {
    VideoInfo info;
    std::string error;
  };
  std::map<std::string, Entry> entries_;
  bool decoding_ = false;
  bool allowFiles_ = false;
};

class AudioClip;
class AudioSource;
class Texture2D;
class VideoDecoder;
class VideoSound;

class VideoPlayer : public Behaviour {
 public:
  VideoPlayer() = default;
  VideoPlayer(const VideoPlayer& other);
  ~VideoPlayer() override;
  HV_CLONEABLE(VideoPlayer)

  /* SOURCE */
  const std::string& url() const { return url_; }
  // A new address drops the current preparation.
  void SetUrl(std::string url);

  /* PREPARATION */
  void Prepare();
  bool isPrepared() const { return prepared_; }
  bool isPreparing() const { return preparing_; }
  Task<void> PrepareAsync(CancellationToken ct = {});

  /* EVENTS: handlers run in subscription order; disposing the handle removes one */
  using PlayerEvent = std::function<void(VideoPlayer&)>;
  using ErrorEvent = std::function<void(VideoPlayer&, const std::string& message)>;
  Disposable AddPrepareCompleted(PlayerEvent fn) { return completed_.AddListener(std::move(fn)); }
  Disposable AddErrorReceived(ErrorEvent fn) { return errors_.AddListener(std::move(fn)); }
  Disposable AddLoopPointReached(PlayerEvent fn) { return loopPoints_.AddListener(std::move(fn)); }

  /* PLAYBACK */
  // Prepares first when needed, then plays.
  void Play();
  void Pause();
  // Back to the start; the preparation is released.
  void Stop();
  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  bool isLooping() const { return looping_; }
  void SetLooping(bool on) { looping_ = on; }
  float playbackSpeed() const { return speed_; }
  void SetPlaybackSpeed(float s) { speed_ = s; }
  double time() const { return time_; }
  // Clamped to 0..length.
  void SetTime(double seconds);
  double length() const { return prepared_ ? info_.length : 0; }
  int64_t frame() const;
  int64_t frameCount() const;
  int width() const { return prepared_ ? info_.width : 0; }
  int height() const { return prepared_ ? info_.height : 0; }

  /* PICTURES (decoded videos) */
  // The texture each decoded picture is written into (resized to the video).
  const std::shared_ptr<Texture2D>& targetTexture() const { return target_; }
  void SetTargetTexture(std::shared_ptr<Texture2D> texture) { target_ = std::move(texture); }
  bool isDecoding() const { return decoder_ != nullptr; }
  // Pictures written into the target, and those passed over because they came late.
  uint64_t framesShown() const { return framesShown_; }
  uint64_t framesDropped() const;

  /* AUDIO TRACKS */
  int audioTrackCount() const { return prepared_ ? info_.audioTrackCount : 0; }
  float GetDirectAudioVolume(int track) const;
  void SetDirectAudioVolume(int track, float volume);
  bool GetDirectAudioMute(int track) const;
  void SetDirectAudioMute(int track, bool mute);

 protected:
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  struct Waiter {
    std::shared_ptr<TaskCompletionSource<void>> source;
    CancellationRegistration registration;
    uint64_t id;
  };
  void FinishPrepare(uint64_t generation);
  void Release();
  void EndWaiters(const std::string* error, bool canceled);
  void RaiseLoopPoint();
  Task<void> OpenDecoder(uint64_t generation);
  void ShowPicture();
  void SyncSound();

  std::string url_;
  VideoInfo info_;
  bool prepared_ = false;
  bool preparing_ = false;
  bool playWhenPrepared_ = false;
  uint64_t generation_ = 0;
  bool playing_ = false;
  bool paused_ = false;
  bool looping_ = false;
  float speed_ = 1.f;
  double time_ = 0;
  std::map<int, float> volumes_;
  std::map<int, bool> mutes_;
  // Destroyed with the player, which ends a call of them in progress.
  Callbacks<VideoPlayer&> completed_;
  Callbacks<VideoPlayer&, const std::string&> errors_;
  Callbacks<VideoPlayer&> loopPoints_;
  std::vector<std::unique_ptr<Waiter>> waiters_;
  std::shared_ptr<Texture2D> target_;
  std::shared_ptr<VideoDecoder> decoder_;
  // The sound: its stream and the ring clip the source plays, refilled each frame.
  static constexpr double kSoundRingSeconds = 2.0;
  std::shared_ptr<VideoSound> stream_;
  std::shared_ptr<AudioClip> sound_;
  Ref<AudioSource> soundSource_;
  bool streamStarted_ = false;
  double soundStart_ = 0;     // the track's time at the ring's first frame
  int64_t ringRead_ = 0;      // frames played since then
  int64_t ringWritten_ = 0;   // frames of the stream written into the ring since then
  int64_t ringPosition_ = 0;  // the source's frame in the ring at the last look
  std::vector<float> soundScratch_;
  double decoderTime_ = -1;  // where the decoder was last sent
  uint64_t framesShown_ = 0;
  uint64_t nextWaiter_ = 1;
};

}  // namespace engine
