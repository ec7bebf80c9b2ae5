// The video decoder's shared module (VideoDecoderModule.h): everything that reaches
// FFmpeg's libraries. The program calls it through the entry's table and the objects'
// virtual members.
#include "engine/Media/VideoDecoderModule.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "engine/Core/Debug.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <iterator>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>

namespace engine {

namespace {

// Marked noreturn so that callers can go on after a failed check without a branch of their own.
// Whatever they hold in smart pointers is released as the exception unwinds.
[[noreturn]] void Fail(const std::string& url, std::string_view what) {
  throw VideoException(fmt::format("video '{}': {}", url, what));
}

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

bool IsNetworkAddress(std::string_view url) { return url.starts_with("https://") || url.starts_with("http://"); }

// The library wants the address of the pointer so that it can null it; here that is the deleter's
// own copy. The other deleters that pass an address work the same way.
struct FormatCloser {
  void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
struct CodecCloser {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct PacketFree {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct FrameFree {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct ScaleFree {
  void operator()(SwsContext* s) const { sws_freeContext(s); }
};
struct ResampleFree {
  void operator()(SwrContext* s) const { swr_free(&s); }
};

using Format = std::unique_ptr<AVFormatContext, FormatCloser>;
using Codec = std::unique_ptr<AVCodecContext, CodecCloser>;
using Packet = std::unique_ptr<AVPacket, PacketFree>;
using Frame = std::unique_ptr<AVFrame, FrameFree>;

// Opens the container with the protocols the address may use, a read time limit and
// the size limit; reads the stream information.
Format OpenFormat(const std::string& url, VideoDecoderOptions options) {
  // The library's own log lines would go to stderr; the exceptions say what failed.
  static std::once_flag quiet;
  // The log level is global to the library, so it is set once for the process, however many
  // addresses are opened and from whichever threads.
  std::call_once(quiet, [] { av_log_set_level(AV_LOG_FATAL); });
  if (!IsNetworkAddress(url) && !options.allowFiles) Fail(url, "only http and https addresses are played");
  AVDictionary* dict = nullptr;
  // The whitelist also governs what the container itself refers to, such as the parts of a
  // playlist, which the prefix check above cannot see. tcp and tls are listed because http and
  // https run over them.
  av_dict_set(&dict, "protocol_whitelist", options.allowFiles ? "file,http,https,tcp,tls" : "http,https,tcp,tls", 0);
  // Ten seconds. It bounds how long a stalled connection can hold a read, and with it the join of
  // a playing thread.
  av_dict_set(&dict, "rw_timeout", "10000000", 0);  // microseconds
  AVFormatContext* raw = nullptr;
  // On failure the library frees the context itself, so the raw pointer gets its owner only after
  // the check. The dictionary comes back holding the options nobody used and is freed on both
  // paths, before Fail can throw.
  const int opened = avformat_open_input(&raw, url.c_str(), nullptr, &dict);
  av_dict_free(&dict);
  if (opened < 0) Fail(url, "does not open: " + AvError(opened));
  Format format(raw);
  if (format->pb) {
    const int64_t size = avio_size(format->pb);
    if (size > VideoLimits::MaxBytes) Fail(url, fmt::format("is {} bytes, more than the {} allowed", size, VideoLimits::MaxBytes));
  }
  // Some containers give codec parameters only inside their packets, so this reads ahead and may
  // decode a little. The packets it read are kept and handed out again by av_read_frame.
  const int info = avformat_find_stream_info(format.get(), nullptr);
  if (info < 0) Fail(url, "has no readable streams: " + AvError(info));
  // The container's duration counts in AV_TIME_BASE units, microseconds: 90000000 is 90 s. The
  // limit applies only where the container states a duration.
  if (format->duration != AV_NOPTS_VALUE &&
      static_cast<double>(format->duration) / AV_TIME_BASE > VideoLimits::MaxSeconds) {
    Fail(url, "is longer than allowed");
  }
  return format;
}

// Builds a decoder for one stream from the parameters the container gave. The context holds its
// own copy of them; each failure throws and frees what was allocated.
Codec OpenCodec(const std::string& url, const AVStream& stream) {
  const AVCodec* decoder = avcodec_find_decoder(stream.codecpar->codec_id);
  if (!decoder) Fail(url, "uses a codec this build cannot decode");
  Codec codec(avcodec_alloc_context3(decoder));
  if (!codec) Fail(url, "no memory for a decoder");
  if (avcodec_parameters_to_context(codec.get(), stream.codecpar) < 0) Fail(url, "has broken codec parameters");
  codec->thread_count = 2;
  const int opened = avcodec_open2(codec.get(), decoder, nullptr);
  if (opened < 0) Fail(url, "decoder does not open: " + AvError(opened));
  return codec;
}

// Turns a timestamp in ticks into seconds: 180000 at a base of 1/90000 is 2.0. A missing timestamp
// counts as 0, so callers that must tell the two apart check before calling.
double Seconds(int64_t pts, AVRational base) {
  return pts == AV_NOPTS_VALUE ? 0.0 : static_cast<double>(pts) * av_q2d(base);
}

// Everything one video playback reads from. OpenDecoder fills it and hands it to the decoder
// object; from then on the playing thread uses the format, codec and scaler without a lock, so
// other code may touch them only while no thread runs.
struct DecoderState {
  std::string url;
  Format format;
  Codec codec;
  int stream = -1;
  AVRational timeBase{1, 1};
  std::unique_ptr<SwsContext, ScaleFree> scale;
  // The first pictures, decoded by Open; the demuxer and the codec stand just past them.
  std::deque<VideoFrame> preroll;
};

// One decoded picture as RGBA, written from the last row up: textures keep the bottom
// row first.
VideoFrame ToRgba(DecoderState& d, const VideoInfo& info, const AVFrame& picture) {
  VideoFrame out{Seconds(picture.best_effort_timestamp, d.timeBase), info.width, info.height, {}};
  out.rgba.resize(static_cast<size_t>(info.width) * info.height * 4);
  // Starts at the last row and steps back by a negative stride. For a 4x2 picture a row is 16
  // bytes: the top row goes to offset 16, the bottom row to offset 0.
  uint8_t* rows[1] = {out.rgba.data() + static_cast<size_t>(info.height - 1) * info.width * 4};
  const int strides[1] = {-info.width * 4};
  sws_scale(d.scale.get(), picture.data, picture.linesize, 0, info.height, rows, strides);
  return out;
}

// Decodes up to the first picture (and any the same packet gives) into the preroll, so
// that a play from the start shows one at once while the thread, started only then,
// works on the next. Reads a bounded number of packets; without a picture by then, or
// when the file ends or breaks first, the preroll stays empty and Start seeks as for
// any other time.
void Preroll(DecoderState& d, const VideoInfo& info) {
  constexpr int kMaxPackets = 64;
  Packet packet(av_packet_alloc());
  Frame frame(av_frame_alloc());
  // The count covers packets of every stream, so a file with much sound before its first picture
  // also ends the loop.
  for (int read = 0; read < kMaxPackets && d.preroll.empty(); ++read) {
    if (av_read_frame(d.format.get(), packet.get()) < 0) break;
    if (packet->stream_index == d.stream && avcodec_send_packet(d.codec.get(), packet.get()) == 0) {
      while (avcodec_receive_frame(d.codec.get(), frame.get()) == 0) d.preroll.push_back(ToRgba(d, info, *frame));
    }
    // Drops the packet's data but keeps the packet for the next read.
    av_packet_unref(packet.get());
  }
}

// Plays the pictures of one stream: a thread decodes into a short queue and the caller takes from
// it by time. The mutex guards the queue, the stop flag and the seek request with its generation;
// the condition variable wakes the thread when one of these changes. Start and destruction join
// the thread, so they can wait for a read in progress.
class CodecVideoDecoder final : public VideoDecoder {
 public:
  // impl_ is declared before decoded_ and therefore set first, which lets decoded_ count the
  // preroll through it after the move.
  CodecVideoDecoder(std::unique_ptr<DecoderState> impl, const VideoInfo& info)
      : VideoDecoder(info), impl_(std::move(impl)), decoded_(impl_->preroll.size()) {}
  ~CodecVideoDecoder() override { StopThread(); }

