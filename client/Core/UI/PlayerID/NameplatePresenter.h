#pragma once
// NameplatePresenter: keeps the HUD's name-plate switch and the setting together. At
// its first frame it writes the stored setting back (every label refreshes from that
// change) and shows the matching button; each tap stores the new value.
// MyProfileIconPresenter: shows the user's own profile icon in the HUD, following the
// user repository's icon.
//
//   hud->AddComponent<hv::NameplatePresenter>()->Construct(nameplateView);
//   hud->AddComponent<hv::MyProfileIconPresenter>()->Construct(myIcon);
//
// Main thread only.

#include "Core/UI/PlayerID/NameplateView.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace hv {

class NameplatePresenter : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(NameplateView)
  void Construct(NameplateView* view) { view_ = engine::Ref<NameplateView>(view); }

  void SetNameplateVisibility(bool visible);

 protected:
  void OnStart() override;

 private:
  engine::Ref<NameplateView> view_;
};

class MyProfileIconPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(MyProfileIcon)
  void Construct(MyProfileIcon* icon) { icon_ = engine::Ref<MyProfileIcon>(icon); }

 protected:
  void OnStart() override;

 private:
  engine::Ref<MyProfileIcon> icon_;
};

}  // namespace hv
