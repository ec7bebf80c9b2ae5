#include "engine/Media/VideoPlayer.h"

#include "engine/Async/Waits.h"
#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Core/Debug.h"
#include "engine/Media/VideoDecoder.h"
#include "engine/Render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <optional>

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
  decoder_.reset();
  sound_.reset();
  decoderTime_ = -1;
  if (AudioSource* source = soundSource_.Get()) {
    source->Stop();
    source->SetClip(nullptr);
  }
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
  const VideoSources& sources = VideoSources::Current();
  if (sources.decoding() && !sources.Lists(url_)) {
    // Stays preparing until the worker has opened the address.
    OpenDecoder(generation).Forget();
    return;
  }
  preparing_ = false;
  Ref<VideoPlayer> self(this);
  std::string error;
  if (!sources.Resolve(url_, info_, error)) {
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

Task<void> VideoPlayer::OpenDecoder(uint64_t generation) {
  struct Opened {
    std::shared_ptr<VideoDecoder> decoder;
    std::optional<DecodedAudio> audio;
    std::string error;
  };
  const std::string url = url_;
  const VideoDecoderOptions options{VideoSources::Current().allowFiles()};
  auto work = RunOnThreadPool(
      [url, options] {
        Opened opened;
        try {
          opened.decoder = VideoDecoder::Open(url, options);
        } catch (const std::exception& e) {
          opened.error = e.what();
          return opened;
        }
        try {
          opened.audio = VideoDecoder::DecodeAudio(url, options);
        } catch (const std::exception& e) {
          // A broken sound track leaves a silent video.
          Debug::LogWarning("{}", e.what());
        }
        return opened;
      },
      DestroyToken());
  Opened opened = co_await work;
  if (generation != generation_ || !preparing_) co_return;
  preparing_ = false;
  Ref<VideoPlayer> self(this);
  if (!opened.decoder) {
    playWhenPrepared_ = false;
    errors_.Invoke(*this, opened.error);
    if (!self) co_return;
    EndWaiters(&opened.error, false);
    co_return;
  }
  decoder_ = std::move(opened.decoder);
  info_ = decoder_->info();
  info_.audioTrackCount = 0;
  if (opened.audio && !opened.audio->samples.empty()) {
    sound_ = std::make_shared<AudioClip>(url_, opened.audio->channels, opened.audio->frequency,
                                         std::move(opened.audio->samples));
    AudioSource* source = soundSource_.Get();
    if (!source) source = GetComponent<AudioSource>();
    if (!source) source = object().AddComponent<AudioSource>();
    soundSource_ = source;
    source->SetPlayOnAwake(false);
    source->SetClip(sound_);
    info_.audioTrackCount = 1;
  }
  prepared_ = true;
  completed_.Invoke(*this);
  if (!self) co_return;
  if (playWhenPrepared_) {
    playWhenPrepared_ = false;
    playing_ = true;
    paused_ = false;
  }
  EndWaiters(nullptr, false);
}

uint64_t VideoPlayer::framesDropped() const { return decoder_ ? decoder_->droppedFrames() : 0; }

void VideoPlayer::ShowPicture() {
  if (!decoder_ || !target_ || !prepared_) return;
  if (decoderTime_ < 0) {
    decoder_->Start(time_);
  } else if (std::abs(time_ - decoderTime_) > 0.5) {
    // A jump (a seek, a loop back to the start): decode from there.
    decoder_->Seek(time_);
  }
  decoderTime_ = time_;
  VideoFrame frame;
  // Half a frame early, so that a picture is shown in the frame its time falls in.
  if (!decoder_->TakeFrame(time_ + 0.5 / std::max(info_.frameRate, 1.0), frame)) return;
  if (target_->width() != frame.width || target_->height() != frame.height ||
      target_->format() != TextureFormat::RGBA32) {
    target_->Reinitialize(frame.width, frame.height, TextureFormat::RGBA32, false);
  }
  target_->LoadRawTextureData(frame.rgba);
  target_->Apply();
  ++framesShown_;
}

void VideoPlayer::SyncSound() {
  AudioSource* source = soundSource_.Get();
  if (!source || !sound_) return;
  source->SetLoop(looping_);
  source->SetVolume(GetDirectAudioVolume(0));
  source->SetMute(GetDirectAudioMute(0));
  if (!isPlaying()) {
    if (source->isPlaying()) source->Pause();
    return;
  }
  if (!source->isPlaying()) {
    source->SetTime(static_cast<float>(time_));
    if (source->isPaused()) {
      source->UnPause();
    } else {
      source->Play();
    }
  } else if (std::abs(source->time() - time_) > 0.15) {
    source->SetTime(static_cast<float>(time_));
  }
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
  if (isPlaying() && info_.length > 0) {
    time_ += Time::deltaTime() * speed_;
    if (time_ >= info_.length) {
      if (looping_) {
        time_ = std::fmod(time_, info_.length);
      } else {
        time_ = info_.length;
        playing_ = false;
      }
      Ref<VideoPlayer> self(this);
      RaiseLoopPoint();
      if (!self) return;
    }
  }
  ShowPicture();
  SyncSound();
}

}  // namespace engine
