#include "engine/Media/VideoPlayer.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool VideoSources::Resolve(const std::string& url, VideoInfo& info, std::string& error) const {
  auto it = entries_.find(url);
  if (it == entries_.end()) {
    error = url.empty() ? "no video address set" : "cannot open video '" + url + "'";
    return false;
  }
  if (!it->second.error.empty()) {
    error = it->second.error;
    return false;
  }
  info = it->second.info;
  return true;
}

VideoPlayer::VideoPlayer(const VideoPlayer& other)
    : Behaviour(other),
      url_(other.url_),
      looping_(other.looping_),
      speed_(other.speed_),
      volumes_(other.volumes_),
      mutes_(other.mutes_) {}

VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::SetUrl(std::string url) {
  if (url == url_) return;
  url_ = std::move(url);
  Release();
}

void VideoPlayer::Release() {
  ++generation_;  // a preparation in flight is dropped
  prepared_ = false;
  preparing_ = false;
  playing_ = false;
  paused_ = false;
  time_ = 0;
}

void VideoPlayer::Prepare() {
  if (prepared_ || preparing_) return;
  preparing_ = true;
  const uint64_t generation = ++generation_;
  Ref<VideoPlayer> self(this);
  FrameLoop::Current().Schedule(Phase::Update, [self, generation] {
    if (self) self->FinishPrepare(generation);
    return true;
  });
}

void VideoPlayer::FinishPrepare(uint64_t generation) {
  if (generation != generation_ || !preparing_) return;
  preparing_ = false;
  Ref<VideoPlayer> self(this);
  std::string error;
  if (!VideoSources::Current().Resolve(url_, info_, error)) {
    playWhenPrepared_ = false;
    errors_.Invoke(*this, error);
    if (!self) return;
    EndWaiters(&error, false);
    return;
  }
  prepared_ = true;
  completed_.Invoke(*this);
  if (!self) return;
  if (playWhenPrepared_) {
    playWhenPrepared_ = false;
    playing_ = true;
    paused_ = false;
  }
  EndWaiters(nullptr, false);
}

void VideoPlayer::EndWaiters(const std::string* error, bool canceled) {
  auto waiters = std::move(waiters_);
  waiters_.clear();
  for (auto& w : waiters) {
    w->registration.Dispose();
    if (canceled) {
      w->source->TrySetCanceled();
    } else if (error) {
      w->source->TrySetException(std::make_exception_ptr(VideoException(*error)));
    } else {
      w->source->TrySetResult();
    }
  }
}

Task<void> VideoPlayer::PrepareAsync(CancellationToken ct) {
  auto source = std::make_shared<TaskCompletionSource<void>>();
  auto task = source->GetTask();
  if (ct.IsCancellationRequested()) {
    source->TrySetCanceled();
    return task;
  }
  if (prepared_) {
    source->TrySetResult();
    return task;
  }
  auto waiter = std::make_unique<Waiter>();
  waiter->source = source;
  waiter->id = nextWaiter_++;
  const uint64_t id = waiter->id;
  waiters_.push_back(std::move(waiter));
  // The registration lives inside the player, so `this` is valid whenever it runs.
  waiters_.back()->registration = ct.Register([this, id] {
    auto it = std::find_if(waiters_.begin(), waiters_.end(), [id](const auto& w) { return w->id == id; });
    if (it == waiters_.end()) return;
    auto src = (*it)->source;
    waiters_.erase(it);
    src->TrySetCanceled();
  });
  Prepare();
  return task;
}

void VideoPlayer::OnDestroy() { EndWaiters(nullptr, true); }

void VideoPlayer::Play() {
  if (!prepared_) {
    playWhenPrepared_ = true;
    Prepare();
    return;
  }
  playing_ = true;
  paused_ = false;
}

void VideoPlayer::Pause() {
  if (playing_) paused_ = true;
}

void VideoPlayer::Stop() {
  playWhenPrepared_ = false;
  Release();
}

void VideoPlayer::SetTime(double seconds) { time_ = std::clamp(seconds, 0.0, length()); }

int64_t VideoPlayer::frame() const { return static_cast<int64_t>(std::floor(time_ * info_.frameRate)); }
int64_t VideoPlayer::frameCount() const {
  return prepared_ ? static_cast<int64_t>(std::llround(info_.length * info_.frameRate)) : 0;
}

float VideoPlayer::GetDirectAudioVolume(int track) const {
  auto it = volumes_.find(track);
  return it == volumes_.end() ? 1.f : it->second;
}
void VideoPlayer::SetDirectAudioVolume(int track, float volume) { volumes_[track] = std::clamp(volume, 0.f, 1.f); }
bool VideoPlayer::GetDirectAudioMute(int track) const {
  auto it = mutes_.find(track);
  return it != mutes_.end() && it->second;
}
void VideoPlayer::SetDirectAudioMute(int track, bool mute) { mutes_[track] = mute; }

void VideoPlayer::RaiseLoopPoint() { loopPoints_.Invoke(*this); }

void VideoPlayer::OnUpdate() {
  if (!isPlaying() || info_.length <= 0) return;
  time_ += Time::deltaTime() * speed_;
  if (time_ < info_.length) return;
  if (looping_) {
    time_ = std::fmod(time_, info_.length);
  } else {
    time_ = info_.length;
    playing_ = false;
  }
  RaiseLoopPoint();
}

}  // namespace engine
