/*
 * Connects the tab buttons and both creation lists once, at start, so SetParts has to come before
 * OnStart. A tab click only changes which groups are visible, while a chosen cell is first marked
 * in its own list and then published or worn.
 */
#include "Core/UI/Voxel/CraftListPresenter.h"

#include "Core/Records/AI/PlaceCubeMessage.h"
#include "Core/Players/Avatar/Customize/LocalPlayerCustomize.h"

#include "engine/Reactive/Broker.h"
#include "engine/Scene/SceneManager.h"

namespace hv {

void CraftListPresenter::SetParts(std::vector<TabData> tabs, CubeListController* cubeList,
                                  CharacterListController* characterList) {
  tabDataList_ = std::move(tabs);
  cubeList_ = cubeList;
  characterList_ = characterList;
}

void CraftListPresenter::OnStart() {
  for (const TabData& tab : tabDataList_) {
    if (auto* button = tab.button.Get()) {
      // The type is captured by value because `tab` refers to a loop element, not to something the
      // handler may keep.
      button->onClick.AddListener([this, type = tab.type] { SetTabSelected(type); }).AddTo(this);
    }
  }
  SetTabSelected(CubeDialog::TabType::Character);
  if (auto* cubes = cubeList_.Get()) {
    cubes->OnCellSelected()
        .Subscribe([this](const CubeListCell::DataPtr& d) {
          if (auto* list = cubeList_.Get()) list->SetSelected(d->id);
          engine::Broker::Publish(PlaceCubeMessage(d->id, d->voxels, d->thumbnail));
        })
        .AddTo(this);
  }
  if (auto* characters = characterList_.Get()) {
    characters->OnCellSelected()
        .Subscribe([this](const CubeListCell::DataPtr& d) {
          if (auto* list = characterList_.Get()) list->SetSelected(d->id);
          // Looked up at each choice, so an avatar that appears after start is still found; with
          // none, the cell is marked and nothing is worn.
          if (auto* local = engine::SceneManager::Instance().FindFirstObjectByType<LocalPlayerCustomize>(true)) {
            local->RequestUpdateCube(d->id, d->voxels).Forget();
          }
        })
        .AddTo(this);
  }
}

void CraftListPresenter::SetTabSelected(CubeDialog::TabType type) {
  for (const TabData& tab : tabDataList_) {
    const bool chosen = tab.type == type;
    for (auto* group : {tab.activeCanvasGroup.Get(), tab.contentCanvasGroup.Get()}) {
      if (!group) continue;
      // Hidden groups stay in place at alpha 0, so raycasts must go off too, or an invisible page
      // could still take taps.
      group->SetAlpha(chosen ? 1.f : 0.f);
      group->SetBlocksRaycasts(chosen);
    }
  }
}

}  // namespace hv
