#include "Core/Games/Sheep/SheepGameState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace hv {
namespace {

// Templates: white pays 1 and costs 0, red pays 2 and costs 5; the others have none.
std::optional<SheepData> StateTemplate(SheepType type) {
  SheepData data;
  data.sheepType = type;
  if (type == SheepType::White) {
    data.woolValue = 1;
  } else if (type == SheepType::Red) {
    data.woolValue = 2;
    data.buyPrice = 5;
  } else {
    return std::nullopt;
  }
  return data;
}

// The game's clock of every player here, in seconds.
double now = 0;

// One player's game: its state and what the scene was asked to do.
struct PenPlayer : SheepGameState::Listener {
  PenPlayer(int32_t slot, uint32_t uid) : uid(uid), state(StateTemplate, *this, [] { return now; }) {
    for (int32_t s = 1; s <= 4; ++s) state.AddPen(s);
    state.Start(slot, uid);
  }
  void OnSheepShown(const SheepData& sheep) override { shown.push_back(sheep.sheepID); }
  void OnSheepRemoved(const SheepData& sheep) override { removed.push_back(sheep.sheepID); }
  bool OnSheepCarried(uint32_t carrier, const SheepData& sheep) override {
    if (!present.count(carrier)) return false;
    hands.push_back(sheep.sheepID);
    return true;
  }
  void OnSheepReturned(const SheepData& sheep) override { returned.push_back(sheep.sheepID); }

