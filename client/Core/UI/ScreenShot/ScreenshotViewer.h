#pragma once
// The gallery of the user's uploaded screenshots. ScreenshotViewer asks its page
// source for pages, makes one ScreenshotImage cell per screenshot, downloads a cell's
// small picture only once it scrolls into view (once per cell, kept for the viewer's
// life) and offers a load-more button at the bottom of the list while the server
// reports a further page; it reports taps on cells. ScreenshotViewerDialog hosts it;
// the gallery's presenter binds the sources and opens the share dialog of a tapped cell.
//
//   viewer->Bind({.requestPage = ..., .downloadTexture = ...});   // before its first frame
//   viewer->OnCellClickedAsObservable().Subscribe([](hv::ScreenshotImage* cell) { ... });
//
// The loading image and the load-more button are put back whatever a page request
// does; a first page without screenshots shows the empty note in place of the list.
// Downloads still running when the viewer goes leave nothing behind. Main thread only.

#include "Base/AppService.h"
#include "Core/Services/Shared/AVPlayerService.h"
#include "Core/Services/Widgets/LoadingImage.h"
#include "Core/UI/ScreenShot/ScreenShotShareDialog.h"

#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Math/Color.h"
#include "engine/Render/Texture2D.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/Layout.h"
#include "engine/UI/ScrollView.h"

#include "qk-screenshot.pb.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace hv {

class ScreenshotImage : public engine::Behaviour {
 public:
  HV_CLONEABLE(ScreenshotImage)
  ScreenshotImage() = default;
  ScreenshotImage(const ScreenshotImage& other);

  void SetParts(engine::RawImage* image, engine::Button* button, std::shared_ptr<engine::Texture2D> defaultTexture,
                engine::Color defaultColor);
  void SetImageUrl(std::string smallImageUrl, std::string largeImageUrl) {
    smallImageUrl_ = std::move(smallImageUrl);
    largeImageUrl_ = std::move(largeImageUrl);
  }
  void SetUniqueKey(std::string key) { uniqueKey_ = std::move(key); }
  const std::string& GetSmallImageUrl() const { return smallImageUrl_; }
  const std::string& GetLargeImageUrl() const { return largeImageUrl_; }
  const std::string& GetUniqueKey() const { return uniqueKey_; }
  void SetAreaImage(std::shared_ptr<engine::Texture2D> texture);
  // The tap sound; its viewer hands it to each cell it makes (silent without).
  void SetTapSound(AVPlayerService* av) { av_ = av; }
  engine::RawImage* Image() const { return image_.Get(); }
  engine::Button* Button() const { return button_.Get(); }
  // Whether the cell's share dialog is on its way or open: one at a time per cell.
  bool IsOpening() const { return opening_; }
  void SetOpening(bool opening) { opening_ = opening; }
  // The large picture, fetched at the first tap and kept (the cell owns it).
  std::shared_ptr<engine::Texture2D> LargeTexture() const { return largeDownloadedTexture2D_; }
  void SetLargeTexture(std::shared_ptr<engine::Texture2D> texture) { largeDownloadedTexture2D_ = std::move(texture); }
  // Each tap (after the tap sound).
  engine::Observable<ScreenshotImage*> OnClickedAsObservable() const { return onClicked_.AsObservable(); }

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:

  engine::Ref<engine::RawImage> image_;
  engine::Ref<engine::Button> button_;
  std::shared_ptr<engine::Texture2D> defaultTexture_;
  engine::Color defaultColor_ = engine::Color::White();
  std::string smallImageUrl_;
  std::string largeImageUrl_;
  std::string uniqueKey_;
  std::shared_ptr<engine::Texture2D> smallDownloadedTexture2D_;
  std::shared_ptr<engine::Texture2D> largeDownloadedTexture2D_;
  bool opening_ = false;
  AVPlayerService* av_ = nullptr;
  engine::Subject<ScreenshotImage*> onClicked_;
};

