/*
 * Turns chat lines, auction records and the hub's stored option into changes of a bidding board.
 * Run connects these inputs; OnChat passes a line to HandleChat, which drops it, removes a bidder
 * through Unbid, or adds one through CreateCell or as a waiter. HandleChat and SetPrice first
 * await WaitForCellMoves, so the tweens that ArrangeCells puts in moves_ hold back the next
 * change. Handlers suspend at each co_await, so state read before one may be out of date after it.
 */
#include "Core/World/Art/AuctionScreen.h"

#include "Core/Records/Constants/SEID.h"
#include "Core/Records/Socket/WSSyncData.h"
#include "Core/World/Media/NFTService.h"
#include "Core/Room/Socket/WSClientReceiver.h"
#include "Core/Room/Socket/WSClientTextChat.h"

#include "AV/ISoundEffectService.h"
#include "Base/ServiceLocator.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/UI/Label.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace hv {

namespace {

using V2 = engine::Vector2;

// One arrangement of the board: a uniform cell scale and the cells' positions in layout units, top
// row first and left to right.
struct Layout {
  float scale;
  std::vector<V2> positions;
};

const std::vector<Layout>& Layouts() {
  // The entry at index n serves n + 1 cells and has to hold that many positions: ArrangeCells
  // stops at the end of the list and would leave a further new cell at scale 0. Three cells, for
  // example, use index 2, one above two at scale 2.
  static const std::vector<Layout> layouts{
      {4.f, {{0, 0}}},
      {2.6f, {{-5.3f, 0}, {5.3f, 0}}},
      {2.f, {{0, 2}, {-5, -2}, {5, -2}}},
      {1.7f, {{-4, 2.2f}, {4, 2.2f}, {-4, -2.2f}, {4, -2.2f}}},
      {1.7f, {{-3.5f, 2.2f}, {3.5f, 2.2f}, {-7, -2.2f}, {0, -2.2f}, {7, -2.2f}}},
      {1.7f, {{-7, 2.2f}, {0, 2.2f}, {7, 2.2f}, {-7, -2.2f}, {0, -2.2f}, {7, -2.2f}}},
      {1.2f, {{-5, 1.5f}, {0, 1.5f}, {5, 1.5f}, {-7.5f, -1.5f}, {-2.5f, -1.5f}, {2.5f, -1.5f}, {7.5f, -1.5f}}},
      {1.2f,
       {{-7.5f, 1.5f}, {-2.5f, 1.5f}, {2.5f, 1.5f}, {7.5f, 1.5f}, {-7.5f, -1.5f}, {-2.5f, -1.5f}, {2.5f, -1.5f},
        {7.5f, -1.5f}}},
      {1.2f, {{-5, 3}, {0, 3}, {5, 3}, {-5, 0}, {0, 0}, {5, 0}, {-5, -3}, {0, -3}, {5, -3}}},
      {1.2f,
       {{-5, 3}, {5, 3}, {-7.5f, 0}, {-2.5f, 0}, {2.5f, 0}, {7.5f, 0}, {-7.5f, -3}, {-2.5f, -3}, {2.5f, -3},
        {7.5f, -3}}},
      {1.2f,
       {{-5, 3}, {0, 3}, {5, 3}, {-7.5f, 0}, {-2.5f, 0}, {2.5f, 0}, {7.5f, 0}, {-7.5f, -3}, {-2.5f, -3}, {2.5f, -3},
        {7.5f, -3}}},
      {1.2f,
       {{-7.5f, 3}, {-2.5f, 3}, {2.5f, 3}, {7.5f, 3}, {-7.5f, 0}, {-2.5f, 0}, {2.5f, 0}, {7.5f, 0}, {-7.5f, -3},
        {-2.5f, -3}, {2.5f, -3}, {7.5f, -3}}},
  };
  return layouts;
}

std::string Lower(std::string text) {
  // The unsigned char matters: std::tolower is undefined for negative values, which bytes of UTF-8
  // text have where char is signed.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

bool IsBlank(const std::string& text) {
  // True for an empty string too, since all_of holds on an empty range; HandleChat relies on this
  // to refuse an empty id.
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

// Layout units (board positions) to canvas pixels: the layouts span about 20 × 8.
constexpr float kUnit = 40.f;
// Side of a cell before the layout's scale: a lone bidder shows at 40 × 4 = 160, one of seven to
// twelve at 40 × 1.2 = 48.
constexpr float kCellPixels = 40.f;

}  // namespace

std::vector<engine::Vector2> VelvetNFTAuctionData::CellPosition::GetPositionList(int count) {
  // The table is indexed by count - 1, so 0 would wrap to a huge index. The upper bound has to
  // match both the table's length and biddersMaxCount.
  if (count < 1 || count > 12) return {};
  return Layouts()[static_cast<size_t>(count - 1)].positions;
}

float VelvetNFTAuctionData::CellPosition::GetCellSize(int count) {
  if (count < 1 || count > 12) return 0.f;
  return Layouts()[static_cast<size_t>(count - 1)].scale;
}

/* PLACES */

template <class V>
V* PlacedList<V>::Find(const std::string& key) {
  // The pointer returned leads into places_, so it must not be used after an Add, Remove or Clear.
  for (auto& place : places_) {
    if (place && place->first == key) return &place->second;
  }
  return nullptr;
}

template <class V>
void PlacedList<V>::Add(const std::string& key, V value) {
  // Takes freed places from the back. With A, B, C in places 0 to 2, removing A and then B leaves
  // freed_ as 0, 1; the next entry gets place 1, the one after it 0, and a third is appended at 3.
  // Duplicate keys are not checked here, so callers test Contains first.
  while (!freed_.empty()) {
    const size_t at = freed_.back();
    freed_.pop_back();
    if (at < places_.size() && !places_[at]) {
      places_[at].emplace(key, std::move(value));
      return;
    }
  }
  places_.emplace_back(std::in_place, key, std::move(value));
}

template <class V>
bool PlacedList<V>::Remove(const std::string& key) {
  for (size_t i = 0; i < places_.size(); ++i) {
    if (places_[i] && places_[i]->first == key) {
      // The place is emptied, not erased: erasing would shift the later entries and make the
      // indices in freed_ wrong.
      places_[i].reset();
      freed_.push_back(i);
      return true;
    }
  }
  return false;
}

template <class V>
size_t PlacedList<V>::Count() const {
  // places_.size() would also count the empty places left by Remove.
  return static_cast<size_t>(std::count_if(places_.begin(), places_.end(), [](const auto& p) { return p.has_value(); }));
}

template <class V>
std::vector<std::pair<std::string, V*>> PlacedList<V>::InOrder() {
  // Keys are copied, but the values are pointers into places_ that hold only until the list
  // changes.
  std::vector<std::pair<std::string, V*>> out;
  for (auto& place : places_) {
    if (place) out.emplace_back(place->first, &place->second);
  }
  return out;
}

// The member bodies live in this source file, so other files can link only against the types
// instantiated here. A list of another type needs its own line.
template class PlacedList<engine::Ref<AuctionScreenCell>>;
template class PlacedList<TextChatData>;

/* CELL */

void AuctionScreenCell::SetUserName(const std::string& text) {
  if (auto* label = userName_.Get()) label->SetText(text);
}

const std::string& AuctionScreenCell::UserName() const {
  // The method returns a reference, so the empty result needs storage that outlives the call.
  static const std::string none;
  auto* label = userName_.Get();
  return label ? label->text() : none;
}

void AuctionScreenCell::SetProfileImage(std::shared_ptr<engine::Texture2D> texture) {
  engine::RawImage* image = rawImage_.Get();
  if (!texture || !image) return;
  // The old texture is kept until the image has the new one, so the image does not point at a
  // destroyed texture.
  std::shared_ptr<engine::Texture2D> previous = image->texture();
  image->SetTexture(std::move(texture));
  // White shows the picture in its own colours; the placeholder tint set by CreateCell would
  // darken it.
  image->SetColor(engine::Color(1, 1, 1, 1));
  if (previous) previous->Destroy();
}

void AuctionScreenCell::OnDestroy() {
  // The cell owns its picture, so the texture goes with it when an unbid or a new price destroys
  // the cell.
  if (auto* image = rawImage_.Get(); image && image->texture()) {
    image->texture()->Destroy();
    image->SetTexture(nullptr);
  }
}

/* BOARD */

void AuctionScreenController::SetParts(StageScreenHub* hub, engine::Label* price, engine::Label* overCount,
                                       engine::SceneObject* cellBox) {
  hub_ = hub;
  priceText_ = price;
  overCountText_ = overCount;
  cellBox_ = cellBox;
}

// The label is the only store of the price. A missing label reads as an empty price, and with an
// empty price HandleChat admits nobody.
std::string AuctionScreenController::PriceText() const { return priceText_.Get() ? priceText_->text() : ""; }
std::string AuctionScreenController::OverCountText() const {
  return overCountText_.Get() ? overCountText_->text() : "";
}

std::vector<std::string> AuctionScreenController::BidderIds() {
  std::vector<std::string> out;
  for (auto& [id, cell] : bidders_.InOrder()) out.push_back(id);
  return out;
}

std::vector<std::string> AuctionScreenController::WaiterIds() {
  std::vector<std::string> out;
  for (auto& [id, line] : waiterList_.InOrder()) out.push_back(id);
  return out;
}

std::vector<std::string> AuctionScreenController::CellNames() {
  std::vector<std::string> out;
  // A destroyed cell still yields an entry, so the names line up with BidderIds.
  for (auto& [id, cell] : bidders_.InOrder()) out.push_back(cell->Get() ? (*cell)->UserName() : "");
  return out;
}

void AuctionScreenController::OnStart() { Run().Forget(); }

void AuctionScreenController::OnDestroy() {
  for (auto& move : moves_) {
    // Stops tweens that still run, as they would go on driving the cells' transforms after the
    // board has gone.
    if (move && move->IsActive()) move->Kill();
  }
  moves_.clear();
}

engine::Task<void> AuctionScreenController::Run() {
  // The first value delivered is skipped, so the label changes only once the number of waiters is
  // set.
  waiterCount_.Skip(1).Subscribe([this](int count) {
    if (auto* label = overCountText_.Get()) label->SetText("+" + std::to_string(count));
  }).AddTo(this);
  // The parts may be set after the start: nothing is subscribed until the hub has a chat and
  // screen information.
  auto ready = engine::WaitUntil(
      [this] { return hub_.Get() && hub_->TextChat() && hub_->ScreenInfo().has_value(); }, DestroyToken());
  co_await ready;
  WSClientTextChat* chat = hub_->TextChat();
  // Sent lines are merged with received ones, so the visitor's own bid takes the same path as
  // everyone else's.
  chat->OnReceiveTextChatObservable()
      .Merge(chat->OnSendTextChatObservable())
      .Subscribe([this](const TextChatData& line) { OnChat(line).Forget(); })
      .AddTo(this);
  if (const auto& receiver = hub_->Receiver()) {
    receiver->Subscribe(WSDataType::Auction, [this](const WSSyncDataWithRawData& record) {
      OnAuctionRecord(WSSyncData<std::string>::ConvertTo(record.GetRawData())).Forget();
    }).AddTo(this);
  }
  // A copy, because the loop below suspends and the hub's information may change meanwhile.
  const auto option = hub_->ScreenInfo()->option;
  // Asked for before the stored bidders are replayed: HandleChat refuses bids without a price, and
  // a price change clears the board.
  SetPrice(option.message).Forget();
  isEnableBid_ = option.status;
  for (const BiddersCellData& row : option.bidders.value_or(std::vector<BiddersCellData>{})) {
    int32_t uid = 0;
    const auto [end, error] = std::from_chars(row.uid.data(), row.uid.data() + row.uid.size(), uid);
    // A row without a decimal uid ends the master's bidders there.
    if (row.uid.empty() || error != std::errc() || end != row.uid.data() + row.uid.size()) break;
    // Each stored row is replayed as a chat line saying "bid" and awaited before the next, so the
    // usual checks apply and rows beyond twelve bidders become waiters.
    auto handling = HandleChat(TextChatData{uid, row.name, bidMessage, row.tid, row.profile_image, false});
    co_await handling;
  }
}

bool AuctionScreenController::AnyCellMoving() const {
  return std::any_of(moves_.begin(), moves_.end(), [](const auto& t) { return t && t->IsActive() && !t->IsComplete(); });
}

engine::Task<void> AuctionScreenController::WaitForCellMoves() {
  auto still = engine::WaitUntil([this] { return !AnyCellMoving(); }, DestroyToken());
  co_await still;
  // Drops the finished tweens, which would otherwise pile up in moves_ with each rearrangement.
  moves_.erase(std::remove_if(moves_.begin(), moves_.end(), [](const auto& t) { return !t || !t->IsActive() || t->IsComplete(); }),
               moves_.end());
}

// The line is taken by value because the coroutine outlives the observer's call that delivered it.
engine::Task<void> AuctionScreenController::OnChat(TextChatData line) {
  const std::vector<std::string> before = BidderIds();
  auto handling = HandleChat(std::move(line));
  co_await handling;
  // The ids are read again and compared, so lines that change nothing are not logged. Changes made
  // by other handlers during the wait count as well.
  const std::vector<std::string> after = BidderIds();
  if (after != before) {
    std::string ids;
    for (const std::string& id : after) ids += (ids.empty() ? "" : " ") + id;
    engine::Debug::Log("auction board {}: bidders {}", object().name(), ids);
  }
}

engine::Task<void> AuctionScreenController::HandleChat(TextChatData line) {
  auto moves = WaitForCellMoves();
  co_await moves;
  // Tested after the wait, since the board may have been hidden while the cells moved.
  if (!object().IsActiveInHierarchy() || IsBlank(line.twitterID)) co_return;
  const std::string msg = Lower(line.msg);
  if (msg.find(bidMessage) == std::string::npos) co_return;
  // "unbid" contains "bid", so it passes the test above and has to be picked out before the line
  // is taken as a bid.
  if (msg.find("unbid") != std::string::npos) {
    auto leaving = Unbid(line.twitterID);
    co_await leaving;
    co_return;
  }
  // Leaving stays possible while bidding is closed or there is no price, because these conditions
  // guard joining only.
  if (bidders_.Contains(line.twitterID) || PriceText().empty() || !isEnableBid_) co_return;
  if (static_cast<int>(bidders_.Count()) < biddersMaxCount) {
    auto creating = CreateCell(std::move(line));
    co_await creating;
    co_return;
  }
  if (waiterList_.Contains(line.twitterID)) co_return;
  // The id is copied and the row is added first, because the line itself is moved into the
  // waiters' list below.
  const std::string id = line.twitterID;
  if (!allBiddersDic_.contains(id)) AddBidderRow(line);
  waiterList_.Add(id, std::move(line));
  // Run's subscription writes this number to the label: three waiters show as "+3".
  waiterCount_.SetValue(static_cast<int>(waiterList_.Count()));
}

void AuctionScreenController::AddBidderRow(const TextChatData& line) {
  // The user id is stored as decimal text, the form in which Run parses a stored row.
  allBiddersDic_.emplace(line.twitterID,
                         BiddersCellData{std::to_string(line.userID), line.twitterID, line.name, line.profileImageURL});
}

engine::Task<void> AuctionScreenController::CreateCell(TextChatData line) {
  engine::SceneObject* box = cellBox_.Get();
  // Without a box nothing is recorded either, so the same visitor can bid again later.
  if (!box) co_return;
  auto* cellObject = engine::SceneObject::Create<engine::RectTransform>("AuctionScreenCell", box);
  auto* rect = engine::RectTransform::Of(cellObject);
  rect->SetSizeDelta({kCellPixels, kCellPixels});
  // Starts invisible; ArrangeCells grows the cell to the layout's scale once the picture step is
  // over.
  rect->transform().SetLocalScale({0, 0, 0});
  auto* picture = engine::SceneObject::Create<engine::RectTransform>("Picture", cellObject);
  // With a size delta of zero the picture fills its anchors: 32 by 30 of the cell's 40 by 40,
  // above the name.
  engine::RectTransform::Of(picture)->SetAnchors({0.1f, 0.25f}, {0.9f, 1});
  engine::RectTransform::Of(picture)->SetSizeDelta({0, 0});
  auto* image = picture->AddComponent<engine::RawImage>();
  image->SetColor(engine::Color(0.35f, 0.35f, 0.45f, 1));
  auto* nameObject = engine::SceneObject::Create<engine::RectTransform>("UserName", cellObject);
  // The name strip is twice as wide as the cell and centred on it, 80 by 10, to leave room for
  // longer names.
  engine::RectTransform::Of(nameObject)->SetAnchors({-0.5f, 0}, {1.5f, 0.25f});
  engine::RectTransform::Of(nameObject)->SetSizeDelta({0, 0});
  auto* label = nameObject->AddComponent<engine::Label>();
  label->SetFontSize(8);
  label->SetAlignment(engine::Alignment::MiddleCenter);
  auto* cell = cellObject->AddComponent<AuctionScreenCell>();
  cell->SetParts(label, image);
  cell->SetUserName(line.name);
  // The bidder counts from now: a second "bid" while the picture loads is ignored.
  const std::string id = line.twitterID;
  bidders_.Add(id, engine::Ref<AuctionScreenCell>(cell));
  // Kept to find out after the download whether the cell still exists.
  engine::Ref<AuctionScreenCell> ref(cell);
  std::string url = line.profileImageURL;
  // Cuts each "_normal" out of the address, so "me_normal.jpg" is fetched as "me.jpg". Every pass
  // shortens the text, so the loop ends.
  for (size_t at; (at = url.find("_normal")) != std::string::npos;) url.erase(at, 7);
  NFTService* nft = hub_ ? hub_->Services().nft : nullptr;
  // The picture is optional: without a service, an allowed address or a result, the cell keeps its
  // plain colour.
  if (nft && !IsBlank(url) && IsAllowedMediaAddress(url)) {
    auto download = nft->DownloadNFTHandlerData(url);
    auto handler = co_await download;
    if (handler && ref.Get()) ref->SetProfileImage(nft->CreateTexture2D(handler->Data()));
  }
  // An unbid or a new price may have destroyed the cell during the download; going on would put a
  // row back for someone who has left.
  if (!ref.Get()) co_return;
  ArrangeCells();
  // A waiter who moved up has had a row since joining the queue.
  if (!allBiddersDic_.contains(id)) AddBidderRow(line);
}

void AuctionScreenController::ArrangeCells() {
  // Cells are laid out by rank among the occupied places, not by place number, so gaps close. Two
  // bidders go to x = -5.3 × 40 = -212 and x = 212, at scale 2.6.
  auto cells = bidders_.InOrder();
  const int count = static_cast<int>(cells.size());
  const auto positions = VelvetNFTAuctionData::CellPosition::GetPositionList(count);
  const float scale = VelvetNFTAuctionData::CellPosition::GetCellSize(count);
  for (size_t i = 0; i < cells.size() && i < positions.size(); ++i) {
    AuctionScreenCell* cell = cells[i].second->Get();
    // A missing cell keeps its position in the layout, and the others are still placed for the
    // full count.
    if (!cell) continue;
    const engine::Vector3 to{positions[i].x * kUnit, positions[i].y * kUnit, 0};
    for (auto tween : {engine::TweenLocalMove(cell->transform(), to, MoveDuration),
                       engine::TweenScale(cell->transform(), scale, MoveDuration)}) {
      tween->SetId(TweenID);
      moves_.push_back(std::move(tween));
    }
  }
}

engine::Task<void> AuctionScreenController::Unbid(std::string twitterId) {
  // A waiter who leaves frees no cell, so neither a move up nor a new layout is needed.
  if (waiterList_.Remove(twitterId)) {
    waiterCount_.SetValue(static_cast<int>(waiterList_.Count()));
    allBiddersDic_.erase(twitterId);
    co_return;
  }
  engine::Ref<AuctionScreenCell>* cell = bidders_.Find(twitterId);
  if (!cell) co_return;
  // The object is destroyed before Remove, which empties the entry that the pointer leads to.
  if (AuctionScreenCell* shown = cell->Get()) engine::Destroy(&shown->object());
  bidders_.Remove(twitterId);
  allBiddersDic_.erase(twitterId);
  // The bidder has to be removed by now: with the count still at the maximum, this call would
  // return at once.
  auto moving = MoveFirstWaiterUp();
  co_await moving;
  // Needed even when nobody moves up, as the remaining cells then take the layout for a smaller
  // number.
  ArrangeCells();
}

engine::Task<void> AuctionScreenController::MoveFirstWaiterUp() {
  if (waiterList_.Count() == 0 || static_cast<int>(bidders_.Count()) >= biddersMaxCount) co_return;
  auto first = waiterList_.InOrder().front();
  const std::string id = first.first;
  // Copied because the pointer leads into the waiters' list, which may change while CreateCell is
  // suspended.
  TextChatData line = *first.second;
  // The waiter's own line, as if it came now; it leaves the queue whether or not it
  // made a cell (bidding closed, no price).
  if (!PriceText().empty() && isEnableBid_ && !bidders_.Contains(id)) {
    auto creating = CreateCell(line);
    co_await creating;
  }
  waiterList_.Remove(id);
  waiterCount_.SetValue(static_cast<int>(waiterList_.Count()));
}

engine::Task<void> AuctionScreenController::OnAuctionRecord(std::string payload) {
  SyncAuctionData data;
  // A payload that cannot be read is logged and dropped, and the board stays as it was.
  try {
    data = engine::RecordJson::FromJson<SyncAuctionData>(payload);
  } catch (const std::exception& e) {
    engine::Debug::LogWarning("auction record: {}", e.what());
    co_return;
  }
  if (data.auctionDataType == SyncAuctionData::AuctionDataType::Bid_Enable) {
    // The whole text has to be one decimal integer: "0" closes the bidding, "1" opens it, and ""
    // or "1x" changes nothing.
    int64_t value = 0;
    const auto [end, error] = std::from_chars(data.data.data(), data.data.data() + data.data.size(), value);
    if (data.data.empty() || error != std::errc() || end != data.data.data() + data.data.size()) co_return;
    isEnableBid_ = value != 0;
  } else if (data.auctionDataType == SyncAuctionData::AuctionDataType::Value) {
    // The price is shown as the text that came, without being parsed as a number.
    auto pricing = SetPrice(std::move(data.data));
    co_await pricing;
  }
}

engine::Task<void> AuctionScreenController::SetPrice(std::string price) {
  // Repeating the current price must not clear the board, so it ends here.
  if (PriceText() == price) co_return;
  auto moves = WaitForCellMoves();
  co_await moves;
  if (auto* label = priceText_.Get()) label->SetText(price);
  // The objects are destroyed first, since Clear drops the references that lead to them.
  for (auto& [id, cell] : bidders_.InOrder()) {
    if (AuctionScreenCell* shown = cell->Get()) engine::Destroy(&shown->object());
  }
  bidders_.Clear();
  if (auto* label = overCountText_.Get()) label->SetText("");
  const bool hadWaiters = waiterList_.Count() > 0;
  waiterList_.Clear();
  if (hadWaiters) waiterCount_.SetValue(0);
  allBiddersDic_.clear();
  if (auto* sound = hub_ ? hub_->Services().sound : nullptr) {
    sound->PlaySE(static_cast<int32_t>(SEID::SeSceneChange01), 1.f);
  }
}

}  // namespace hv
