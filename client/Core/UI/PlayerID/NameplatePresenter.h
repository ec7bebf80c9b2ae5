#pragma once
// NameplatePresenter: keeps the HUD's name-plate switch and the setting together. At
// its first frame it writes the stored setting back (every label refreshes from that
// change) and shows the matching button; each tap stores the new value.
// MyProfileIconPresenter: shows the user's own profile icon in the HUD, following the
// user repository's icon.
//
//   hud->AddComponent<hv::NameplatePresenter>();        // the HUD's scope calls Construct(settings, nameplateView)
//   hud->AddComponent<hv::MyProfileIconPresenter>();    // and Construct(users, myIcon)
//
// Main thread only.

#include "Base/AppService.h"
#include "Base/Settings/SettingsService.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/UI/PlayerID/NameplateView.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace hv {

class NameplatePresenter : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(AppService<SettingsService>, NameplateView)
  void Construct(SettingsService* settings, NameplateView* view) {
    settings_ = settings;
    view_ = engine::Ref<NameplateView>(view);
  }

  void SetNameplateVisibility(bool visible);

 protected:
  void OnStart() override;

 private:
  SettingsService* settings_ = nullptr;
  engine::Ref<NameplateView> view_;
};

class MyProfileIconPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(AppService<UserRepositorySlot>, MyProfileIcon)
  void Construct(UserRepositorySlot* users, MyProfileIcon* icon) {
    users_ = users;
    icon_ = engine::Ref<MyProfileIcon>(icon);
  }

 protected:
  void OnStart() override;

 private:
  UserRepositorySlot* users_ = nullptr;
  engine::Ref<MyProfileIcon> icon_;
};

}  // namespace hv
