#include "Core/Records/Extensions/InstantiateExtensions.h"

#include "engine/Data/Uuid.h"

#include <algorithm>

namespace hv {

std::deque<std::string>& InstantiateExtensions::instantiateOrder() {
  return ServiceLocator::Get<InstantiateTickets>()->order;
}

std::string InstantiateExtensions::SubscribeOrder() {
  auto& order = instantiateOrder();
  std::string guid = engine::Uuid::NewV4();
  while (std::find(order.begin(), order.end(), guid) != order.end()) guid = engine::Uuid::NewV4();
  order.push_back(guid);
  return guid;
}

engine::Task<void> InstantiateExtensions::Release(std::string guid) {
  auto next = engine::NextFrame();
  co_await next;
  auto& order = instantiateOrder();
  auto it = std::find(order.begin(), order.end(), guid);
  if (it != order.end()) order.erase(it);
}

}  // namespace hv