class ScreenshotViewer : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(AppService<AVPlayerService>)
  void Construct(AVPlayerService* av) { av_ = av; }
  static constexpr int TabCount = 2;
  static constexpr double RelayoutSeconds = 0.5;
  static constexpr float LoadMoreAt = 0.05f;

  struct Parts {
    engine::VerticalLayoutGroup* verticalLayoutGroup = nullptr;
    engine::ContentSizeFitter* contentSizeFitter = nullptr;
    ScreenshotImage* screenshotTemplate = nullptr;
    std::vector<engine::Transform*> contents;
    std::vector<engine::Transform*> contentsParents;
    std::vector<engine::ScrollView*> scrollRects;
    std::vector<engine::Button*> loadMoreButtons;
    LoadingImage* loadingImage = nullptr;
    engine::SceneObject* emptyNote = nullptr;  // built hidden
  };
  void SetParts(const Parts& parts);
  struct Sources {
    std::function<engine::Task<proto::ScreenshotListResponse>(int pageId, engine::CancellationToken ct)> requestPage;
    std::function<engine::Task<std::shared_ptr<engine::Texture2D>>(std::string url)> downloadTexture;
  };
  void Bind(Sources sources) { sources_ = std::move(sources); }
  engine::Observable<ScreenshotImage*> OnCellClickedAsObservable() const { return onCellClicked_.AsObservable(); }

  // "<record's JSON>_<small URL>_<tab>".
  static std::string CellKey(const proto::ScreenshotUrl& record, int tab);
  const std::vector<engine::Ref<ScreenshotImage>>& Cells() const { return screenshotImages_; }
  std::optional<int> NextPageId(int tab) const { return nextPageIds_[static_cast<size_t>(tab)]; }
  size_t StartedDownloads() const { return addedTasks_.size(); }
  bool IsCached(const std::string& key) const { return imageCache_.contains(key); }
  void CheckVisibleCells(int tab);
  void CheckScrollPosition(int tab);
  void OnClickLoadMoreButton(int tab);

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  AVPlayerService* av_ = nullptr;
  static engine::Task<void> LoadFirstPageAsync(engine::Ref<ScreenshotViewer> self, engine::CancellationToken ct);
  static engine::Task<void> LoadMoreAsync(engine::Ref<ScreenshotViewer> self, int tab, engine::CancellationToken ct);
  static engine::Task<std::vector<proto::ScreenshotUrl>> RequestScreenShotAPI(engine::Ref<ScreenshotViewer> self,
                                                                            int pageId, engine::CancellationToken ct);
  static engine::Task<void> SetScreenshots(engine::Ref<ScreenshotViewer> self, std::vector<proto::ScreenshotUrl> records,
                                           int tab, engine::CancellationToken ct);
  static engine::Task<void> DownloadAndCacheKeyVisual(engine::Ref<ScreenshotViewer> self,
                                                      engine::Ref<ScreenshotImage> cell, std::string url,
                                                      std::string key);
  void SetLoadingImage(bool shown);

  engine::Ref<engine::VerticalLayoutGroup> verticalLayoutGroup_;
  engine::Ref<engine::ContentSizeFitter> contentSizeFitter_;
  engine::Ref<ScreenshotImage> screenshotTemplate_;
  std::vector<engine::Ref<engine::Transform>> contents_;
  std::vector<engine::Ref<engine::Transform>> contentsParents_;
  std::vector<engine::Ref<engine::ScrollView>> scrollRects_;
  std::vector<engine::Ref<engine::Button>> loadMoreButtons_;
  engine::Ref<LoadingImage> loadingImage_;
  engine::Ref<engine::SceneObject> emptyNote_;
  std::vector<engine::Ref<ScreenshotImage>> screenshotImages_;
  std::map<std::string, std::shared_ptr<engine::Texture2D>> imageCache_;
  std::set<std::string> addedTasks_;
  std::array<std::optional<int>, TabCount> nextPageIds_{};
  Sources sources_;
  engine::Subject<ScreenshotImage*> onCellClicked_;
};

class ScreenshotViewerDialog : public ClosableDialog {};

}  // namespace hv
