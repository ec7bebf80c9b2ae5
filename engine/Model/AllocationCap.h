#pragma once
// A cap on what the current thread allocates through operator new while a cap stands
// (internal to engine/Model).
//
// The Draco library sizes some tables from counts it only checks against the bytes
// left in its stream: a symbol table may declare 64 symbols a byte and costs 12 bytes
// a symbol, so a payload can make it allocate hundreds of times its size before the
// table fails. No check ahead of decoding reaches into every table of every
// attribute, so the decode runs under a cap: an allocation that would take the
// thread's live bytes past it throws std::bad_alloc, which unwinds the library's own
// vectors and ends the decode.
//
//   AllocationCap cap(bounds.bytes);
//   try { decoder.Decode(...); } catch (const std::bad_alloc&) { if (cap.Exceeded()) ...; }
//
// A cap stands for its own thread only; one made under another stands alone until it
// ends.

#include <cstdint>

namespace engine::gltf_detail {

class AllocationCap {
 public:
  explicit AllocationCap(uint64_t bytes);
  ~AllocationCap();
  AllocationCap(const AllocationCap&) = delete;
  AllocationCap& operator=(const AllocationCap&) = delete;

  // Whether an allocation was refused.
  bool Exceeded() const { return exceeded_; }
  // The most bytes live at once under the cap (as the allocator sized them).
  uint64_t Peak() const { return peak_; }

 private:
  friend struct AllocationCapAccess;
  uint64_t limit_;
  uint64_t live_ = 0;
  uint64_t peak_ = 0;
  bool exceeded_ = false;
  AllocationCap* outer_;
};

}  // namespace engine::gltf_detail
