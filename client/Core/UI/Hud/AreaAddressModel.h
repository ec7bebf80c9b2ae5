#pragma once
// AreaAddressModel: the text of the HUD's area address: the current world's name, with
// the room number inside the world's room right after it (none for room 0). It follows
// the user repository: a new address shows the name alone, a room number adds itself.
//
//   hv::AreaAddressModel model;
//   model.OnUpdateCurrentAreaName().Subscribe([](const std::string& s) { label->SetText(s); });
//
// Needs the user repository. Main thread only.

#include "engine/Reactive/Disposable.h"
#include "engine/Reactive/ReactiveProperty.h"

#include <cstdint>
#include <string>

namespace hv {

class UserRepositorySlot;

class AreaAddressModel {
 public:
  // Follows the current user of `users`; throws without one.
  explicit AreaAddressModel(const UserRepositorySlot& users);
  ~AreaAddressModel() { Dispose(); }
  AreaAddressModel(const AreaAddressModel&) = delete;
  AreaAddressModel& operator=(const AreaAddressModel&) = delete;

  engine::ReadOnlyReactiveProperty<std::string> OnUpdateCurrentAreaName() const { return currentAreaName_.AsReadOnly(); }
  void UpdateCurrentAreaName(std::int32_t roomNumber);
  void Dispose() { compositeDisposable_.Dispose(); }

 private:
  engine::ReactiveProperty<std::string> currentAreaName_;
  engine::CompositeDisposable compositeDisposable_;
};

}  // namespace hv
