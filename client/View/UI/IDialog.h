#pragma once
// IDialog: what the dialog stack and callers use of any dialog — its level, its
// canvas's sorting layer and order, whether it wants the dimming background, and
// showing, closing and the back key.

#include "View/UI/DialogLevel.h"

#include "engine/Reactive/Unit.h"

#include <cstdint>

namespace hv {

class IDialog {
 public:
  virtual ~IDialog() = default;

  virtual DialogLevel GetDialogLevel() const = 0;
  virtual void SetDialogLevel(DialogLevel level) = 0;
  virtual int32_t GetSortingLayerID() const = 0;
  virtual void SetSortingLayerID(int32_t id) = 0;
  virtual int32_t GetSortingOrder() const = 0;
  virtual void SetSortingOrder(int32_t order) = 0;
  virtual bool AutoBackground() const = 0;
  virtual void Show() = 0;
  virtual void Close() = 0;
  virtual void OnAndroidBackKeyDown(engine::Unit unit) = 0;
};

}  // namespace hv
