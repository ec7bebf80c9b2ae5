/*
 * Weighs placements by voxels and faces and decides which must go for another to fit. Admit and
 * Grow both ask Plan, which only flags entries, then hand the flags to Evict, which removes them
 * and reports their tickets. The flags go by position in entries_, so the list must not change
 * between the two calls. Arrivals are appended and removals keep the order, which is how the list
 * stays oldest first.
 */
#include "Core/Games/Craft/PlacementBudget.h"

#include <algorithm>

namespace hv {

namespace {

using Cost = PlacementBudget::Cost;

Cost operator+(Cost a, Cost b) { return {a.voxels + b.voxels, a.faces + b.faces}; }
Cost operator-(Cost a, Cost b) { return {a.voxels - b.voxels, a.faces - b.faces}; }
bool Within(Cost c, std::size_t voxels, std::size_t faces) { return c.voxels <= voxels && c.faces <= faces; }

}  // namespace

std::optional<std::vector<bool>> PlacementBudget::Plan(uint32_t sender, Cost cost, engine::Vector3 position,
                                                       engine::Vector3 viewer, std::optional<std::size_t> self) const {
  const auto withinShare = [&](Cost c) { return Within(c, limits_.perSender, limits_.perSenderFaces); };
  const auto withinTotal = [&](Cost c) { return Within(c, limits_.total, limits_.totalFaces); };
  const Cost held = self ? entries_[*self].cost : Cost{};
  // Evicting others cannot help a placement too large by itself. With the default limits an open
  // one of 20000 voxels cannot grow by 1: 20001 is over the share, whatever else is held.
  if (!withinShare(held + cost) || !withinTotal(held + cost)) return std::nullopt;
  // Planned on flags first: a refusal must leave every placement standing.
  std::vector<bool> gone(entries_.size(), false);
  Cost total, own;
  for (const Entry& e : entries_) {
    total = total + e.cost;
    if (e.sender == sender) own = own + e.cost;
  }
  // Stops as soon as the share fits. With the default limits, a sender holding 12000 and then 6000
  // voxels who adds 5000 would reach 23000: the older goes, 11000 fits and the newer stays.
  for (std::size_t i = 0; i < entries_.size() && !withinShare(own + cost); ++i) {
    if (entries_[i].sender != sender || entries_[i].open || i == self) continue;
    gone[i] = true;
    own = own - entries_[i].cost;
    total = total - entries_[i].cost;
  }
  if (!withinShare(own + cost)) return std::nullopt;  // only open ones of its own left
  const float distance = engine::Vector3::Distance(position, viewer);
  // Each pass flags one entry or refuses, so the loop ends. For a newcomer 10 away and others at
  // 4, 10 and 25, the one at 25 goes first, then the one at 10, since a tie favours the newcomer;
  // if that is not enough, the plan is refused.
  while (!withinTotal(total + cost)) {
    std::size_t farthest = entries_.size();
    // Below any real distance, so an entry right at the viewer can still be picked.
    float farthestDistance = -1;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (gone[i] || entries_[i].open || i == self) continue;
      const float d = engine::Vector3::Distance(entries_[i].position, viewer);
      if (d > farthestDistance) farthest = i, farthestDistance = d;
    }
    // Nothing nearer to give way: the newcomer is the one left out.
    if (farthest == entries_.size() || farthestDistance < distance) return std::nullopt;
    gone[farthest] = true;
    total = total - entries_[farthest].cost;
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

PlacementBudget::Decision PlacementBudget::Admit(uint32_t sender, Cost cost, engine::Vector3 position,
                                                 engine::Vector3 viewer) {
  Decision decision;
  const auto gone = Plan(sender, cost, position, viewer, std::nullopt);
  // A refusal carries ticket 0, which no placement gets since numbering starts at 1.
  if (!gone) return decision;
  Evict(*gone, decision);
  decision.admitted = true;
  decision.ticket = nextTicket_++;
  entries_.push_back(Entry{decision.ticket, sender, cost, position});
  return decision;
}

PlacementBudget::Decision PlacementBudget::Open(uint32_t sender, engine::Vector3 position, engine::Vector3 viewer) {
  Decision decision = Admit(sender, {}, position, viewer);
  entries_.back().open = true;
  return decision;
}

PlacementBudget::Decision PlacementBudget::Grow(uint64_t ticket, std::size_t voxels, engine::Vector3 viewer) {
  Decision decision;
  const auto self = std::find_if(entries_.begin(), entries_.end(), [ticket](const Entry& e) { return e.ticket == ticket; });
  if (self == entries_.end() || !self->open) return decision;
  const auto gone = Plan(self->sender, {voxels, 0}, self->position, viewer,
                         static_cast<std::size_t>(self - entries_.begin()));
  if (!gone) return decision;
  Evict(*gone, decision);
  // Evict has replaced the list, so `self` no longer points into it and the entry is found again
  // by its ticket. Plan never flags it, so it is still there.
  for (Entry& e : entries_) {
    if (e.ticket == ticket) e.cost.voxels += voxels;
  }
  decision.admitted = true;
  decision.ticket = ticket;
  return decision;
}

void PlacementBudget::Close(uint64_t ticket, std::size_t faces) {
  for (Entry& e : entries_) {
    if (e.ticket == ticket && e.open) {
      e.open = false;
      e.cost.faces = faces;
    }
  }
}

void PlacementBudget::Release(uint64_t ticket) {
  std::erase_if(entries_, [ticket](const Entry& e) { return e.ticket == ticket; });
}

std::size_t PlacementBudget::Total() const {
  std::size_t sum = 0;
  for (const Entry& e : entries_) sum += e.cost.voxels;
  return sum;
}

std::size_t PlacementBudget::TotalFaces() const {
  std::size_t sum = 0;
  for (const Entry& e : entries_) sum += e.cost.faces;
  return sum;
}

std::size_t PlacementBudget::OfSender(uint32_t sender) const {
  std::size_t sum = 0;
  for (const Entry& e : entries_) sum += e.sender == sender ? e.cost.voxels : 0;
  return sum;
}

}  // namespace hv
