#pragma once
// ProfileDialogLifetimeScope: on the profile dialog's root, added last by the dialog's
// template; when the template wakes it hands the presenter its dialog, and the photo
// tab's icon editor, the Twitter row and the name field's presenter the app's services.
// The name field's view and the presenters' parts are wired by the template.

#include "Core/UI/Profile/ChangeNamePresenter.h"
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
    builder.AddComponentFound<ChangeNamePresenter>();
  }
};

}  // namespace hv