  void Start(double seconds) override;
  void Seek(double seconds) override;
  bool TakeFrame(double seconds, VideoFrame& out) override;
  // Counts pictures that TakeFrame passed over, not those a seek threw away. The counter is
  // neither atomic nor read under the mutex, so read it on the thread that calls TakeFrame.
  uint64_t droppedFrames() const override { return dropped_; }
  uint64_t decodedFrames() const override { return decoded_.load(); }
  bool atEnd() const override { return atEnd_.load(); }

 private:
  void Run();
  void StopThread();

  std::unique_ptr<DecoderState> impl_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<VideoFrame> queue_;
  bool stop_ = false;
  // Set by Start or Seek and emptied by the thread when it begins the move. A second seek before
  // that replaces the first, so only the latest target is visited.
  std::optional<double> seekTo_;
  // Raised by each Start and Seek. A picture decoded under an older number belongs to a position
  // already left and is not queued.
  uint64_t seekGeneration_ = 0;
  uint64_t dropped_ = 0;
  std::atomic<uint64_t> decoded_{0};
  std::atomic<bool> atEnd_{false};
};

// The module's side of the entry points, under names of their own: a definition named
// as the program's would bind to the program's copy, which calls back here.
std::unique_ptr<VideoDecoder> OpenDecoder(const std::string& url, VideoDecoderOptions options) {
  auto impl = std::make_unique<DecoderState>();
  impl->url = url;
  impl->format = OpenFormat(url, options);
  const int stream = av_find_best_stream(impl->format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (stream < 0) Fail(url, "holds no video stream");
  const AVStream& video = *impl->format->streams[stream];
  const int width = video.codecpar->width;
  const int height = video.codecpar->height;
  if (width <= 0 || height <= 0 || width > VideoLimits::MaxDimension || height > VideoLimits::MaxDimension ||
      int64_t{width} * height > VideoLimits::MaxPixels) {
    Fail(url, fmt::format("is {}x{}, outside the sizes played", width, height));
  }
  impl->stream = stream;
  impl->timeBase = video.time_base;
  impl->codec = OpenCodec(url, video);

  VideoInfo info;
  info.width = width;
  info.height = height;
  // Falls back from the average rate to the base rate, then to 30. A rate of 30000/1001 gives
  // about 29.97.
  const AVRational rate = video.avg_frame_rate.num > 0 ? video.avg_frame_rate : video.r_frame_rate;
  info.frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 30.0;
  // The stream's own length comes first, as the container's covers all tracks and may be longer.
  // With neither known, length keeps its default.
  if (video.duration != AV_NOPTS_VALUE) {
    info.length = Seconds(video.duration, video.time_base);
  } else if (impl->format->duration != AV_NOPTS_VALUE) {
    info.length = static_cast<double>(impl->format->duration) / AV_TIME_BASE;
  }
  info.audioTrackCount = 0;
  for (unsigned i = 0; i < impl->format->nb_streams; ++i) {
    if (impl->format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) ++info.audioTrackCount;
  }
  // A stream that names no pixel format, or one the scaler cannot read, is refused here:
  // the scaler's set-up asserts on an unknown format instead of failing.
  const AVPixelFormat source = impl->codec->pix_fmt;
  if (source == AV_PIX_FMT_NONE || av_pix_fmt_desc_get(source) == nullptr || sws_isSupportedInput(source) <= 0) {
    Fail(url, "has a pixel format that cannot be converted");
  }
  // Source and target have the same size, so this converts the pixel format and does not resize.
  impl->scale.reset(sws_getContext(width, height, source, width, height, AV_PIX_FMT_RGBA,
                                   SWS_BILINEAR, nullptr, nullptr, nullptr));
  if (!impl->scale) Fail(url, "has a pixel format that cannot be converted");
  // Comes last because it decodes and converts, which needs the codec, the time base and the
  // scaler in place.
  Preroll(*impl, info);
  return std::make_unique<CodecVideoDecoder>(std::move(impl), info);
}

// The first audio track of an address, opened with a resampler to floats of at most two
// channels and at most MaxAudioRate; none without one.
struct SoundTrack {
  Format format;
  Codec codec;
  int stream = -1;
  std::unique_ptr<SwrContext, ResampleFree> resample;
  int channels = 0;
  int outRate = 0;
};

std::optional<SoundTrack> OpenSoundTrack(const std::string& url, VideoDecoderOptions options) {
  SoundTrack track;
  track.format = OpenFormat(url, options);
  track.stream = av_find_best_stream(track.format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (track.stream < 0) return std::nullopt;
  // Tells the demuxer to drop the packets of the other streams, so pictures are not handed out
  // only to be thrown away.
  for (unsigned i = 0; i < track.format->nb_streams; ++i) {
    if (static_cast<int>(i) != track.stream) track.format->streams[i]->discard = AVDISCARD_ALL;
  }
  track.codec = OpenCodec(url, *track.format->streams[track.stream]);
  const int rate = track.codec->sample_rate;
  if (rate <= 0 || rate > 192000) Fail(url, "has a sound track of an unusable rate");
  // Mono stays mono and anything wider is mixed down: 6 channels become 2, and a count of 0 is
  // raised to 1.
  track.channels = std::clamp(track.codec->ch_layout.nb_channels, 1, 2);
  track.outRate = std::min(rate, VideoLimits::MaxAudioRate);
  AVChannelLayout outLayout;
  av_channel_layout_default(&outLayout, track.channels);
  SwrContext* rawResample = nullptr;
  // AV_SAMPLE_FMT_FLT is the interleaved float format, so the output is a single plane and one
  // output pointer is enough for swr_convert.
  if (swr_alloc_set_opts2(&rawResample, &outLayout, AV_SAMPLE_FMT_FLT, track.outRate, &track.codec->ch_layout,
                          track.codec->sample_fmt, rate, 0, nullptr) < 0 ||
      !rawResample || swr_init(rawResample) < 0) {
    swr_free(&rawResample);
    Fail(url, "has a sound track that cannot be converted");
  }
  track.resample.reset(rawResample);
  return track;
}

// Decodes a whole track into memory, up to the budget in options. Without an audio track it gives
// nullopt; a track over the budget is returned shortened with cut set, and other failures in
// opening throw.
std::optional<DecodedAudio> DecodeAudio(const std::string& url, VideoDecoderOptions options) {
  std::optional<SoundTrack> opened = OpenSoundTrack(url, options);
  if (!opened) return std::nullopt;
  Format& format = opened->format;
  Codec& codec = opened->codec;
  const int stream = opened->stream;
  const int channels = opened->channels;
  const int outRate = opened->outRate;
  std::unique_ptr<SwrContext, ResampleFree>& resample = opened->resample;
  DecodedAudio audio{channels, outRate, {}};
  // The budget in floats, rounded down to whole frames: 1004 bytes hold 251 floats, which for two
  // channels becomes 250. A negative budget counts as 0.
  const size_t maxSamples =
      static_cast<size_t>(std::max<int64_t>(options.maxAudioBytes, 0) / static_cast<int64_t>(sizeof(float))) /
      static_cast<size_t>(channels) * static_cast<size_t>(channels);
  // Room for the track up front where its length is known, and never past the budget:
  // growing by doubling would hold two copies of the longest track for a moment.
  if (const AVStream& track = *format->streams[stream]; track.duration > 0 && track.time_base.den > 0) {
    // Adds a tenth of a second of slack for a stated length that falls a little short. 10 s at
    // 48000 Hz gives 484800 frames, or 969600 floats in stereo. The cap of 1e12 below keeps the
    // cast to size_t in range for absurd lengths.
    const double frames = Seconds(track.duration, track.time_base) * outRate + outRate / 10.0;
    audio.samples.reserve(std::min(maxSamples, static_cast<size_t>(std::min(frames * channels, 1e12))));
  }
  Packet packet(av_packet_alloc());
  Frame frame(av_frame_alloc());
  // Appends what the resampler gives for `input` (null: its buffered tail), never more
  // than the budget holds.
  const auto convert = [&](const uint8_t** input, int inputSamples) {
    if (audio.cut) return;
    // An upper bound that includes what the resampler still holds; the vector is sized to it and
    // then trimmed to what really came.
    const int wanted = swr_get_out_samples(resample.get(), inputSamples);
    if (wanted <= 0) return;
    const size_t at = audio.samples.size();
    // Counted in frames, not floats, and held to int because that is what swr_convert takes.
    const int left = static_cast<int>(std::min<size_t>((maxSamples - at) / channels, std::numeric_limits<int>::max()));
    const int room = std::min(wanted, left);
    if (room <= 0) {
      audio.cut = true;
      return;
    }
    audio.samples.resize(at + static_cast<size_t>(room) * channels);
    uint8_t* out = reinterpret_cast<uint8_t*>(audio.samples.data() + at);
    const int got = swr_convert(resample.get(), &out, room, input, inputSamples);
    audio.samples.resize(at + static_cast<size_t>(std::max(got, 0)) * channels);
    // The budget was the tighter bound and was filled, so more sound may remain. If fewer frames
    // came than there was room for, everything fitted and the track is not cut.
    if (wanted > left && got == room) audio.cut = true;
  };
  const auto drain = [&]() {
    while (!audio.cut && avcodec_receive_frame(codec.get(), frame.get()) == 0) {
      convert(const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
    }
  };
  while (!audio.cut && av_read_frame(format.get(), packet.get()) >= 0) {
    if (packet->stream_index == stream) {
      if (avcodec_send_packet(codec.get(), packet.get()) == 0) drain();
    }
    av_packet_unref(packet.get());
  }
  if (!audio.cut) {
    // An empty packet tells the codec that no more input comes, so it gives up the frames it held
    // back. The resampler's tail must follow those frames, hence the order.
    avcodec_send_packet(codec.get(), nullptr);
    drain();
    convert(nullptr, 0);
  }
  if (audio.cut) {
    Debug::LogWarning("video '{}': sound cut after {:.0f} s, the most this player holds", url,
                      static_cast<double>(audio.samples.size()) / channels / outRate);
  }
  return audio;
}

// Joins a running thread first, so the preroll and the decoder state can be used here without a
// rival. It may be called again; the preroll is gone after the first call, so later starts always
// seek.
void CodecVideoDecoder::Start(double seconds) {
  StopThread();
  {
    std::lock_guard lock(mutex_);
    stop_ = false;
    queue_.clear();
    ++seekGeneration_;
    // From the first picture on, Open's preroll is the queue's head and the thread
    // decodes on from where Open stopped; any other time is a seek.
    auto& preroll = impl_->preroll;
    // Half a picture's duration of tolerance: at 25 frames per second it is 0.02 s, so a first
    // picture at 0 serves starts up to 0.02.
    const double halfFrame = 0.5 / std::max(info().frameRate, 1.0);
    if (!preroll.empty() && seconds <= preroll.front().time + halfFrame) {
      std::move(preroll.begin(), preroll.end(), std::back_inserter(queue_));
      seekTo_.reset();
    } else {
      seekTo_ = seconds;
    }
    preroll.clear();
  }
  // Cleared before the thread exists, so a short file that ends at once cannot have its true
  // overwritten.
  atEnd_ = false;
  thread_ = std::thread([this] { Run(); });
}

// Does nothing when no thread was started. The flag is set under the mutex so that a thread about
// to wait cannot miss the wake-up; join then returns once the thread has finished its current
// step.
void CodecVideoDecoder::StopThread() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

// Only leaves a request; the thread does the slow work. The queue is emptied at once, so TakeFrame
// gives no picture from the old position while the move is pending.
void CodecVideoDecoder::Seek(double seconds) {
  {
    std::lock_guard lock(mutex_);
    queue_.clear();
    seekTo_ = std::max(0.0, seconds);
    ++seekGeneration_;
  }
  atEnd_ = false;
  wake_.notify_all();
}

// Gives the newest picture due at the given time. With 0.00, 0.04, 0.08 and 0.12 queued, a call at
// 0.10 returns 0.08, counts two as dropped and leaves 0.12. When nothing is due it returns false
// and leaves out untouched.
bool CodecVideoDecoder::TakeFrame(double seconds, VideoFrame& out) {
  std::lock_guard lock(mutex_);
  bool found = false;
  while (!queue_.empty() && queue_.front().time <= seconds) {
    if (found) ++dropped_;
    out = std::move(queue_.front());
    queue_.pop_front();
    found = true;
  }
  if (found) wake_.notify_all();
  return found;
}

void CodecVideoDecoder::Run() {
  DecoderState& d = *impl_;
  const VideoInfo& shown = info();
  Packet packet(av_packet_alloc());
  Frame frame(av_frame_alloc());
  double skipUntil = 0;
  uint64_t generation = 0;
  {
    // Started on the preroll, no seek comes first: the frames belong to this start.
    std::lock_guard lock(mutex_);
    generation = seekGeneration_;
  }
  bool flushed = false;

  // Converts and queues one decoded picture; false when the thread is to stop.
  const auto deliver = [&](const AVFrame& picture) {
    const double time = Seconds(picture.best_effort_timestamp, d.timeBase);
    // After a seek, decoding resumes at an earlier key frame; these pictures are decoded but not
    // shown. At 25 frames per second and a target of 1.00, 0.96 is dropped and 0.99 kept. Testing
    // before ToRgba saves the conversion.
    if (time + 0.5 / std::max(shown.frameRate, 1.0) < skipUntil) return true;
    // Converted before the lock is taken, so TakeFrame does not wait for it.
    VideoFrame out = ToRgba(d, shown, picture);
    std::unique_lock lock(mutex_);
    // Holds the thread back while the queue is full. The stop and a new generation must also end
    // the wait, or a thread with a full queue would hang on them.
    wake_.wait(lock, [&] { return stop_ || seekGeneration_ != generation || queue_.size() < QueueLength; });
    if (stop_) return false;
    if (seekGeneration_ != generation) return true;  // a seek came meanwhile: drop it
    queue_.push_back(std::move(out));
    decoded_.fetch_add(1);
    return true;
  };

  for (;;) {
    {
      std::unique_lock lock(mutex_);
      if (flushed) {
        // At the end: wait for a seek (a loop or a jump) or the stop.
        wake_.wait(lock, [&] { return stop_ || seekTo_.has_value(); });
      }
      if (stop_) return;
      if (seekTo_) {
        skipUntil = *seekTo_;
        generation = seekGeneration_;
        seekTo_.reset();
        // Seeking may go to the network, so the lock is released first; request and generation
        // were copied together under it.
        lock.unlock();
        const int64_t target = static_cast<int64_t>(skipUntil / av_q2d(d.timeBase));
        // Lands on a key frame at or before the target, since decoding cannot begin in between;
        // skipUntil then bridges the gap.
        av_seek_frame(d.format.get(), d.stream, target, AVSEEK_FLAG_BACKWARD);
        // Forgets pictures from the old position and also takes the codec out of the drained state
        // it enters at the end of the file, so it accepts packets again.
        avcodec_flush_buffers(d.codec.get());
        flushed = false;
        // Repeated here because the thread may have stored true after Seek cleared it, when the
        // seek came just as the file ended.
        atEnd_ = false;
      }
    }
    const int read = av_read_frame(d.format.get(), packet.get());
    // A read error is treated like the end of the file: the codec's held pictures are delivered,
    // then the thread waits for a seek or the stop.
    if (read < 0) {
      avcodec_send_packet(d.codec.get(), nullptr);
      while (avcodec_receive_frame(d.codec.get(), frame.get()) == 0) {
        if (!deliver(*frame)) return;
      }
      flushed = true;
      atEnd_ = true;
      continue;
    }
    if (packet->stream_index == d.stream && avcodec_send_packet(d.codec.get(), packet.get()) == 0) {
      while (avcodec_receive_frame(d.codec.get(), frame.get()) == 0) {
        if (!deliver(*frame)) {
          av_packet_unref(packet.get());
          return;
        }
      }
    }
    av_packet_unref(packet.get());
  }
}

/* VideoSound */

class CodecVideoSound final : public VideoSound {
 public:
  CodecVideoSound(SoundTrack track, AVRational timeBase)
      : VideoSound(track.channels, track.outRate), track_(std::move(track)), timeBase_(timeBase) {
    // Started in the body, when all members are built, as Run uses them at once.
    thread_ = std::thread([this] { Run(); });
  }
  ~CodecVideoSound() override;

  void Start(double seconds) override;
  size_t Take(std::span<float> out) override;
  bool AtEnd() const override;
  size_t Queued() const override;

 private:
  void Run();

  SoundTrack track_;
  AVRational timeBase_{1, 1};
  std::thread thread_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<float> queue_;  // interleaved
  // Doubles as the sign that a move is pending: while it is set, Take gives nothing, AtEnd is
  // false and the thread discards what it converts.
  std::optional<double> startAt_;
  bool decodedToEnd_ = false;
  bool stop_ = false;
};

std::unique_ptr<VideoSound> OpenSound(const std::string& url, VideoDecoderOptions options) {
  std::optional<SoundTrack> track = OpenSoundTrack(url, options);
  if (!track) return nullptr;
  // Read before the track is moved into the object on the next line.
  const AVRational timeBase = track->format->streams[track->stream]->time_base;
  return std::make_unique<CodecVideoSound>(std::move(*track), timeBase);
}

CodecVideoSound::~CodecVideoSound() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void CodecVideoSound::Start(double seconds) {
  {
    std::lock_guard lock(mutex_);
    queue_.clear();
    startAt_ = std::max(0.0, seconds);
    decodedToEnd_ = false;
  }
  wake_.notify_all();
}

size_t CodecVideoSound::Take(std::span<float> out) {
  size_t taken = 0;
  {
    std::lock_guard lock(mutex_);
    if (startAt_) return 0;  // the thread has not moved there yet
    const size_t ch = static_cast<size_t>(channels());
    // Only whole frames are handed out, and the result counts frames: room for 1025 floats in
    // stereo takes at most 512 frames, 1024 floats. The rest of out is left as it was.
    taken = std::min(out.size() / ch, queue_.size() / ch);
    std::copy_n(queue_.begin(), taken * ch, out.begin());
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(taken * ch));
  }
  if (taken > 0) wake_.notify_all();
  return taken;
}

bool CodecVideoSound::AtEnd() const {
  std::lock_guard lock(mutex_);
  // Being decoded to the end is not enough; the queued samples must have been taken too.
  return !startAt_ && decodedToEnd_ && queue_.empty();
}

size_t CodecVideoSound::Queued() const {
  std::lock_guard lock(mutex_);
  return queue_.size() / static_cast<size_t>(channels());
}

void CodecVideoSound::Run() {
  SoundTrack& d = track_;
  const AVRational timeBase = timeBase_;
  const int frequency = this->frequency();
  Packet packet(av_packet_alloc());
  Frame frame(av_frame_alloc());
  const size_t ch = static_cast<size_t>(channels());
  // The fill target in floats, channels included. It is checked before a packet is read, so the
  // queue can run over by what one packet gives.
  const size_t ahead = static_cast<size_t>(AheadSeconds * frequency) * ch;
  double skipUntil = 0;  // seconds of the track before which decoded sound is dropped
  double nextTime = 0;   // the track time of the next converted sample
  bool started = false, atEnd = false;
  std::vector<float> converted;
  // Converts `input` and queues what lies at or after skipUntil.
  const auto convert = [&](const uint8_t** input, int inputSamples, double inputTime) {
    const int wanted = swr_get_out_samples(d.resample.get(), inputSamples);
    if (wanted <= 0) return;
    converted.resize(static_cast<size_t>(wanted) * ch);
    uint8_t* out = reinterpret_cast<uint8_t*>(converted.data());
    const int got = std::max(swr_convert(d.resample.get(), &out, wanted, input, inputSamples), 0);
    // A timestamp on the input resets the clock; without one, or for the resampler's tail, it runs
    // on from the samples already produced.
    if (input != nullptr && inputTime >= 0) nextTime = inputTime;
    size_t first = 0;
    // Finds how many frames lie before the start. At 48000 Hz, from 1.75 to a start at 2.0 is
    // 12000 frames; a chunk of 1024 is then dropped whole, and later chunks close the gap.
    if (nextTime < skipUntil) {
      first = std::min<size_t>(static_cast<size_t>((skipUntil - nextTime) * frequency), static_cast<size_t>(got));
    }
    nextTime += static_cast<double>(got) / frequency;
    std::lock_guard lock(mutex_);
    if (startAt_) return;  // moved on meanwhile
    queue_.insert(queue_.end(), converted.begin() + static_cast<std::ptrdiff_t>(first * ch),
                  converted.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(got) * ch));
  };
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      // Before the first Start and after the end of the track only a Start or the stop wakes this;
      // in between it also runs whenever the queue is below its target.
      wake_.wait(lock, [&] { return stop_ || startAt_ || (started && !atEnd && queue_.size() < ahead); });
      if (stop_) return;
      if (startAt_) {
        skipUntil = *startAt_;
        startAt_.reset();
        lock.unlock();
        const auto target = static_cast<int64_t>(skipUntil / av_q2d(timeBase));
        av_seek_frame(d.format.get(), d.stream, target, AVSEEK_FLAG_BACKWARD);
        avcodec_flush_buffers(d.codec.get());
        swr_init(d.resample.get());  // drops what the resampler held
        nextTime = 0;
        started = true;
        atEnd = false;
        // Locks again for the flag, then goes back to the wait, where a Start that came during the
        // seek is seen before any packet is read.
        lock.lock();
        decodedToEnd_ = false;
        continue;
      }
    }
    // One packet's worth.
    const int read = av_read_frame(d.format.get(), packet.get());
    if (read < 0) {
      avcodec_send_packet(d.codec.get(), nullptr);
      while (avcodec_receive_frame(d.codec.get(), frame.get()) == 0) {
        convert(const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples,
                frame->pts == AV_NOPTS_VALUE ? -1.0 : Seconds(frame->pts, timeBase));
      }
      convert(nullptr, 0, -1);
      atEnd = true;
      std::lock_guard lock(mutex_);
      // With a new start pending, the end just reached belongs to the old position and must not be
      // reported.
      if (!startAt_) decodedToEnd_ = true;
      continue;
    }
    if (packet->stream_index == d.stream && avcodec_send_packet(d.codec.get(), packet.get()) == 0) {
      while (avcodec_receive_frame(d.codec.get(), frame.get()) == 0) {
        convert(const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples,
                frame->pts == AV_NOPTS_VALUE ? -1.0 : Seconds(frame->pts, timeBase));
      }
    }
    av_packet_unref(packet.get());
  }
}

}  // namespace
}  // namespace engine

// C linkage keeps the name unmangled and the visibility attribute exports it, so it can be looked
// up by name after the library is loaded.
extern "C" __attribute__((visibility("default"))) const engine::VideoDecoderModule* hv_video_decoder_module() {
  // One table for the life of the library: callers get a pointer to it and do not free it. The
  // order of the entries must match the members of VideoDecoderModule.
  static const engine::VideoDecoderModule module{
      &engine::OpenDecoder, &engine::DecodeAudio, &engine::OpenSound};
  return &module;
}
