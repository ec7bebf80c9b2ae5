#pragma once
// CubeListCell: one thumbnail cell of a saved voxel cube or character, in the lists,
// the cube dialog, the craft list and the tool bar. It shows its record's thumbnail,
// made on demand by the record's generator and kept in the record, and a selected mark;
// a click emits the record.
//
//   auto data = std::make_shared<hv::CubeListCell::Data>(hv::CubeListCell::Data{7, false, voxels, generator});
//   cell->SetData(data);
//   cell->OnClicked().Subscribe([](const auto& d) { Place(d->id); }).AddTo(owner);
//
// An empty cell (no record) is faded out and takes no taps. Main thread only.

#include "Core/Records/Voxel/VoxelData.h"
#include "Core/Players/Voxel/CubeThumbnailGenerator.h"
#include "Core/Services/Widgets/EasyFadeUIView.h"
#include "Core/UI/Voxel/CopiedPart.h"

#include "engine/Reactive/Observable.h"
#include "engine/Reactive/Subject.h"
#include "engine/Render/Texture2D.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace hv {

class CubeListCell : public engine::Behaviour {
 public:
  struct Data {
    int64_t id = 0;
    bool isCharacter = false;
    std::vector<VoxelData> voxels;
    engine::Ref<CubeThumbnailGenerator> thumbnailGenerator;
    bool isSelected = false;
    std::shared_ptr<engine::Texture2D> thumbnail;  // made once, owned by the list
  };
  using DataPtr = std::shared_ptr<Data>;

  CubeListCell() = default;
  CubeListCell(const CubeListCell& other)
      : engine::Behaviour(other),
        thumbnailImage_(other.thumbnailImage_, other.object()),
        button_(other.button_, other.object()),
        uiView_(other.uiView_, other.object()),
        selectedImage_(other.selectedImage_, other.object()) {}
  HV_CLONEABLE(CubeListCell)

  void SetParts(engine::RawImage* thumbnailImage, engine::Button* button, EasyFadeUIView* uiView,
                engine::SceneObject* selectedImage);

  engine::Observable<DataPtr> OnClicked() const { return onClicked_.AsObservable(); }
  // The shown record's id; −1 while empty.
  int64_t Id() const { return currentData_ ? currentData_->id : -1; }
  const DataPtr& CurrentData() const { return currentData_; }
  // A record with the shown id changes nothing; another shows at once and fetches its
  // thumbnail without waiting.
  void SetData(DataPtr data);
  void SetSelected(bool isSelected);
  bool IsSelectedShown() const;
  void SetInvisible();

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  void OwnParts();
  engine::Task<void> FetchThumbnail(DataPtr data);

  CopiedPart<engine::RawImage> thumbnailImage_;
  CopiedPart<engine::Button> button_;
  CopiedPart<EasyFadeUIView> uiView_;
  CopiedPart<engine::SceneObject> selectedImage_;
  DataPtr currentData_;
  engine::Subject<DataPtr> onClicked_;
};

}  // namespace hv
