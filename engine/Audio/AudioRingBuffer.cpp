/*
 * Passes frames through a fixed array using two counters that only grow. Each side copies samples
 * first and then publishes its own counter with release; the other side loads it with acquire, so
 * neither touches frames still in use.
 */
#include "engine/Audio/AudioRingBuffer.h"

#include "engine/Core/Exception.h"

#include <algorithm>

namespace engine {

AudioRingBuffer::AudioRingBuffer(int channels, size_t capacityFrames)
    : channels_(channels), capacity_(capacityFrames) {
  if (channels < 1 || capacityFrames < 1) throw ArgumentException("an audio ring needs channels and room for a frame");
  samples_.assign(capacity_ * static_cast<size_t>(channels_), 0.f);
}

size_t AudioRingBuffer::QueuedFrames() const {
  return static_cast<size_t>(head_.load(std::memory_order_acquire) - tail_.load(std::memory_order_acquire));
}

size_t AudioRingBuffer::Write(std::span<const float> interleaved) {
  const size_t ch = static_cast<size_t>(channels_);
  const size_t frames = interleaved.size() / ch;
  const uint64_t head = head_.load(std::memory_order_relaxed);
  const uint64_t tail = tail_.load(std::memory_order_acquire);
  // With capacity 4, head 10 and tail 7, three frames are queued and one fits.
  const size_t room = capacity_ - static_cast<size_t>(head - tail);
  const size_t n = std::min(frames, room);
  // At most two runs: with capacity 8, head 6 and 5 frames, 2 go to index 6 and 3 to index 0.
  for (size_t done = 0; done < n;) {
    const size_t at = static_cast<size_t>((head + done) % capacity_);
    const size_t run = std::min(n - done, capacity_ - at);
    std::copy_n(interleaved.data() + done * ch, run * ch, samples_.data() + at * ch);
    done += run;
  }
  // Stored after the copy, or the reader could play frames not yet written.
  head_.store(head + n, std::memory_order_release);
  if (n < frames) dropped_.fetch_add(frames - n, std::memory_order_relaxed);
  return n;
}

size_t AudioRingBuffer::Read(std::span<float> out) {
  const size_t ch = static_cast<size_t>(channels_);
  const size_t frames = out.size() / ch;
  const uint64_t tail = tail_.load(std::memory_order_relaxed);
  const uint64_t head = head_.load(std::memory_order_acquire);
  const size_t n = std::min(frames, static_cast<size_t>(head - tail));
  for (size_t done = 0; done < n;) {
    const size_t at = static_cast<size_t>((tail + done) % capacity_);
    const size_t run = std::min(n - done, capacity_ - at);
    std::copy_n(samples_.data() + at * ch, run * ch, out.data() + done * ch);
    done += run;
  }
  // Releases the slots only once they are copied out, since the writer may refill them at once.
  tail_.store(tail + n, std::memory_order_release);
  // Also clears a trailing partial frame of `out`.
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(n * ch), out.end(), 0.f);
  delivered_.fetch_add(n, std::memory_order_relaxed);
  if (n < frames) underrun_.fetch_add(frames - n, std::memory_order_relaxed);
  return n;
}

}  // namespace engine
