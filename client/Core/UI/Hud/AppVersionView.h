/*
 * Independent components that share one pattern: set-up code hands in references to scene objects,
 * and a copy constructor carries over at most those references. Injected services and subjects
 * start fresh in a copy, so a clone needs its own Construct call and its own subscribers. The
 * references are checked before use, so a missing label or button is passed over.
 */
#pragma once
// Small HUD labels and switches: the app version line (AppVersionView, given the
// version by AppVersionPresenter), the user's
// number (OvraIDView, set once at its first frame), the sound buttons of the other
// window (OtherWindowView) and the player list's tab switch (SwitchPlayerListTabType).

#include "Base/AppService.h"
#include "Core/Services/User/UserRepository.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Label.h"

#include <cstdint>
#include <string>
#include <vector>

namespace hv {

class AppVersionView : public engine::Behaviour {
 public:
  static constexpr const char* Notice = "Novim Skyland";

  AppVersionView() = default;
  AppVersionView(const AppVersionView& other) : engine::Behaviour(other), versionText_(other.versionText_) {}
  HV_CLONEABLE(AppVersionView)

  void SetVersionText(engine::Label* label) { versionText_ = label; }
  // "<Notice> v<version>".
  void ShowVersion(const std::string& version);

 private:
  engine::Ref<engine::Label> versionText_;
};

class OvraIDView : public engine::Behaviour, public engine::Injectable {
 public:
  OvraIDView() = default;
  // users_ is left out of the copy and stays null until Construct runs on the clone; OnStart
  // treats a null slot like a missing user and leaves the label as it is.
  OvraIDView(const OvraIDView& other) : engine::Behaviour(other), ovraIdText_(other.ovraIdText_) {}
  HV_CLONEABLE(OvraIDView)

  void SetOvraIdText(engine::Label* label) { ovraIdText_ = label; }

  HV_INJECT(AppService<UserRepositorySlot>)
  void Construct(UserRepositorySlot* users) { users_ = users; }

 protected:
  void OnStart() override;

 private:
  UserRepositorySlot* users_ = nullptr;
  engine::Ref<engine::Label> ovraIdText_;
};

class OtherWindowView : public engine::Behaviour {
 public:
  OtherWindowView() = default;
  OtherWindowView(const OtherWindowView& other) : engine::Behaviour(other), soundSettingButtons_(other.soundSettingButtons_) {}
  HV_CLONEABLE(OtherWindowView)

  void AddSoundSettingButton(engine::SceneObject* button) { soundSettingButtons_.emplace_back(button); }

 protected:
  // Runs once, so a button added after the first frame is not switched on here.
  void OnStart() override {
    for (auto& button : soundSettingButtons_) {
      if (button) button->SetActive(true);
    }
  }

 private:
  std::vector<engine::Ref<engine::SceneObject>> soundSettingButtons_;
};

// None is not raised by SwitchPlayerListTabType: its handlers send InWorld, Following or Follower.
enum class PlayerListTabType : std::int32_t { None = 0, InWorld = 1, Following = 2, Follower = 3 };

class SwitchPlayerListTabType : public engine::Behaviour {
 public:
  SwitchPlayerListTabType() = default;
  // Nothing is copied from the other switch: subscribers of a template do not hear the tabs chosen
  // on its clone.
  SwitchPlayerListTabType(const SwitchPlayerListTabType& other) : engine::Behaviour(other) {}
  HV_CLONEABLE(SwitchPlayerListTabType)

  void OnSelectInWorld() { Select(PlayerListTabType::InWorld); }
  void OnSelectFollowing() { Select(PlayerListTabType::Following); }
  void OnSelectFollower() { Select(PlayerListTabType::Follower); }
  engine::Observable<PlayerListTabType> OnSelectPlayerListTab() const { return onSelectPlayerListTabSubject_.AsObservable(); }

 private:
  // Plays the tap feedback, then publishes the tab. The selection is not stored or compared, so
  // choosing the same tab twice raises two events.
  void Select(PlayerListTabType tab);

  engine::Subject<PlayerListTabType> onSelectPlayerListTabSubject_;
};

}  // namespace hv
