/*
 * Keeps each slot's sheep as records and turns other players' records into changes of them. AddPen
 * has to run before Start, since a slot without a pen gets no sheep. Changes to our own pen end in
 * UpdateOwnList, which copies it into the outgoing record; grabbing, releasing and taking in a
 * sheep write the robbing and robbed fields beside it. Receive judges a theft first, then mirrors
 * the sender's pen, then notes what it carries, so a carry can prove only a later record's claim.
 */
#include "Core/Games/Sheep/SheepGameState.h"

#include "engine/Core/FrameLoop.h"
#include "engine/Data/Uuid.h"

#include <algorithm>
#include <utility>

namespace hv {

namespace {

// Lets Pen return a reference for an unknown slot without adding a pen, which would make HasPen
// true for it.
const std::vector<SheepData> kNoSheep;

// The predicate holds the id by reference, so the string must outlive the search.
auto ById(const std::string& sheepId) {
  return [&sheepId](const SheepData& s) { return s.sheepID == sheepId; };
}

}  // namespace

SheepGameState::SheepGameState(Catalog catalog, Listener& listener, Clock clock)
    : catalog_(std::move(catalog)),
      listener_(listener),
      clock_(clock ? std::move(clock) : Clock([] { return engine::Time::time(); })) {}

void SheepGameState::AddPen(int32_t slot) { pens_.try_emplace(slot); }

void SheepGameState::Start(int32_t selfSlot, uint32_t uid) {
  selfSlot_ = selfSlot;
  sendData_.uid = uid;
  sendData_.slot_number = selfSlot;
  if (!HasPen(selfSlot)) return;
  for (int i = 0; i < StartSheepCount; ++i) CreateOwnSheep(SheepType::White);
}

const std::vector<SheepData>& SheepGameState::Pen(int32_t slot) const {
  auto it = pens_.find(slot);
  return it == pens_.end() ? kNoSheep : it->second;
}

const SheepData* SheepGameState::Find(int32_t slot, const std::string& sheepId) const {
  // The result points into the pen's vector: adding or removing sheep there can invalidate it.
  const auto& pen = Pen(slot);
  auto it = std::find_if(pen.begin(), pen.end(), ById(sheepId));
  return it == pen.end() ? nullptr : &*it;
}

void SheepGameState::AddWool(int32_t woolValue) { currentMoney_ += woolValue; }

bool SheepGameState::TryBuy(SheepType type, int32_t price) {
  // Money equal to the price is enough: 5 held at price 5 leaves 0.
  if (price > currentMoney_) return false;
  currentMoney_ -= price;
  CreateOwnSheep(type);
  return true;
}

std::optional<SheepData> SheepGameState::CreateOwnSheep(SheepType type) {
  SheepData sheep;
  sheep.sheepType = type;
  sheep.slotNumber = selfSlot_;
  sheep.sheepID = engine::Uuid::NewV4();
  if (!Show(sheep)) return std::nullopt;
  UpdateOwnList();
  // Returns the pen's record, which has the template's wool value and price; the local one has
  // only type, slot and id.
  return *Find(selfSlot_, sheep.sheepID);
}

// The shown record keeps the template's type, wool value and price; id and slot are the
// record's. A pen shows each id once.
bool SheepGameState::Show(const SheepData& sheep) {
  if (sheep.sheepID.empty() || !HasPen(sheep.slotNumber)) return false;
  auto& pen = PenOf(sheep.slotNumber);
  if (std::find_if(pen.begin(), pen.end(), ById(sheep.sheepID)) != pen.end()) return false;
  std::optional<SheepData> shown = catalog_(sheep.sheepType);
  if (!shown) return false;
  shown->sheepID = sheep.sheepID;
  shown->slotNumber = sheep.slotNumber;
  pen.push_back(*shown);
  listener_.OnSheepShown(*shown);
  return true;
}

void SheepGameState::Remove(int32_t slot, const std::string& sheepId) {
  auto& pen = PenOf(slot);
  auto it = std::find_if(pen.begin(), pen.end(), ById(sheepId));
  if (it == pen.end()) return;
  // Copied because erase destroys the record, and the listener is told only after all state is
  // settled.
  const SheepData removed = *it;
  pen.erase(it);
  if (grabbed_ == sheepId && grabbedSlot_ == slot) {
    // The sheep in our hand is gone (its owner no longer has it): nothing is carried.
    grabbed_.clear();
    ClearRobbing();
  }
  if (touching_ == sheepId && touchingSlot_ == slot) touching_.clear();
  if (slot == selfSlot_) {
    if (uint32_t carrier = CarrierOf(sheepId)) carriedBy_.erase(carrier);
    // Forgets the carry too, so that a thief still repeating its old robbed_sheep proves nothing
    // if we take the sheep back.
    seenCarries_.erase(sheepId);
    UpdateOwnList();
  }
  listener_.OnSheepRemoved(removed);
}

void SheepGameState::UpdateOwnList() { sendData_.owned_sheep_list = Pen(selfSlot_); }

void SheepGameState::TouchBegin(int32_t slot, const std::string& sheepId) {
  if (!grabbed_.empty() || Find(slot, sheepId) == nullptr) return;
  touching_ = sheepId;
  touchingSlot_ = slot;
}

void SheepGameState::TouchEnd(const std::string& sheepId) {
  // Only the latest touch counts: after touching A and then B, leaving A keeps B.
  if (sheepId == touching_ && sheepId != grabbed_) touching_.clear();
}

std::string SheepGameState::Grab() {
  if (!CanGrab()) return {};
  const SheepData* sheep = Find(touchingSlot_, touching_);
  touching_.clear();
  if (sheep == nullptr) return {};
  grabbed_ = sheep->sheepID;
  grabbedSlot_ = sheep->slotNumber;
  if (sheep->slotNumber != selfSlot_) SetRobbing(*sheep);
  return grabbed_;
}

std::string SheepGameState::Release() {
  std::string released = std::move(grabbed_);
  grabbed_.clear();
  if (released.empty()) return released;
  ClearRobbing();
  return released;
}

void SheepGameState::SetRobbing(const SheepData& sheep) {
  sendData_.robbing_sheep = sheep;
  robbingUnsent_ = true;
  clearRobbingAfterSend_ = false;
}

// A robbing sheep not yet sent stays until MarkSent. Grab and Release between two sends thus leave
// its id in the next record, and the clearing follows that send. A new grab before then cancels
// the pending clearing, so the new sheep is not wiped.
void SheepGameState::ClearRobbing() {
  if (robbingUnsent_) {
    clearRobbingAfterSend_ = true;
    return;
  }
  sendData_.robbing_sheep = SheepData{};
}

void SheepGameState::MarkSent() {
  robbingUnsent_ = false;
  if (clearRobbingAfterSend_) {
    clearRobbingAfterSend_ = false;
    sendData_.robbing_sheep = SheepData{};
  }
}

bool SheepGameState::EnterOwnPen(int32_t slot, const std::string& sheepId) {
  if (slot == selfSlot_) return false;
  const SheepData* found = Find(slot, sheepId);
  if (found == nullptr || Find(selfSlot_, sheepId) != nullptr) return false;
  // Copied before the erase below, which invalidates the pointer into the other pen.
  SheepData sheep = *found;
  auto& from = PenOf(sheep.slotNumber);
  from.erase(std::find_if(from.begin(), from.end(), ById(sheepId)));
  sheep.slotNumber = selfSlot_;
  PenOf(selfSlot_).push_back(sheep);
  UpdateOwnList();
  // Stays set until the next sheep is taken, so later records repeat the claim; an owner that
  // first saw the carry in one record can accept the theft from the next.
  sendData_.robbed_sheep = sheep;
  if (grabbed_ == sheepId) {
    grabbed_.clear();
    ClearRobbing();
  }
  return true;
}

uint32_t SheepGameState::CarrierOf(const std::string& sheepId) const {
  for (const auto& [uid, carried] : carriedBy_) {
    if (carried == sheepId) return uid;
  }
  return 0;
}

void SheepGameState::ReturnCarried(uint32_t uid) {
  auto it = carriedBy_.find(uid);
  if (it == carriedBy_.end()) return;
  // Taken out first, since erasing the entry destroys its string.
  const std::string sheepId = std::move(it->second);
  carriedBy_.erase(it);
  // Let go: its theft may still be claimed for a while, the flight into the thief's pen.
  if (auto seen = seenCarries_.find(sheepId); seen != seenCarries_.end() && seen->second.uid == uid) {
    seen->second.lastSeen = clock_();
  }
  if (const SheepData* sheep = Find(selfSlot_, sheepId)) listener_.OnSheepReturned(*sheep);
}

void SheepGameState::PlayerLeft(uint32_t uid) { ReturnCarried(uid); }

void SheepGameState::Receive(const SheepWSData& record, uint32_t senderUid, int32_t senderSlot) {
  if (senderUid == 0 || senderSlot == selfSlot_ || !HasPen(senderSlot)) return;
  auto& ownPen = PenOf(selfSlot_);
  auto own = [&](const std::string& id) -> const SheepData* {
    auto it = std::find_if(ownPen.begin(), ownPen.end(), ById(id));
    return it == ownPen.end() ? nullptr : &*it;
  };

  // A theft of one of our sheep counts only when we saw this sender carry it: the
  // record's word alone, even naming the sheep as carried too, removes nothing.
  const std::string& robbed = record.robbed_sheep.sheepID;
  // Runs before the mirroring: once a proven sheep has left our pen, this same record's list can
  // show it in the sender's.
  if (!robbed.empty() && own(robbed) != nullptr && TheftProven(senderUid, robbed)) Remove(selfSlot_, robbed);

  // Mirror the sender's pen: every sheep in it is the sender's, whatever its record says.
  std::set<std::string> listed;
  for (const SheepData& sheep : record.owned_sheep_list) {
    // Counts distinct ids, ours included. Of 120 distinct ids the first 100 are kept, and a sheep
    // shown earlier but now past the cut is removed below.
    if (listed.size() >= MaxPenSheep) break;
    if (sheep.sheepID.empty() || !listed.insert(sheep.sheepID).second) continue;
    if (own(sheep.sheepID) != nullptr) continue;  // ours stays ours unless stolen (above)
    SheepData shown = sheep;
    shown.slotNumber = senderSlot;
    Show(shown);
  }
  // Collected first because Remove erases from the vector being walked.
  std::vector<std::string> gone;
  for (const SheepData& sheep : Pen(senderSlot)) {
    if (!listed.count(sheep.sheepID)) gone.push_back(sheep.sheepID);
  }
  for (const std::string& id : gone) Remove(senderSlot, id);

  // The sheep of ours the sender carries now.
  const std::string& robbing = record.robbing_sheep.sheepID;
  if (robbing.empty()) {
    ReturnCarried(senderUid);
    return;
  }
  const SheepData* sheep = own(robbing);
  if (sheep == nullptr) return;
  auto carried = carriedBy_.find(senderUid);
  // The same carry again only renews its time; the listener is not called twice.
  if (carried != carriedBy_.end() && carried->second == robbing) {
    seenCarries_[robbing] = {senderUid, clock_()};
    return;
  }
  const SheepData inHand = *sheep;
  if (!listener_.OnSheepCarried(senderUid, inHand)) return;
  const uint32_t other = CarrierOf(robbing);
  // Erased without OnSheepReturned, as the sheep is already in the new hand. ReturnCarried below
  // then puts back a different sheep the sender held before.
  if (other != 0) carriedBy_.erase(other);  // one hand per sheep: the latest carry shown holds it
  ReturnCarried(senderUid);
  carriedBy_[senderUid] = robbing;
  seenCarries_[robbing] = {senderUid, clock_()};
}

bool SheepGameState::TheftProven(uint32_t senderUid, const std::string& sheepId) const {
  auto carried = carriedBy_.find(senderUid);
  if (carried != carriedBy_.end() && carried->second == sheepId) return true;
  auto seen = seenCarries_.find(sheepId);
  // After letting go, only the last carrier seen can claim, up to and including the limit: let go
  // at 10, a claim at 11.5 passes and one at 16 fails.
  return seen != seenCarries_.end() && seen->second.uid == senderUid &&
         clock_() - seen->second.lastSeen <= TheftProofSeconds;
}

}  // namespace hv
