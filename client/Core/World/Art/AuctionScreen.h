#pragma once
// The auction board: a screen on which visitors bid by text chat. It shows the current
// price, the pictures and names of up to 12 bidders in a fixed layout for their number,
// and "+N" for the bidders waiting for a free place. A chat line containing "bid" joins
// (any letter case, inside any word), one containing "unbid" leaves; only authors with
// a Twitter id can bid. Room records of kind Auction, which only an operator can send,
// set the price (a new price clears the board) and open or close the bidding.
//
//   controller->SetParts(hub, priceLabel, overCountLabel, cellBox);   // ArtFrames.cpp
//
// Chat lines, records and price changes each wait for the cells' moves to end before
// they change the board. Main thread only.

#include "Core/World/Art/StageScreen.h"
#include "Core/Records/Area/ScreenMasterData.h"

#include "engine/Math/Vector2.h"
#include "engine/Math/Vector3.h"
#include "engine/Reactive/ReactiveProperty.h"
#include "engine/Tween/Tween.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

class WSClientReceiver;

// The layouts of the board's cells for 1 to 12 bidders.
struct VelvetNFTAuctionData {
  static constexpr const char* CollectionName = "velvetnft";
  struct CellPosition {
    // The cells' local positions for `count` cells, place by place; none outside 1..12.
    static std::vector<engine::Vector2> GetPositionList(int count);
    // The cells' uniform scale; 0 outside 1..12.
    static float GetCellSize(int count);
  };
};

// Keyed entries kept in places: one that leaves frees its place, one that joins takes
// the place freed most recently that is still free, else a new place after the others.
template <class V>
class PlacedList {
 public:
  bool Contains(const std::string& key) const { return Find(key) != nullptr; }
  V* Find(const std::string& key);
  const V* Find(const std::string& key) const { return const_cast<PlacedList*>(this)->Find(key); }
  void Add(const std::string& key, V value);
  bool Remove(const std::string& key);
  void Clear() {
    places_.clear();
    freed_.clear();
  }
  size_t Count() const;
  // The entries in place order.
  std::vector<std::pair<std::string, V*>> InOrder();

 private:
  std::vector<std::optional<std::pair<std::string, V>>> places_;
  std::vector<size_t> freed_;
};

class AuctionScreenCell : public engine::Behaviour {
 public:
  void SetParts(engine::Label* userName, engine::RawImage* image) {
    userName_ = userName;
    rawImage_ = image;
  }
  void SetUserName(const std::string& text);
  // Shows the texture and frees the one shown before; none is ignored.
  void SetProfileImage(std::shared_ptr<engine::Texture2D> texture);
  const std::string& UserName() const;

 protected:
  void OnDestroy() override;

 private:
  engine::Ref<engine::Label> userName_;
  engine::Ref<engine::RawImage> rawImage_;
};

class AuctionScreenController : public engine::Behaviour {
 public:
  static constexpr float MoveDuration = 0.5f;
  static constexpr int biddersMaxCount = 12;
  static constexpr const char* TweenID = "auctionCellMove";
  static constexpr const char* bidMessage = "bid";

  void SetParts(StageScreenHub* hub, engine::Label* price, engine::Label* overCount, engine::SceneObject* cellBox);

  // The handlers of the board's inputs (each waits for the cells' moves first).
  engine::Task<void> OnChat(TextChatData line);
  engine::Task<void> OnAuctionRecord(std::string payload);
  engine::Task<void> SetPrice(std::string price);

  /* WHAT THE BOARD SHOWS */
  std::string PriceText() const;
  std::string OverCountText() const;
  bool IsEnableBid() const { return isEnableBid_; }
  // The bidders' Twitter ids in place order, and the waiters'.
  std::vector<std::string> BidderIds();
  std::vector<std::string> WaiterIds();
  // The cells' names in place order.
  std::vector<std::string> CellNames();
  const std::map<std::string, BiddersCellData>& AllBidders() const { return allBiddersDic_; }

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  engine::Task<void> Run();
  engine::Task<void> WaitForCellMoves();
  engine::Task<void> HandleChat(TextChatData line);
  engine::Task<void> CreateCell(TextChatData line);
  engine::Task<void> Unbid(std::string twitterId);
  engine::Task<void> MoveFirstWaiterUp();
  void ArrangeCells();
  void AddBidderRow(const TextChatData& line);
  bool AnyCellMoving() const;

  engine::Ref<StageScreenHub> hub_;
  engine::Ref<engine::Label> priceText_;
  engine::Ref<engine::Label> overCountText_;
  engine::Ref<engine::SceneObject> cellBox_;
  PlacedList<engine::Ref<AuctionScreenCell>> bidders_;
  PlacedList<TextChatData> waiterList_;
  engine::ReactiveProperty<int> waiterCount_{0};
  // The stage's table of current bidders and waiters, by Twitter id.
  std::map<std::string, BiddersCellData> allBiddersDic_;
  std::vector<std::shared_ptr<engine::Tween>> moves_;
  bool isEnableBid_ = true;
};

}  // namespace hv
