#include "engine/Reactive/Broker.h"

#include <unordered_map>

namespace engine {
namespace {
std::unordered_map<std::type_index, std::shared_ptr<void>>& channels() {
  static std::unordered_map<std::type_index, std::shared_ptr<void>> map;
  return map;
}
}  // namespace

std::shared_ptr<void> Broker::Find(std::type_index type) {
  auto& map = channels();
  auto it = map.find(type);
  return it == map.end() ? nullptr : it->second;
}

std::shared_ptr<void>& Broker::Slot(std::type_index type) { return channels()[type]; }

void Broker::Clear() {
  // Taken out first: ending the subscriptions may run code that publishes again.
  auto old = std::move(channels());
  channels().clear();
}

}  // namespace engine
