#pragma once
// AudioRingBuffer: the hand-over of mixed samples from the main thread (Write, once
// per frame) to a sound card's callback thread (Read, whenever the card wants more).
//
//   engine::AudioRingBuffer ring(/*channels=*/2, /*capacityFrames=*/9600);
//   ring.Write(mix);                   // main thread; what does not fit is dropped
//   ring.Read(out);                    // audio thread; what is missing is silence
//
// Thread-safety: one writer thread and one reader thread, no locks (the callback of
// a sound card must never wait on the main thread). Counts are in frames (one sample
// per channel); a trailing partial frame of a write is dropped so that channels
// never swap. An overrun drops the newest frames: what is queued already plays on
// without a gap, and the queue never holds more than its capacity of latency.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class AudioRingBuffer {
 public:
  AudioRingBuffer(int channels, size_t capacityFrames);
  AudioRingBuffer(const AudioRingBuffer&) = delete;
  AudioRingBuffer& operator=(const AudioRingBuffer&) = delete;

  int channels() const { return channels_; }
  size_t capacityFrames() const { return capacity_; }
  // Frames queued now (exact on either thread for its own side, a snapshot otherwise).
  size_t QueuedFrames() const;

  // Writer side: queues as many whole frames as fit; returns the frames queued.
  size_t Write(std::span<const float> interleaved);
  // Reader side: fills `out` (whole frames) from the queue, the rest with silence;
  // returns the frames that came from the queue.
  size_t Read(std::span<float> out);

  // Totals since construction, readable from any thread.
  uint64_t droppedFrames() const { return dropped_.load(std::memory_order_relaxed); }
  uint64_t underrunFrames() const { return underrun_.load(std::memory_order_relaxed); }
  uint64_t deliveredFrames() const { return delivered_.load(std::memory_order_relaxed); }

 private:
  const int channels_;
  const size_t capacity_;     // frames
  std::vector<float> samples_;
  // Monotonic frame counters; the difference is the fill. Only the writer stores
  // head_, only the reader stores tail_.
  std::atomic<uint64_t> head_{0};
  std::atomic<uint64_t> tail_{0};
  std::atomic<uint64_t> dropped_{0};
  std::atomic<uint64_t> underrun_{0};
  std::atomic<uint64_t> delivered_{0};
};

}  // namespace engine
