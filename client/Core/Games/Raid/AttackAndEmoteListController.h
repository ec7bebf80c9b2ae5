#pragma once
// The raid's attack list and emote list: one row per selectable entry, a tap on a row
// picks its attack type, and the row of the selected type carries a marker.
//
//   auto* list = panel->AddComponent<hv::AttackAndEmoteListController>();
//   list->SetScroller(recycler, rowTemplate);   // rows: AttackAndEmoteListCell
//   list->OnCellSelected().Subscribe([](hv::AttackType t) { ... });
//   list->UpdateScroller(entries);
//   list->SetAttackType(AttackType::ContinuousSword);
//
// Main thread only.

#include "Core/Records/CustomRule/CustomRuleData.h"
#include "Core/UI/Emote/CellControllerBase.h"

#include "engine/Reactive/Disposable.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"
#include "engine/UI/Label.h"

#include <vector>

namespace hv {

class AttackAndEmoteListCell : public engine::Behaviour {
 public:
  using AttackData = CustomRuleData::CharacterData::AttackData;

  AttackAndEmoteListCell() = default;
  AttackAndEmoteListCell(const AttackAndEmoteListCell& other) : engine::Behaviour(other) {}
  HV_CLONEABLE(AttackAndEmoteListCell)

  void SetParts(engine::Label* text, engine::Button* button, engine::SceneObject* selector);
  void SetData(const AttackData& attackData);
  // Shows the marker exactly when the row holds `selectedType`; true when it does.
  bool UpdateSelector(AttackType selectedType);
  const AttackData& Data() const { return attackData_; }
  engine::Label* Text() const { return text_.Get(); }
  engine::Button* Button() const { return button_.Get(); }
  engine::SceneObject* Selector() const { return selector_.Get(); }
  // The row's attack type, once per click.
  engine::Observable<AttackType> OnClicked() const { return onClicked_.AsObservable(); }

 protected:
  void OnCreate() override;

 private:
  void FindParts();

  engine::Ref<engine::Label> text_;
  engine::Ref<engine::Button> button_;
  engine::Ref<engine::SceneObject> selector_;
  AttackData attackData_;
  engine::Subject<AttackType> onClicked_;
  engine::Disposable click_;
};

class AttackAndEmoteListController : public CellControllerBase, public engine::Injectable {
 public:
  using AttackData = CustomRuleData::CharacterData::AttackData;
  static constexpr float kCellSize = 60.f;

  AttackAndEmoteListController() = default;
  AttackAndEmoteListController(const AttackAndEmoteListController& other) : CellControllerBase(other) {}
  HV_CLONEABLE(AttackAndEmoteListController)
  // The input settings its camera-zoom block is held in (the raid's scope hands them in).
  HV_INJECT(AppService<InputSettingsRepository>)
  void Construct(InputSettingsRepository* input) { SetZoomInput(input); }

  void UpdateScroller(std::vector<AttackData> attackDataList);
  void SetVisible(bool isVisible);
  void SetAttackType(AttackType attackType);
  AttackType CurrentAttackType() const { return currentAttackType_; }
  const std::vector<AttackData>& AttackDataList() const { return attackDataList_; }
  engine::Observable<AttackType> OnCellSelected() const { return onCellSelected_.AsObservable(); }

  int GetNumberOfCells() override { return static_cast<int>(attackDataList_.size()); }
  float GetCellViewSize(int) override { return kCellSize; }
  engine::RectTransform* GetCellView(engine::RecyclingListView& list, int dataIndex) override;

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  void Listen(AttackAndEmoteListCell* cell);

  std::vector<AttackData> attackDataList_;
  AttackType currentAttackType_ = AttackType::Default;
  engine::Subject<AttackType> onCellSelected_;
  std::vector<engine::Ref<AttackAndEmoteListCell>> listened_;
  engine::CompositeDisposable disposables_;
};

}  // namespace hv
