#pragma once
// CraftListPresenter: the Craft page of the home menu: a Character and a Cube tab over
// the user's saved creations. A chosen cube is handed on for placement
// (PlaceCubeMessage); a chosen character is worn by the local avatar at once.
//
//   auto* page = object->AddComponent<hv::CraftListPresenter>();
//   page->SetParts(tabs, cubeList, characterList);
//
// Main thread only.

#include "Core/UI/Voxel/CubeDialog.h"
#include "Core/UI/Voxel/CubeListController.h"

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"
#include "engine/UI/Canvas.h"

#include <vector>

namespace hv {

class CraftListPresenter : public engine::Behaviour {
 public:
  struct TabData {
    CubeDialog::TabType type = CubeDialog::TabType::Character;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::CanvasGroup> activeCanvasGroup;
    engine::Ref<engine::CanvasGroup> contentCanvasGroup;
  };

  CraftListPresenter() = default;
  CraftListPresenter(const CraftListPresenter& other)
      : engine::Behaviour(other),
        tabDataList_(other.tabDataList_),
        cubeList_(other.cubeList_),
        characterList_(other.characterList_) {}
  HV_CLONEABLE(CraftListPresenter)

  void SetParts(std::vector<TabData> tabs, CubeListController* cubeList, CharacterListController* characterList);
  void SetActive(bool isActive) { object().SetActive(isActive); }
  void SetTabSelected(CubeDialog::TabType type);
  CubeListController* CubeList() const { return cubeList_.Get(); }
  CharacterListController* CharacterList() const { return characterList_.Get(); }

 protected:
  void OnStart() override;

 private:
  std::vector<TabData> tabDataList_;
  engine::Ref<CubeListController> cubeList_;
  engine::Ref<CharacterListController> characterList_;
};

}  // namespace hv
