#pragma once
// PlacementBudget: how many voxels of cubes other members placed this viewer holds, per
// sender and in all. A placement that does not fit makes room the way the avatar limit
// does: a sender over its share loses its oldest placements first, and when the whole
// budget is full the farthest placements from the viewer go (the older of two equally
// far). A placement farther than every one it would displace, or larger than a budget
// on its own, is refused instead.
//
//   PlacementBudget budget;
//   auto decision = budget.Admit(uid, voxels.size(), position, viewer);
//   for (uint64_t gone : decision.evicted) DropPlacement(gone);
//   if (decision.admitted) Keep(decision.ticket, cube);
//   budget.Release(ticket);                          // the cube went some other way
//
// Pure bookkeeping: the caller removes what it is told to. Main thread only.

#include "engine/Math/Vector3.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hv {

class PlacementBudget {
 public:
  struct Limits {
    // One full creation per sender; three senders' worth in all.
    std::size_t perSender = 20000;
    std::size_t total = 60000;
  };
  struct Decision {
    bool admitted = false;
    uint64_t ticket = 0;            // names the admitted placement
    std::vector<uint64_t> evicted;  // placements the caller must remove, oldest first
  };

  PlacementBudget() = default;
  explicit PlacementBudget(Limits limits) : limits_(limits) {}

  Decision Admit(uint32_t sender, std::size_t voxels, engine::Vector3 position, engine::Vector3 viewer);
  void Release(uint64_t ticket);

  std::size_t Total() const;
  std::size_t OfSender(uint32_t sender) const;
  const Limits& limits() const { return limits_; }

 private:
  struct Entry {
    uint64_t ticket = 0;
    uint32_t sender = 0;
    std::size_t voxels = 0;
    engine::Vector3 position;
  };

  Limits limits_;
  std::vector<Entry> entries_;  // oldest first
  uint64_t nextTicket_ = 1;
};

}  // namespace hv
