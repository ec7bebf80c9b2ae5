#pragma once
// GraphicsBuffer: a fixed number of same-sized elements for the GPU, such as the
// per-instance matrices or colours of an instanced draw. Its capacity is set once;
// SetData copies elements in, and the renderer uploads a changed buffer before the
// next draw that reads it.
//
//   auto matrices = std::make_shared<engine::GraphicsBuffer>(20000, sizeof(engine::Matrix4));
//   matrices->SetData(std::span<const engine::Matrix4>(list));   // elements 0 to list.size() - 1
//   renderer->SetInstanceBuffers(matrices, colors);
//   matrices->Release();                                         // draws nothing; the GPU copy goes soon
//
// Writing past the capacity is an ArgumentOutOfRangeException; nothing is written
// then. Main thread only.

#include "engine/Core/Exception.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace engine {

class GraphicsBuffer {
 public:
  // `count` elements of `stride` bytes; stride is a multiple of 4.
  GraphicsBuffer(int count, int stride) : count_(count), stride_(stride) {
    if (count <= 0) throw ArgumentOutOfRangeException("a graphics buffer holds at least one element");
    if (stride <= 0 || stride % 4 != 0) {
      throw ArgumentOutOfRangeException("a graphics buffer element is a positive multiple of 4 bytes");
    }
    bytes_.resize(static_cast<std::size_t>(count) * static_cast<std::size_t>(stride));
    static std::atomic<int64_t> next{1};
    id_ = next++;
  }
  GraphicsBuffer(const GraphicsBuffer&) = delete;
  GraphicsBuffer& operator=(const GraphicsBuffer&) = delete;

  int count() const { return count_; }
  int stride() const { return stride_; }
  int64_t id() const { return id_; }
  // Bumped by every write: the renderer's copy is current while the versions match.
  uint64_t version() const { return version_; }
  bool released() const { return released_; }
  const std::vector<std::byte>& bytes() const { return bytes_; }

  // Elements from `start` on, each of exactly the buffer's stride.
  template <class T>
  void SetData(std::span<const T> elements, int start = 0) {
    if (static_cast<int>(sizeof(T)) != stride_) {
      throw ArgumentException("an element of this graphics buffer is " + std::to_string(stride_) + " bytes");
    }
    if (start < 0 || static_cast<std::size_t>(start) + elements.size() > static_cast<std::size_t>(count_)) {
      throw ArgumentOutOfRangeException("the elements do not fit in the graphics buffer");
    }
    if (elements.empty()) return;
    std::memcpy(bytes_.data() + static_cast<std::size_t>(start) * static_cast<std::size_t>(stride_), elements.data(),
                elements.size_bytes());
    ++version_;
  }
  // Lets go of the GPU copy; the buffer draws nothing afterwards.
  void Release() {
    released_ = true;
    ++version_;
  }

 private:
  int count_;
  int stride_;
  int64_t id_ = 0;
  uint64_t version_ = 1;
  bool released_ = false;
  std::vector<std::byte> bytes_;
};

}  // namespace engine
