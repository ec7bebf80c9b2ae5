#pragma once
// UnitRepository: the local user's fortress units, the units of the first deck of each
// user detail, with the selected one and the changes made on this device.
//
//   auto* units = hv::ServiceLocator::Get<hv::UnitRepository>();
//   units->Init();                                   // follows every user detail from now on
//   units->SelectedUnitData().Subscribe([](const std::optional<hv::UnitData>& unit) { ... });
//   units->ChangeUnitData(changed);                  // sent to the server, shown at once
//
// The selected unit's id is kept in the save data ("User-UnityId"). A change is shown at
// once and sent without waiting. The change stays whatever the answer: a refusal's note
// is the request pipeline's to show, and the next user detail brings the server's units.
// Main thread only.

#include "Core/Services/QuarryKnights/IUnitRepository.h"
#include "Core/Services/QuarryKnights/UnitData.h"

#include "Base/ServiceLocator.h"
#include "Core/Services/Network/ProtoAPIService.h"
#include "Core/Services/SaveData/SaveDataService.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Reactive/Disposable.h"
#include "engine/Reactive/ReactiveProperty.h"
#include "engine/Reactive/Subject.h"

#include "qk-user.pb.h"

#include <optional>
#include <vector>

namespace hv {

class UnitRepository final : public Service<UnitRepository>, public IUnitRepository, public IDisposable {
 public:
  using Dependencies = engine::Deps<AppService<SaveDataService>, AppService<ProtoAPIService>>;
  UnitRepository(SaveDataService* saveData, ProtoAPIService* api) : saveData_(saveData), api_(api) {}

  // Once: reads the saved unit id and loads the current user detail and every later one.
  void Init() override;
  // Replaces the units with those of the first deck; a detail without decks, or with no
  // deck, changes nothing.
  void LoadUnitData(const proto::UserDetail& userDetail);
  // Shows the unit's new character and weapon and sends them as UnitSetUpdateRequest.
  void ChangeUnitData(UnitData unitData);
  // Makes the unit of `unitId` the selected one and saves its id; false when no unit has it.
  bool SelectUnit(int unitId);

  const std::vector<UnitData>& UnitDataList() const { return units_; }
  engine::ReadOnlyReactiveProperty<std::optional<UnitData>> SelectedUnitData() const { return selected_; }
  // Every unit changed on this device.
  engine::Observable<UnitData> OnChangeUnitDataAsObservable() const { return changed_; }

  void Dispose() override;

 private:
  SaveDataService* saveData_;
  ProtoAPIService* api_;

  engine::Task<void> SendUnitSetUpdateAsync(UnitData changed, engine::CancellationToken ct);
  void Publish(const UnitData& unit);
  void SaveSelectedId(int unitId);

  bool initialized_ = false;
  int savedUnitId_ = -1;
  std::vector<UnitData> units_;
  engine::ReactiveProperty<std::optional<UnitData>> selected_{std::nullopt};
  engine::Subject<UnitData> changed_;
  engine::SerialDisposable userDetails_;
  engine::CancellationTokenSource lifetime_;
};

}  // namespace hv
