/*
 * Follows the area's world information to know the room, and holds outgoing record texts until
 * they are taken. Construction starts a wait for an area name; then the room is read at once and
 * again at each world-information update, and its number goes to the user repository. The static
 * readers of the local user give 0 or an empty string while there is no user.
 */
#include "Core/Room/Socket/WSClientData.h"

#include "Core/Records/Server/DomainService.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Services/User/AreaInformationService.h"
#include "Core/Room/Socket/IRoomChannel.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"

#include <charconv>

namespace hv {

namespace {

// The user of the moment, read at each call: the statics here have no owner to hand it in,
// and a later Init replaces it. None before the first Init.
std::shared_ptr<UserRepository> CurrentUser() {
  auto* users = ServiceLocator::TryGet<UserRepositorySlot>();
  return users ? users->current : nullptr;
}

}  // namespace

CacheLatestInfoData::CacheLatestInfoData(int64_t nowMs)
    : animation(PlayerAnimationType::NormalMovement, nowMs - 10000, std::string()) {}

// The room channel must be registered first: its clock stamps the initial animation, so
// 1700000000000 gives 1699999990000.
WSClientData::WSClientData() : cacheLatestInfoData(ServiceLocator::Get<IRoomChannel>()->ServerTimeMs()) {
  SetUpRoom(cts.Token()).Forget();
}

WSClientData::~WSClientData() { Dispose(); }

void WSClientData::SetMoveData(std::string move) {
  // Copied here and moved in the next step; the other order would cache a moved-from text.
  cacheLatestInfoData.move = move;
  latestMoveData = std::move(move);
}

void WSClientData::SetSyncPlayerAnimationData(SyncPlayerAnimationData animation) {
  cacheLatestInfoData.animation = std::move(animation);
}

void WSClientData::AddSendData(std::string data, bool isForceSendMainCh) {
  (isForceSendMainCh ? wsSyncDataListForMainRoom : wsSyncDataList).data.push_back(std::move(data));
}

// Empties the two record lists; the pending move text and the Info cache stay.
void WSClientData::ClearSendDataList() {
  wsSyncDataList.data.clear();
  wsSyncDataListForMainRoom.data.clear();
}

void WSClientData::UpdateWSRoomNumber() {
  if (roomID.empty()) return;
  if (auto user = CurrentUser()) user->SetWSRoomNumber(RoomNumber());
}

// Both the wait and the subscription work on this object, so both must end before it goes; the
// destructor calls this as well.
void WSClientData::Dispose() {
  cts.Cancel();
  worldInfoSubscription.Dispose();
}

void WSClientData::SetRoomID(std::string room) { roomID = std::move(room); }

std::string WSClientData::MainRoomOf(const std::string& room) {
  // Cuts at the first "_" where RoomNumberOf cuts at the last: "a_b_3" has main room "a" and
  // number 3.
  const auto cut = room.find('_');
  return cut == std::string::npos ? room : room.substr(0, cut);
}

int32_t WSClientData::RoomNumberOf(const std::string& room) {
  const auto cut = room.rfind('_');
  const std::string_view digits = cut == std::string::npos ? std::string_view(room) : std::string_view(room).substr(cut + 1);
  std::string_view number = digits;
  // std::from_chars reads a leading "-" but not a "+", so "_+3" needs this step to give 3.
  if (!number.empty() && number.front() == '+') number.remove_prefix(1);
  int32_t value = 0;
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  // The whole part must be one number that fits: "3x", nothing after a trailing "_", and
  // 2147483648 all give 0.
  if (ec != std::errc() || end != number.data() + number.size() || number.empty()) return 0;
  return value;
}

uint32_t WSClientData::UIDValue() {
  auto user = CurrentUser();
  return user ? user->UserData()->UID() : 0;
}

int32_t WSClientData::UserID() {
  auto user = CurrentUser();
  return user ? user->UserData()->UserID() : 0;
}

std::string WSClientData::UserName() {
  auto user = CurrentUser();
  return user ? user->UserData()->Username() : std::string();
}

std::string WSClientData::AreaName() {
  auto user = CurrentUser();
  if (!user) return {};
  auto address = user->CurrentAddress();
  return address && address->areaName ? *address->areaName : std::string();
}

std::string WSClientData::AreaDisplayName() { return AreaInformationService::GetCurrentWorldName(); }

AppEnvironment WSClientData::Env() {
  try {
    return ServiceLocator::Get<DomainService>()->Domain().Environment();
  } catch (const engine::InvalidOperationException&) {
    // Before the domain is set up the app runs against the development servers.
    return AppEnvironment::Develop;
  }
}

engine::Task<void> WSClientData::SetUpRoom(engine::CancellationToken ct) {
  auto hasArea = engine::WaitUntil([] { return !AreaName().empty(); }, ct);
  co_await hasArea;
  // Information that is already there is taken first; the subscription then handles the updates.
  TakeRoomFromWorldInfo();
  worldInfoSubscription = AreaInformationService::OnUpdateWorldInfo().Subscribe(
      [this](const AreaInformationService::Record<proto::WorldInfoResponse>&) { TakeRoomFromWorldInfo(); });
}

void WSClientData::TakeRoomFromWorldInfo() {
  auto world = AreaInformationService::CurrentWorldInfo();
  // World information that is absent or has no socket empties the room; the user repository then
  // keeps the number it was last given.
  roomID = world && world->has_socket() ? world->socket().room() : std::string();
  UpdateWSRoomNumber();
}

}  // namespace hv
