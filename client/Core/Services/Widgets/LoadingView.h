#pragma once
// LoadingView: the blocking busy overlay shown while a request runs, with a
// spinning loading image; callers Show(nullptr) the template and Close() the copy.

#include "Core/Services/Widgets/InstanceView.h"
#include "Core/Services/Widgets/LoadingImage.h"

namespace hv {

class LoadingView : public InstanceView<LoadingView> {
 public:
  static constexpr int SortingOrder = 10010;

  LoadingView() = default;
  LoadingView(const LoadingView& other) = default;
  HV_CLONEABLE(LoadingView)

  /* AUTHORED */
  void SetParts(engine::Canvas* canvas, LoadingImage* loadingImage) {
    SetCanvas(canvas);
    loadingImage_ = loadingImage;
  }
  LoadingImage* loadingImage() const { return loadingImage_.Get(); }

 protected:
  void OnStart() override;

 private:
  friend class InstanceView<LoadingView>;
  void AfterCopy(const LoadingView& original, engine::SceneObject& copy) {
    loadingImage_ = original.MapIntoCopy(original.loadingImage_.Get(), copy);
  }

  engine::Ref<LoadingImage> loadingImage_;
};

}  // namespace hv
