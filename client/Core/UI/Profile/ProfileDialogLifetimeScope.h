#pragma once
// ProfileDialogLifetimeScope: on the profile dialog's root, added last by the dialog's
// template; hands the presenter its dialog and the photo tab's icon editor the app's
// services, as it does the Twitter row, when the template wakes. It registers nothing else: the name field's view
// and presenter are wired by the template.

#include "Core/UI/Profile/ProfileDialogPresenter.h"
#include "Core/UI/Profile/ProfileDialog.h"
#include "Core/UI/Profile/ProfileIconImageEditPresenter.h"
#include "Core/UI/Twitter/LinkTwitterPresenter.h"

#include "engine/DI/LifetimeScope.h"

namespace hv {

class ProfileDialogLifetimeScope : public engine::LifetimeScope {
 protected:
  void Configure(engine::ScopeBuilder& builder) override {
    builder.AddComponentFound<ProfileDialog>();
    builder.AddComponentFound<ProfileDialogPresenter>();
    builder.AddComponentFound<ProfileIconImageEditPresenter>();
    builder.AddComponentFound<LinkTwitterPresenter>();
  }
};

}  // namespace hv
