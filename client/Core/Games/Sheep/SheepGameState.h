#pragma once
// SheepGameState: the sheep game as records, apart from its scene objects: the sheep of
// every slot's pen, which of our sheep other players carry, the local player's money and
// carrying, and the state record it sends every second. SheepGamePresenter mirrors it
// into sheep objects through the Listener; the record of each other player arrives
// through Receive, its sender's uid and slot taken from the server's stamp. A theft of
// one of our sheep needs our own view of the carry: the thief seen carrying it in an
// earlier record (the scene shows a carry only when the carrier stands by the sheep),
// and the claim made while it carries it or soon after it let go (the throw's flight).
//
//   SheepGameState state(catalog, listener);
//   state.Start(slot, uid);                      // the three white sheep of the own pen
//   state.Receive(record, senderUid, senderSlot);
//   Send(state.SendData()); state.MarkSent();
//
// Main thread only.

#include "Core/Records/Action/SheepWSData.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace hv {

class SheepGameState {
 public:
  // What the scene does for the state. Each call names one sheep by its record.
  class Listener {
   public:
    virtual ~Listener() = default;
    // A sheep appears in the pen of sheep.slotNumber (at that slot's spawn point).
    virtual void OnSheepShown(const SheepData& sheep) = 0;
    virtual void OnSheepRemoved(const SheepData& sheep) = 0;
    // One of our sheep goes into the hand of the other player `carrierUid`; false when
    // that player is not in the world, and then nothing is recorded.
    virtual bool OnSheepCarried(uint32_t carrierUid, const SheepData& sheep) = 0;
    // One of our sheep that another player carried goes back to our spawn point.
    virtual void OnSheepReturned(const SheepData& sheep) = 0;
  };

  // The record of each sheep type's template (its wool value and price); none when the
  // type has no template, and then a sheep of it is not shown.
  using Catalog = std::function<std::optional<SheepData>(SheepType)>;

  static constexpr int StartSheepCount = 3;
  // The most sheep one pen mirrors from a record: a larger list is cut, not shown.
  static constexpr size_t MaxPenSheep = 100;
  // How long after we last saw a player carry our sheep its theft may still be claimed
  // (seconds): a throw's flight into its pen and the next send.
  static constexpr double TheftProofSeconds = 5.0;

  // Seconds of the game's clock; the engine's time when none is given.
  using Clock = std::function<double()>;
  SheepGameState(Catalog catalog, Listener& listener, Clock clock = {});

  // A pen of this world (its sheep spawn point exists). Records of slots without one are
  // ignored.
  void AddPen(int32_t slot);
  bool HasPen(int32_t slot) const { return pens_.count(slot) != 0; }
  // Our slot and uid, and StartSheepCount white sheep in our pen.
  void Start(int32_t selfSlot, uint32_t uid);

  int32_t SelfSlot() const { return selfSlot_; }
  // The sheep of a pen, oldest first.
  const std::vector<SheepData>& Pen(int32_t slot) const;
  const SheepData* Find(int32_t slot, const std::string& sheepId) const;
  const SheepWSData& SendData() const { return sendData_; }

  // --- Money ---
  int32_t CurrentMoney() const { return currentMoney_; }
  void AddWool(int32_t woolValue);
  // Pays `price` for a new own sheep of `type`; false (nothing changes) when the money
  // does not reach it.
  bool TryBuy(SheepType type, int32_t price);
  // A new sheep of `type` in our pen; none when the type has no template.
  std::optional<SheepData> CreateOwnSheep(SheepType type);

  // --- The local player's carrying ---
  const std::string& TouchingSheep() const { return touching_; }
  const std::string& GrabbedSheep() const { return grabbed_; }
  int32_t GrabbedSlot() const { return grabbedSlot_; }
  bool CanGrab() const { return !touching_.empty() && grabbed_.empty(); }
  bool CanThrow() const { return !grabbed_.empty(); }
  void TouchBegin(int32_t slot, const std::string& sheepId);
  void TouchEnd(const std::string& sheepId);
  // The touched sheep becomes the carried one; another player's sheep is announced as
  // robbing_sheep. Empty when nothing can be grabbed.
  std::string Grab();
  // Ends the carrying (a throw, or a hit that makes the player drop it): the carried
  // sheep's id, empty when none. The robbing sheep stays announced until it was sent.
  std::string Release();
  // The sheep of pen `slot` entered our pen: another slot's sheep becomes ours
  // (robbed_sheep). False when it was ours already or is unknown.
  bool EnterOwnPen(int32_t slot, const std::string& sheepId);

  // --- Other players ---
  // Applies another player's record; `senderUid` and `senderSlot` (1-based) are the
  // server's stamp and the room's slot of that uid, not what the record says.
  void Receive(const SheepWSData& record, uint32_t senderUid, int32_t senderSlot);
  // The player left: the sheep of ours it carried goes back to our spawn point.
  void PlayerLeft(uint32_t uid);
  // The other player carrying this sheep of ours; 0 when none.
  uint32_t CarrierOf(const std::string& sheepId) const;

  // After a send of SendData(): a robbing sheep released meanwhile is now cleared.
  void MarkSent();

 private:
  std::vector<SheepData>& PenOf(int32_t slot) { return pens_[slot]; }
  bool Show(const SheepData& sheep);
  void Remove(int32_t slot, const std::string& sheepId);
  void UpdateOwnList();
  void ReturnCarried(uint32_t uid);
  void SetRobbing(const SheepData& sheep);
  void ClearRobbing();

  // The last carry of each of our sheep we saw: who, and when we last saw it.
  struct SeenCarry {
    uint32_t uid = 0;
    double lastSeen = -std::numeric_limits<double>::infinity();
  };
  bool TheftProven(uint32_t senderUid, const std::string& sheepId) const;

  Catalog catalog_;
  Listener& listener_;
  Clock clock_;
  std::map<std::string, SeenCarry> seenCarries_;
  int32_t selfSlot_ = 0;
  int32_t currentMoney_ = 0;
  std::map<int32_t, std::vector<SheepData>> pens_;
  std::map<uint32_t, std::string> carriedBy_;  // other player → our sheep in its hand
  std::string touching_;
  int32_t touchingSlot_ = 0;
  std::string grabbed_;
  int32_t grabbedSlot_ = 0;
  SheepWSData sendData_;
  // robbing_sheep set since the last send: kept until it was sent once, so that the
  // owner sees the steal live even when throw and landing fall between two sends.
  bool robbingUnsent_ = false;
  bool clearRobbingAfterSend_ = false;
};

}  // namespace hv