  // Sends to `to` as the server relays it: the stamp is this player's uid and slot.
  void SendTo(PenPlayer& to) const { to.state.Receive(state.SendData(), uid, state.SelfSlot()); }
  std::vector<std::string> Ids(int32_t slot) const {
    std::vector<std::string> ids;
    for (const auto& s : state.Pen(slot)) ids.push_back(s.sheepID);
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  std::string Own(int i) const { return state.Pen(state.SelfSlot()).at(i).sheepID; }

  uint32_t uid;
  SheepGameState state;
  std::set<uint32_t> present{101, 102, 103};
  std::vector<std::string> shown, removed, hands, returned;
};

// Every player sends to every other, once.
void Exchange(std::vector<PenPlayer*> players) {
  for (PenPlayer* from : players) {
    for (PenPlayer* to : players) {
      if (from != to) from->SendTo(*to);
    }
    from->state.MarkSent();
  }
}

TEST(SheepGameStateTest, AFreshPlayerHasThreeWhiteSheepInItsPenAndListsThem) {
  PenPlayer p(3, 103);
  const auto& pen = p.state.Pen(3);
  ASSERT_EQ(pen.size(), 3u);
  for (const SheepData& s : pen) {
    EXPECT_EQ(s.sheepType, SheepType::White);
    EXPECT_EQ(s.slotNumber, 3);
    EXPECT_EQ(s.woolValue, 1);
    EXPECT_EQ(s.sheepID.size(), 36u);
  }
  EXPECT_EQ(p.state.SendData().uid, 103u);
  EXPECT_EQ(p.state.SendData().slot_number, 3);
  EXPECT_EQ(p.state.SendData().owned_sheep_list.size(), 3u);
  EXPECT_FALSE(SheepWSData::IsSet(p.state.SendData().robbing_sheep));
}

TEST(SheepGameStateTest, BuyingNeedsTheWholePriceAndPutsTheSheepInTheOwnPen) {
  PenPlayer p(1, 101);
  p.state.AddWool(4);
  EXPECT_FALSE(p.state.TryBuy(SheepType::Red, 5));
  EXPECT_EQ(p.state.CurrentMoney(), 4);
  EXPECT_EQ(p.state.Pen(1).size(), 3u);
  p.state.AddWool(1);
  EXPECT_TRUE(p.state.TryBuy(SheepType::Red, 5));
  EXPECT_EQ(p.state.CurrentMoney(), 0);
  ASSERT_EQ(p.state.Pen(1).size(), 4u);
  EXPECT_EQ(p.state.Pen(1).back().sheepType, SheepType::Red);
  EXPECT_EQ(p.state.Pen(1).back().woolValue, 2);
  EXPECT_EQ(p.state.SendData().owned_sheep_list.size(), 4u);
  // A type without a template shows nothing and lists nothing.
  EXPECT_FALSE(p.state.CreateOwnSheep(SheepType::Blue));
  EXPECT_EQ(p.state.Pen(1).size(), 4u);
}

TEST(SheepGameStateTest, AStealSeenLiveMovesTheSheepForEveryPlayer) {
  PenPlayer a(1, 101), b(2, 102), c(3, 103);
  Exchange({&a, &b, &c});
  for (PenPlayer* p : {&a, &b, &c}) {
    EXPECT_EQ(p->Ids(1), a.Ids(1));
    EXPECT_EQ(p->Ids(2), b.Ids(2));
    EXPECT_EQ(p->Ids(3), c.Ids(3));
  }
  const std::string x = a.Own(0);

  // B grabs A's sheep: A sees it in B's hand.
  b.state.TouchBegin(1, x);
  ASSERT_TRUE(b.state.CanGrab());
  EXPECT_EQ(b.state.Grab(), x);
  EXPECT_EQ(b.state.SendData().robbing_sheep.sheepID, x);
  Exchange({&a, &b, &c});
  EXPECT_EQ(a.hands, std::vector<std::string>{x});
  EXPECT_EQ(a.state.CarrierOf(x), 102u);

  // B throws it into its pen: it is B's, and A drops its own copy at once.
  EXPECT_EQ(b.state.Release(), x);
  ASSERT_TRUE(b.state.EnterOwnPen(1, x));
  EXPECT_EQ(b.state.SendData().robbed_sheep.sheepID, x);
  EXPECT_EQ(b.state.SendData().robbed_sheep.slotNumber, 2);
  b.SendTo(a);
  b.SendTo(c);
  b.state.MarkSent();
  EXPECT_EQ(a.Ids(1).size(), 2u);
  EXPECT_EQ(a.state.CarrierOf(x), 0u);
  // C shows it in B's pen, and keeps A's copy until A's next record no longer lists it.
  EXPECT_EQ(c.Ids(2), b.Ids(2));
  EXPECT_EQ(c.Ids(1).size(), 3u);
  Exchange({&a, &b, &c});
  for (PenPlayer* p : {&a, &b, &c}) {
    EXPECT_EQ(p->Ids(1), a.Ids(1));
    EXPECT_EQ(p->Ids(2), b.Ids(2));
  }
  EXPECT_EQ(b.Ids(2).size(), 4u);
  EXPECT_FALSE(SheepWSData::IsSet(b.state.SendData().robbing_sheep));

  // A takes it back the same way; B's old robbed_sheep, still sent, takes nothing again.
  a.state.TouchBegin(2, x);
  a.state.Grab();
  Exchange({&a, &b, &c});
  a.state.Release();
  ASSERT_TRUE(a.state.EnterOwnPen(2, x));
  Exchange({&a, &b, &c});
  Exchange({&a, &b, &c});
  EXPECT_EQ(b.state.SendData().robbed_sheep.sheepID, x);
  EXPECT_EQ(a.Ids(1).size(), 3u);
  EXPECT_EQ(b.Ids(1), a.Ids(1));
  EXPECT_EQ(b.Ids(2).size(), 3u);
}

TEST(SheepGameStateTest, AStealBetweenTwoSendsReachesTheOwnerOnceItSawTheCarry) {
  PenPlayer a(1, 101), b(2, 102);
  Exchange({&a, &b});
  const std::string x = a.Own(1);
  b.state.TouchBegin(1, x);
  b.state.Grab();
  b.state.Release();
  ASSERT_TRUE(b.state.EnterOwnPen(1, x));
  // The one record names the sheep as carried and as stolen: A sees the carry only now.
  EXPECT_EQ(b.state.SendData().robbing_sheep.sheepID, x);
  Exchange({&a, &b});
  EXPECT_EQ(a.Ids(1).size(), 3u);
  EXPECT_EQ(a.hands, std::vector<std::string>{x});
  // The next record still names the theft, and now A has seen B carry it.
  now += 1;
  Exchange({&a, &b});
  EXPECT_EQ(a.Ids(1).size(), 2u);
  EXPECT_EQ(a.Ids(2), b.Ids(2));
  EXPECT_FALSE(SheepWSData::IsSet(b.state.SendData().robbing_sheep));
}

TEST(SheepGameStateTest, RecordsNamingOurSheepAsCarriedAndStolenAtOnceTakeNothing) {
  PenPlayer a(1, 101);
  const auto pen = a.Ids(1);
  // The probe: one record per sheep, each naming it as carried and as stolen.
  for (const SheepData& sheep : std::vector<SheepData>(a.state.Pen(1))) {
    SheepWSData forged;
    forged.uid = 102;
    forged.slot_number = 2;
    forged.robbing_sheep = sheep;
    forged.robbed_sheep = sheep;
    forged.owned_sheep_list = {sheep};
    a.state.Receive(forged, 102, 2);
  }
  EXPECT_EQ(a.Ids(1), pen);
  EXPECT_TRUE(a.removed.empty());
}

TEST(SheepGameStateTest, ReleasingEndsTheCarryingSoThatTheNextSheepCanBeGrabbed) {
  PenPlayer a(1, 101);
  const std::string first = a.Own(0), second = a.Own(1);
  a.state.TouchBegin(1, first);
  EXPECT_EQ(a.state.Grab(), first);
  a.state.TouchBegin(1, second);  // ignored while carrying
  EXPECT_FALSE(a.state.CanGrab());
  EXPECT_EQ(a.state.Release(), first);  // as a hit releases it
  EXPECT_FALSE(a.state.CanThrow());
  EXPECT_TRUE(a.state.Release().empty());
  a.state.TouchBegin(1, second);
  EXPECT_EQ(a.state.Grab(), second);
}

TEST(SheepGameStateTest, TheCarrierLeavingOrLettingGoReturnsOurSheep) {
  PenPlayer a(1, 101), b(2, 102);
  Exchange({&a, &b});
  const std::string x = a.Own(2);
  b.state.TouchBegin(1, x);
  b.state.Grab();
  Exchange({&a, &b});
  ASSERT_EQ(a.state.CarrierOf(x), 102u);
  a.state.PlayerLeft(102);
  EXPECT_EQ(a.returned, std::vector<std::string>{x});
  EXPECT_EQ(a.state.CarrierOf(x), 0u);

  Exchange({&a, &b});  // still carried: in the hand again
  ASSERT_EQ(a.state.CarrierOf(x), 102u);
  b.state.Release();
  Exchange({&a, &b});
  EXPECT_EQ(a.returned.size(), 2u);
  EXPECT_EQ(a.Ids(1).size(), 3u);
}

TEST(SheepGameStateTest, AForgedRecordChangesNothingOfOthers) {
  struct Case {
    const char* what;
    int32_t stampSlot;
    uint32_t stampUid;
    void (*forge)(SheepWSData&, const PenPlayer& victim);
  };
  const Case cases[] = {
      {"claims the victim's slot and an empty pen", 3, 103,
       [](SheepWSData& r, const PenPlayer&) { r.slot_number = 1; r.uid = 101; }},
      {"names the victim's sheep as stolen", 3, 103,
       [](SheepWSData& r, const PenPlayer& v) { r.robbed_sheep = v.state.Pen(1).at(0); }},
      {"lists the victim's sheep as its own", 3, 103,
       [](SheepWSData& r, const PenPlayer& v) { r.owned_sheep_list = v.state.Pen(1); }},
      {"comes with the receiver's own slot", 1, 103,
       [](SheepWSData& r, const PenPlayer& v) { r.owned_sheep_list.clear(); r.robbed_sheep = v.state.Pen(1).at(0); }},
      {"comes from a slot without a pen", 7, 103,
       [](SheepWSData& r, const PenPlayer& v) { r.robbed_sheep = v.state.Pen(1).at(0); }},
      {"has no sender", 3, 0, [](SheepWSData& r, const PenPlayer& v) { r.robbed_sheep = v.state.Pen(1).at(0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PenPlayer a(1, 101), b(2, 102);
    Exchange({&a, &b});
    const auto aPen = a.Ids(1), bPen = a.Ids(2);
    SheepWSData forged;
    forged.slot_number = 3;
    forged.uid = 103;
    c.forge(forged, a);
    a.state.Receive(forged, c.stampUid, c.stampSlot);
    EXPECT_EQ(a.Ids(1), aPen);
    EXPECT_EQ(a.Ids(2), bPen);
    EXPECT_TRUE(a.removed.empty());
    EXPECT_TRUE(a.Ids(3).empty());
  }
}

TEST(SheepGameStateTest, ATheftClaimedAfterTheThrowCountsOnlyFromTheCarrierAndOnlyForAWhile) {
  struct Case {
    const char* what;
    uint32_t claimant;
    double after;  // seconds from the release to the claim
    bool stolen;
  };
  for (const Case& c : {Case{"the carrier, as the sheep lands", 102, 1.5, true},
                        Case{"another player", 103, 1.5, false},
                        Case{"the carrier, long after it let go", 102, SheepGameState::TheftProofSeconds + 1, false}}) {
    SCOPED_TRACE(c.what);
    PenPlayer a(1, 101), b(2, 102), d(3, 103);
    Exchange({&a, &b, &d});
    const std::string x = a.Own(0);
    b.state.TouchBegin(1, x);
    b.state.Grab();
    Exchange({&a, &b});
    ASSERT_EQ(a.state.CarrierOf(x), 102u);
    // Thrown: the next record carries nothing, and A puts the sheep back.
    b.state.Release();
    Exchange({&a, &b});
    ASSERT_EQ(a.state.CarrierOf(x), 0u);
    now += c.after;
    SheepWSData claim = (c.claimant == 102 ? b : d).state.SendData();
    claim.robbed_sheep = a.state.Pen(1).at(0);
    claim.robbed_sheep.slotNumber = c.claimant == 102 ? 2 : 3;
    claim.owned_sheep_list.push_back(claim.robbed_sheep);
    a.state.Receive(claim, c.claimant, c.claimant == 102 ? 2 : 3);
    EXPECT_EQ(a.state.Find(1, x) == nullptr, c.stolen);
    EXPECT_EQ(a.Ids(1).size(), c.stolen ? 2u : 3u);
  }
}

}  // namespace
}  // namespace hv
