/*
 * Keeps the current rooms by key, answers whether a name is one of them, and turns the running
 * frame count into a figure published once a second.
 */
#include "Core/Room/Online/OvraWebSocketDatabase.h"

#include "engine/Reactive/Operators.h"

#include <algorithm>
#include <cctype>

namespace hv {

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  // The cast keeps chars above 127 from reaching tolower as negative values, which is undefined.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

OvraWebSocketDatabase::OvraWebSocketDatabase() {
  compositeDisposable_.Add(engine::Observables::Interval(1.0).Subscribe([this](int64_t) {
    const int32_t count = packetsPerSecond_;
    // Reset before publishing, so a frame counted while subscribers run falls into the next
    // second.
    packetsPerSecond_ = 0;
    onPacketCount_.OnNext(count);
  }));
}

OvraWebSocketDatabase::~OvraWebSocketDatabase() { Dispose(); }

void OvraWebSocketDatabase::SetRoom(std::string key, std::string room) { currentRooms_[std::move(key)] = std::move(room); }

bool OvraWebSocketDatabase::IsCurrentRoom(std::string_view room) const {
  return std::any_of(currentRooms_.begin(), currentRooms_.end(),
                     [&](const auto& entry) { return EqualsIgnoringCase(entry.second, room); });
}

void OvraWebSocketDatabase::Dispose() { compositeDisposable_.Dispose(); }

}  // namespace hv
