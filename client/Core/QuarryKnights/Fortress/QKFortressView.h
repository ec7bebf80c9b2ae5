#pragma once
// QKFortressView: the fortress island of the world's owner: InitSkyLand puts a Facility
// on the world object of each skyland slot, and an upgrade icon, drawn over its
// facility, that the fortress presenter shows or hides and whose tap the view
// publishes. The presenter hands in what the island is built from (SetSource); the
// view looks nothing up by itself.
//
//   view->SetSource({master->GetSkylandDataList(), master->GetFacilityDataList(),
//                    worldInfo.facilities(), /*ownedByLocalUser=*/true, findObject, clock});
//   for (hv::Facility* f : view->InitSkyLand()) view->SetUpgradeIconShown(*f, true);
//
// Main thread only.

#include "Core/QuarryKnights/Fortress/Facility.h"

#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class SceneObject;
}

namespace hv {

class QKFortressView : public engine::Behaviour {
 public:
  struct Source {
    std::vector<proto::SkylandData> slots;      // in the order the server sent them
    std::vector<proto::FacilityData> kinds;
    std::vector<proto::UserFacility> ownerFacilities;
    bool ownedByLocalUser = false;
    // The world object of a slot by name; none when the world has none.
    std::function<engine::SceneObject*(std::string_view name)> findObject;
    Facility::Clock clock;
  };
  void SetSource(Source source) { source_ = std::move(source); }

  // Builds the island from the slots in order: each takes the first record of the
  // owner with its `modelId` that no slot took yet (none: level 0), the first kind of
  // its `facilityId` and that kind's first row of the level; a slot whose kind, row or
  // world object is missing gets no facility. Replaces an island built before.
  const std::vector<Facility*>& InitSkyLand();
  const std::vector<Facility*>& Facilities() const { return facilities_; }
  Facility* FindFacility(std::string_view modelId) const;

  void SetUpgradeIconShown(const Facility& facility, bool shown);
  bool IsUpgradeIconShown(const Facility& facility) const;
  engine::Observable<Facility*> OnUpgradeIconClicked() const { return iconClicked_.AsObservable(); }

  // The button of the player's selected unit ("FortressUnitButton"), at the foot of the
  // island's layer.
  void SetUnitButtonShown(bool shown);
  bool IsUnitButtonShown() const;
  engine::Observable<engine::Unit> OnUnitButtonClicked() const { return unitClicked_.AsObservable(); }

  // The first row of `level` among a kind's levels; none when there is none.
  static const proto::FacilityLevel* FindLevelRow(const proto::FacilityData& kind, std::int32_t level);

 protected:
  void OnLateUpdate() override;
  void OnDestroy() override;

 private:
  void Clear();
  engine::Button* MakeIcon(Facility& facility);
  engine::SceneObject* IconLayer();

  Source source_;
  std::vector<Facility*> facilities_;
  engine::Ref<engine::SceneObject> iconLayer_;
  std::map<std::string, engine::Ref<engine::Button>> icons_;  // by modelId
  engine::Subject<Facility*> iconClicked_;
  engine::Ref<engine::Button> unitButton_;
  engine::Subject<engine::Unit> unitClicked_;
};

}  // namespace hv
