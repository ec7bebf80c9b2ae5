#pragma once
// GimmickService: the registry of the current area's gimmicks, in registration order,
// that mini-game presenters and gimmicks on moving parents look things up in. The
// gimmick importer registers what others look for and resets the registry when the
// area ends. A gimmick destroyed before then drops out of every lookup.
//
//   auto& gimmicks = *hv::ServiceLocator::Get<hv::GimmickService>();
//   gimmicks.AddGimmick(move);
//   auto* parentMove = gimmicks.GetGimmick<hv::MoveGimmick>(transform().parent());
//   for (auto* area : gimmicks.GetGimmickList<hv::MatchingArea>()) ...
//
// Main thread only.

#include "Core/World/Gimmick/Contracts/IGimmick.h"

#include "Base/ServiceLocator.h"

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <vector>

namespace hv {

class GimmickService : public Service<GimmickService> {
 public:
  // Appends; the same gimmick registered twice is listed twice.
  void AddGimmick(IGimmick* gimmick);

  // The first live registered gimmick of type T whose Owner is `owner`; none otherwise.
  template <class T>
  T* GetGimmick(const engine::Transform* owner) {
    if (!owner) return nullptr;
    for (auto& entry : gimmicks_) {
      IGimmick* g = entry.Live();
      if (!g || &g->Owner() != owner) continue;
      if (auto* t = dynamic_cast<T*>(g)) return t;
    }
    return nullptr;
  }

  // Every live registered gimmick of type T, in registration order (never null).
  template <class T>
  std::vector<T*> GetGimmickList() {
    std::vector<T*> out;
    for (auto& entry : gimmicks_) {
      if (auto* t = dynamic_cast<T*>(entry.Live())) out.push_back(t);
    }
    return out;
  }

  size_t Count() const { return gimmicks_.size(); }
  void Reset() { gimmicks_.clear(); }

 private:
  struct Entry {
    IGimmick* gimmick = nullptr;
    // Gimmicks are components; the ref tells when one is gone.
    engine::Ref<engine::Component> component;
    IGimmick* Live() const { return component ? gimmick : nullptr; }
  };
  std::vector<Entry> gimmicks_;
};

}  // namespace hv
