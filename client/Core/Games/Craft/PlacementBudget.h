#pragma once
// PlacementBudget: how many voxels of cubes other members placed this viewer holds, and
// how many faces they draw, per sender and in all: voxels that touch nothing draw six
// faces each where a solid creation draws a fraction of one, so a count of voxels alone
// let scattered ones cost every viewer several times the memory and fill. A placement that does not fit makes room the way the avatar limit
// does: a sender over its share loses its oldest placements first, and when the whole
// budget is full the farthest placements from the viewer go (the older of two equally
// far). A placement farther than every one it would displace, or larger than a budget
// on its own, is refused instead. A member's creation still streaming in is held open:
// it grows voxel by voxel under the same rules, and nothing evicts it until it closes.
//
//   PlacementBudget budget;
//   auto decision = budget.Admit(uid, {voxels.size(), faces}, position, viewer);
//   for (uint64_t gone : decision.evicted) DropPlacement(gone);
//   if (decision.admitted) Keep(decision.ticket, cube);
//   budget.Release(ticket);                          // the cube went some other way
//   auto open = budget.Open(uid, position, viewer);  // a creation begins
//   budget.Grow(open.ticket, 1, viewer);             // each voxel it streams
//   budget.Close(open.ticket, faces);                // complete, drawing `faces` merged:
//                                                    // evictable from now on
//
// Pure bookkeeping: the caller removes what it is told to. Main thread only.

#include "engine/Math/Vector3.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace hv {

class PlacementBudget {
 public:
  struct Limits {
    // One full creation per sender; three senders' worth in all.
    std::size_t perSender = 20000;
    std::size_t total = 60000;
    // Drawn faces: a one-voxel-thick wall of a full creation per sender (about two a
    // voxel), and about 45 MB of meshes, their copies and colliders in all.
    std::size_t perSenderFaces = 40000;
    std::size_t totalFaces = 120000;
  };
  // What a placement holds: its voxels and the faces its merged mesh draws.
  struct Cost {
    std::size_t voxels = 0;
    std::size_t faces = 0;
  };
  struct Decision {
    bool admitted = false;
    uint64_t ticket = 0;            // names the admitted placement
    std::vector<uint64_t> evicted;  // placements the caller must remove, oldest first
  };

  PlacementBudget() = default;
  explicit PlacementBudget(Limits limits) : limits_(limits) {}

  Decision Admit(uint32_t sender, Cost cost, engine::Vector3 position, engine::Vector3 viewer);
  // A placement of no voxels yet that grows while it is open; always admitted.
  Decision Open(uint32_t sender, engine::Vector3 position, engine::Vector3 viewer);
  // `voxels` more for an open placement, making room as Admit does; refused when it
  // does not fit (or the ticket is not open), leaving everything as it was. Streamed
  // voxels count no faces until the creation closes: the stream is one a member, capped
  // in voxels, and its faces are known once it is whole.
  Decision Grow(uint64_t ticket, std::size_t voxels, engine::Vector3 viewer);
  // The creation is whole and draws `faces`; room for them is made by the next arrival.
  void Close(uint64_t ticket, std::size_t faces);
  void Release(uint64_t ticket);

  // Voxels held.
  std::size_t Total() const;
  std::size_t OfSender(uint32_t sender) const;
  std::size_t TotalFaces() const;
  const Limits& limits() const { return limits_; }

 private:
  struct Entry {
    uint64_t ticket = 0;
    uint32_t sender = 0;
    Cost cost;
    engine::Vector3 position;
    bool open = false;
  };

  // Which entries must go for `cost` more of `sender` at `position` (on top of entry
  // `self`, when given); nothing when it cannot fit.
  std::optional<std::vector<bool>> Plan(uint32_t sender, Cost cost, engine::Vector3 position,
                                        engine::Vector3 viewer, std::optional<std::size_t> self) const;
  // Removes the planned entries, naming them in `decision`.
  void Evict(const std::vector<bool>& gone, Decision& decision);

  Limits limits_;
  std::vector<Entry> entries_;  // oldest first
  uint64_t nextTicket_ = 1;
};

}  // namespace hv
