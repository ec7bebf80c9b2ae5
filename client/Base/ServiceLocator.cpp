#include "Base/ServiceLocator.h"

#include "engine/Scene/SceneObject.h"

#include <cstdlib>

namespace hv {

std::map<std::type_index, ServiceLocator::Entry>& ServiceLocator::Services() {
  static std::map<std::type_index, Entry> services;
  return services;
}

std::map<std::type_index, ServiceLocator::Binding>& ServiceLocator::Bindings() {
  static std::map<std::type_index, Binding> bindings;
  return bindings;
}

namespace {
// Replaced plain services are disposed but their memory is kept: code that fetched
// one earlier may still hold it, and must not be left with a dangling pointer.
std::vector<std::unique_ptr<IServiceBase>>& retired() {
  static std::vector<std::unique_ptr<IServiceBase>> r;
  return r;
}
}  // namespace

namespace {
struct Making {
  std::type_index type;
  std::string key;
};
std::vector<Making>& making() {
  static std::vector<Making> m;
  return m;
}
}  // namespace

ServiceLocator::MakingGuard::MakingGuard(std::type_index type, std::string key) {
  auto& stack = making();
  for (size_t i = 0; i < stack.size(); ++i) {
    if (stack[i].type != type) continue;
    std::string chain;
    for (size_t j = i; j < stack.size(); ++j) chain += stack[j].key + " -> ";
    throw engine::InvalidOperationException("ServiceLocator: " + key + " needs itself to be made: " + chain + key);
  }
  stack.push_back({type, std::move(key)});
}

ServiceLocator::MakingGuard::~MakingGuard() { making().pop_back(); }

void ServiceLocator::AddInternal(std::type_index key, Entry entry) {
  if (!entry.service) return;
  auto& map = Services();
  auto it = map.find(key);
  if (it != map.end()) {
    if (it->second.service == entry.service) {
      // Adding the registered object again: keep it, and drop the duplicate ownership.
      entry.owned.release();
      return;
    }
    DestroyService(it->second);
    it->second = std::move(entry);
    return;
  }
  map.emplace(key, std::move(entry));
}

void ServiceLocator::BindInternal(std::type_index key, Binding binding) { Bindings()[key] = std::move(binding); }

const ServiceLocator::Binding* ServiceLocator::FindBinding(std::type_index key) {
  auto& map = Bindings();
  auto it = map.find(key);
  return it == map.end() ? nullptr : &it->second;
}

void ServiceLocator::DestroyService(Entry& entry) {
  IServiceBase* live = entry.Live();
  if (auto* d = dynamic_cast<IDisposable*>(live)) d->Dispose();
  if (auto* c = entry.behaviour.Get()) engine::Destroy(c->owner());
  if (entry.owned) retired().push_back(std::move(entry.owned));
}

engine::Component* ServiceLocator::CreateBehaviourObject(std::string name,
                                                         engine::Component* (*add)(engine::SceneObject&)) {
  auto* obj = engine::SceneObject::Create(std::move(name));
  try {
    engine::Component* c = add(*obj);
    obj->KeepAcrossScenes();
    obj->SetHidden(true);
    return c;
  } catch (...) {
    engine::DestroyNow(obj);
    throw;
  }
}

void ServiceLocator::Shutdown() {
  auto& map = Services();
  // The run's state lives in services, so destructors do look services up. Each round
  // disposes while everything is registered, then destroys the entries outside the
  // registry: a lookup meanwhile reads a whole, empty registry instead of a map being
  // cleared, and whatever it makes goes in the next round.
  for (int round = 0; round < 4 && (!map.empty() || !retired().empty()); ++round) {
    for (auto& [key, entry] : map) {
      if (auto* d = dynamic_cast<IDisposable*>(entry.Live())) d->Dispose();
    }
    std::map<std::type_index, Entry> ending;
    ending.swap(map);
    std::vector<std::unique_ptr<IServiceBase>> endingRetired;
    endingRetired.swap(retired());
    ending.clear();
    endingRetired.clear();
  }
  Bindings().clear();
}

size_t ServiceLocator::Count() { return Services().size(); }

std::string ServiceLocator::Demangle(const char* name) {
  int status = 0;
  char* out = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  std::string text = status == 0 && out ? out : name;
  std::free(out);
  return text;
}

}  // namespace hv
