#include "Core/Games/Craft/PlacementBudget.h"

#include <algorithm>

namespace hv {

std::optional<std::vector<bool>> PlacementBudget::Plan(uint32_t sender, std::size_t voxels, engine::Vector3 position,
                                                       engine::Vector3 viewer, std::optional<std::size_t> self) const {
  const std::size_t held = self ? entries_[*self].voxels : 0;
  if (held + voxels > limits_.perSender || held + voxels > limits_.total) return std::nullopt;
  // Planned on flags first: a refusal must leave every placement standing.
  std::vector<bool> gone(entries_.size(), false);
  std::size_t total = Total();
  std::size_t own = OfSender(sender);
  for (std::size_t i = 0; i < entries_.size() && own + voxels > limits_.perSender; ++i) {
    if (entries_[i].sender != sender || entries_[i].open || i == self) continue;
    gone[i] = true;
    own -= entries_[i].voxels;
    total -= entries_[i].voxels;
  }
  if (own + voxels > limits_.perSender) return std::nullopt;  // only open ones of its own left
  const float distance = engine::Vector3::Distance(position, viewer);
  while (total + voxels > limits_.total) {
    std::size_t farthest = entries_.size();
    float farthestDistance = -1;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (gone[i] || entries_[i].open || i == self) continue;
      const float d = engine::Vector3::Distance(entries_[i].position, viewer);
      if (d > farthestDistance) farthest = i, farthestDistance = d;
    }
    // Nothing nearer to give way: the newcomer is the one left out.
    if (farthest == entries_.size() || farthestDistance < distance) return std::nullopt;
    gone[farthest] = true;
    total -= entries_[farthest].voxels;
  }
  return gone;
}

void PlacementBudget::Evict(const std::vector<bool>& gone, Decision& decision) {
  std::vector<Entry> kept;
  kept.reserve(entries_.size() + 1);
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (gone[i]) {
      decision.evicted.push_back(entries_[i].ticket);
    } else {
      kept.push_back(entries_[i]);
    }
  }
  entries_ = std::move(kept);
}

PlacementBudget::Decision PlacementBudget::Admit(uint32_t sender, std::size_t voxels, engine::Vector3 position,
                                                 engine::Vector3 viewer) {
  Decision decision;
  const auto gone = Plan(sender, voxels, position, viewer, std::nullopt);
  if (!gone) return decision;
  Evict(*gone, decision);
  decision.admitted = true;
  decision.ticket = nextTicket_++;
  entries_.push_back(Entry{decision.ticket, sender, voxels, position});
  return decision;
}

PlacementBudget::Decision PlacementBudget::Open(uint32_t sender, engine::Vector3 position, engine::Vector3 viewer) {
  Decision decision = Admit(sender, 0, position, viewer);
  entries_.back().open = true;
  return decision;
}

PlacementBudget::Decision PlacementBudget::Grow(uint64_t ticket, std::size_t voxels, engine::Vector3 viewer) {
  Decision decision;
  const auto self = std::find_if(entries_.begin(), entries_.end(), [ticket](const Entry& e) { return e.ticket == ticket; });
  if (self == entries_.end() || !self->open) return decision;
  const auto gone = Plan(self->sender, voxels, self->position, viewer,
                         static_cast<std::size_t>(self - entries_.begin()));
  if (!gone) return decision;
  Evict(*gone, decision);
  for (Entry& e : entries_) {
    if (e.ticket == ticket) e.voxels += voxels;
  }
  decision.admitted = true;
  decision.ticket = ticket;
  return decision;
}

void PlacementBudget::Close(uint64_t ticket) {
  for (Entry& e : entries_) {
    if (e.ticket == ticket) e.open = false;
  }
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
