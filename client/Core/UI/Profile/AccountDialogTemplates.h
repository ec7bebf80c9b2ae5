#pragma once
// AccountDialogTemplates: the code-built templates of the profile dialog, of the
// account's e-mail dialogs (reserve, its variant with an address field, code, result)
// and of the request error dialog, as the app registers them:
//
//   registry.RegisterTemplate("Dialogs/VerifyDialog", hv::account_dialogs::BuildVerifyDialog);
//
// Each builds the dialog's parts under the standard dialog body. Main thread only.

#include "engine/Scene/SceneObject.h"

namespace hv::account_dialogs {

// The profile tab (name, code, bio, location, the two address slots and the warning)
// and the photo tab ("PhotoTab", empty), switched by two tab buttons; the dialog's
// presenter and scope, and the name field's view and presenter.
engine::SceneObject* BuildProfileDialog(engine::SceneObject* parent);
engine::SceneObject* BuildVerifyReserveDialog(engine::SceneObject* parent);
engine::SceneObject* BuildMailVerifyDialog(engine::SceneObject* parent);
engine::SceneObject* BuildVerifyDialog(engine::SceneObject* parent);
engine::SceneObject* BuildVerifyResultDialog(engine::SceneObject* parent);
engine::SceneObject* BuildApiErrorHandlerDialog(engine::SceneObject* parent);

}  // namespace hv::account_dialogs
