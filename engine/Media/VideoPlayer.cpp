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
  stream_.reset();
  streamStarted_ = false;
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
    std::shared_ptr<VideoSound> sound;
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
          opened.sound = VideoSound::Open(url, options);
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
  if (opened.sound) {
    // The sound streams through a ring the player refills each frame, whatever the
    // track's length.
    stream_ = std::move(opened.sound);
    const auto ringFrames = static_cast<size_t>(kSoundRingSeconds * stream_->frequency());
    sound_ = std::make_shared<AudioClip>(url_, stream_->channels(), stream_->frequency(),
                                         std::vector<float>(ringFrames * static_cast<size_t>(stream_->channels())));
    streamStarted_ = false;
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
  // The decoded picture becomes the texture's pixels: a frame of video is too large to
  // copy on the main thread each time.
  target_->SwapRawTextureData(frame.rgba);
  target_->Apply();
  ++framesShown_;
}

void VideoPlayer::SyncSound() {
  AudioSource* source = soundSource_.Get();
  if (!source || !sound_ || !stream_) return;
  source->SetLoop(true);  // the clip is the ring, not the track
  source->SetVolume(GetDirectAudioVolume(0));
  source->SetMute(GetDirectAudioMute(0));
  if (!isPlaying()) {
    if (source->isPlaying()) source->Pause();
    return;
  }
  const int64_t ring = sound_->samples();
  const int channels = sound_->channels();
  const double rate = sound_->frequency();
  std::span<float> samples = sound_->WritableData();
  // What the source played since the last frame (less than a ring: it is looked at
  // every frame), silenced, so that a stream falling behind is heard as a gap, not as
  // the ring's old sound again.
  if (streamStarted_) {
    const auto at = std::clamp<int64_t>(static_cast<int64_t>(static_cast<double>(source->time()) * rate), 0, ring - 1);
    int64_t played = (at - ringPosition_ + ring) % ring;
    for (int64_t k = 0; k < played; ++k) {
      const int64_t frame = (ringPosition_ + k) % ring;
      std::fill_n(samples.begin() + frame * channels, channels, 0.f);
    }
    ringPosition_ = at;
    ringRead_ += played;
  }
  const double heard = soundStart_ + static_cast<double>(ringRead_) / rate;
  if (!streamStarted_ || std::abs(heard - time_) > 0.25) {
    // A start, a seek or the video's loop: the sound goes on from the picture's time.
    stream_->Start(time_);
    soundStart_ = time_;
    ringRead_ = ringWritten_ = ringPosition_ = 0;
    std::fill(samples.begin(), samples.end(), 0.f);
    source->SetTime(0);
    streamStarted_ = true;
  }
  // Frames that came too late for their place are dropped; the rest go into the ring
  // up to one frame short of what is still to be played.
  soundScratch_.resize(static_cast<size_t>(rate / 10) * static_cast<size_t>(channels));
  const size_t scratchFrames = soundScratch_.size() / static_cast<size_t>(channels);
  while (ringWritten_ < ringRead_) {
    const auto late = static_cast<size_t>(std::min<int64_t>(ringRead_ - ringWritten_, static_cast<int64_t>(scratchFrames)));
    const size_t dropped = stream_->Take(std::span<float>(soundScratch_).first(late * static_cast<size_t>(channels)));
    if (dropped == 0) break;
    ringWritten_ += static_cast<int64_t>(dropped);
  }
  // Still behind: what it owes is dropped as it comes, so the sound stays in time;
  // until then the ring plays silence.
  while (ringWritten_ >= ringRead_) {
    const int64_t room = ring - 1 - (ringWritten_ - ringRead_);
    if (room <= 0) break;
    const auto want = static_cast<size_t>(std::min<int64_t>(room, static_cast<int64_t>(scratchFrames)));
    const size_t got = stream_->Take(std::span<float>(soundScratch_).first(want * static_cast<size_t>(channels)));
    if (got == 0) break;
    for (size_t k = 0; k < got; ++k) {
      const int64_t frame = (ringWritten_ + static_cast<int64_t>(k)) % ring;
      std::copy_n(soundScratch_.begin() + static_cast<std::ptrdiff_t>(k * static_cast<size_t>(channels)), channels,
                  samples.begin() + frame * channels);
    }
    ringWritten_ += static_cast<int64_t>(got);
  }
  if (!source->isPlaying()) {
    if (source->isPaused()) {
      source->UnPause();
    } else {
      source->Play();
    }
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
