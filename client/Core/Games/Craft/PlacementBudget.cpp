#include "Core/Games/Craft/PlacementBudget.h"

namespace hv {

PlacementBudget::Decision PlacementBudget::Admit(uint32_t sender, std::size_t voxels, engine::Vector3 position,
                                                 engine::Vector3 viewer) {
  Decision decision;
  if (voxels > limits_.perSender || voxels > limits_.total) return decision;
  // Planned on a copy of the flags first: a refusal must leave every placement standing.
  std::vector<bool> gone(entries_.size(), false);
  std::size_t total = Total();
  std::size_t own = OfSender(sender);
  for (std::size_t i = 0; i < entries_.size() && own + voxels > limits_.perSender; ++i) {
    if (entries_[i].sender != sender) continue;
    gone[i] = true;
    own -= entries_[i].voxels;
    total -= entries_[i].voxels;
  }
  const float distance = engine::Vector3::Distance(position, viewer);
  while (total + voxels > limits_.total) {
    std::size_t farthest = entries_.size();
    float farthestDistance = -1;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (gone[i]) continue;
      const float d = engine::Vector3::Distance(entries_[i].position, viewer);
      if (d > farthestDistance) farthest = i, farthestDistance = d;
    }
    // Nothing nearer to give way: the newcomer is the one left out.
    if (farthest == entries_.size() || farthestDistance < distance) return decision;
    gone[farthest] = true;
    total -= entries_[farthest].voxels;
  }
  std::vector<Entry> kept;
  kept.reserve(entries_.size() + 1);
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (gone[i]) {
      decision.evicted.push_back(entries_[i].ticket);
    } else {
      kept.push_back(entries_[i]);
    }
  }
  decision.admitted = true;
  decision.ticket = nextTicket_++;
  kept.push_back(Entry{decision.ticket, sender, voxels, position});
  entries_ = std::move(kept);
  return decision;
}

void PlacementBudget::Release(uint64_t ticket) {
  std::erase_if(entries_, [ticket](const Entry& e) { return e.ticket == ticket; });
}

std::size_t PlacementBudget::Total() const {
  std::size_t sum = 0;
  for (const Entry& e : entries_) sum += e.voxels;
  return sum;
}

std::size_t PlacementBudget::OfSender(uint32_t sender) const {
  std::size_t sum = 0;
  for (const Entry& e : entries_) sum += e.sender == sender ? e.voxels : 0;
  return sum;
}

}  // namespace hv
