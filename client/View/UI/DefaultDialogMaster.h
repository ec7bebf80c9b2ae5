#pragma once
// DefaultDialogMaster: the asset that lists the dialog templates by class name and
// holds the dialog stack's settings. It is a JSON asset of the catalog:
//
//   { "settings": { "sortingLayerID": 0, "sortingOrder": 9999, "backKeyPriority": 0,
//                   "backgroundColor": {"r": 0, "g": 0, "b": 0, "a": 0.392157},
//                   "backgroundFadeDuration": 0.4 },
//     "dialogs": [ { "dialogName": "NoticeDialog", "Asset": "Dialogs/NoticeDialog" } ] }
//
// Values left out keep their defaults; "Asset" is the catalog address of the template.

#include "View/UI/SortingOrders.h"

#include "engine/Math/Color.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace hv {

class DefaultDialogMaster {
 public:
  class DialogSettings {
   public:
    int32_t SortingLayerID() const { return sortingLayerID; }
    int32_t SortingOrder() const { return sortingOrder; }
    int32_t BackKeyPriority() const { return backKeyPriority; }
    engine::Color BackgroundColor() const { return backgroundColor; }
    float BackgroundFadeDuration() const { return backgroundFadeDuration; }

    int32_t sortingLayerID = 0;
    int32_t sortingOrder = sorting_order::kDialogs;
    int32_t backKeyPriority = 0;
    engine::Color backgroundColor{0.f, 0.f, 0.f, 100.f / 255.f};
    float backgroundFadeDuration = 0.4f;
  };

  class DialogReference {
   public:
    const std::string& DialogName() const { return dialogName; }
    const std::string& AssetRef() const { return Asset; }

    std::string dialogName;
    std::string Asset;
  };

  virtual ~DefaultDialogMaster() = default;

  // Reads the JSON form; a malformed document or two entries of one name is a FormatException.
  static std::shared_ptr<DefaultDialogMaster> FromJson(const nlohmann::json& document);

  const DialogSettings& Settings() const { return settings; }
  const std::map<std::string, DialogReference>& Dialogs() const { return dialogsByName_; }

  virtual void OnBeforeSerialize() {}
  // Builds Dialogs from the list, in list order.
  virtual void OnAfterDeserialize();

  DialogSettings settings;
  std::vector<DialogReference> dialogs;

 private:
  std::map<std::string, DialogReference> dialogsByName_;
};

}  // namespace hv
