/*
 * Lists pictures page by page and fetches a cell's small picture when the cell comes into view. A
 * page of records goes from RequestScreenShotAPI to SetScreenshots, which makes the cells;
 * CheckVisibleCells, run after layout and on scrolling, starts DownloadAndCacheKeyVisual for cells
 * not yet asked for. Scroll areas, cell parents and load-more buttons belong to a tab by index.
 * The async methods work through a Ref to the viewer, since it can be destroyed while they wait. A
 * downloaded texture is held by both imageCache_ and its cell.
 */
#include "Core/UI/ScreenShot/ScreenshotViewer.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Exception.h"
#include "engine/Data/Proto/ProtoJson.h"
#include "engine/Scene/SceneObject.h"

namespace hv {

namespace {

// A texture can have two holders here, a cell and the viewer's cache; the IsAlive test makes the
// second release do nothing.
void ReleaseTexture(const std::shared_ptr<engine::Texture2D>& texture) {
  if (texture && texture->IsAlive()) texture->Destroy();
}

}  // namespace

// A copy finds its own picture and button on its object (when it is created).
ScreenshotImage::ScreenshotImage(const ScreenshotImage& other)
    : engine::Behaviour(other), defaultTexture_(other.defaultTexture_), defaultColor_(other.defaultColor_) {}

void ScreenshotImage::OnCreate() {
  if (!image_) image_ = GetComponent<engine::RawImage>();
  if (!button_) button_ = GetComponent<engine::Button>();
}

void ScreenshotImage::SetParts(engine::RawImage* image, engine::Button* button,
                               std::shared_ptr<engine::Texture2D> defaultTexture, engine::Color defaultColor) {
  image_ = image;
  button_ = button;
  defaultTexture_ = std::move(defaultTexture);
  defaultColor_ = defaultColor;
}

void ScreenshotImage::SetAreaImage(std::shared_ptr<engine::Texture2D> texture) {
  // Kept even when the image is gone, so that OnDestroy still releases the texture.
  smallDownloadedTexture2D_ = texture;
  engine::RawImage* image = image_.Get();
  if (!image) return;
  if (!texture) {
    // Null brings back the placeholder with its own colour. A real picture is given white below,
    // or the placeholder's colour would tint it.
    image->SetTexture(defaultTexture_);
    image->SetColor(defaultColor_);
    return;
  }
  image->SetTexture(std::move(texture));
  image->SetColor(engine::Color::White());
}

void ScreenshotImage::OnStart() {
  if (engine::Button* b = button_.Get()) {
    b->onClick
        .AddListener([this] {
          if (av_) av_->Tap();
          onClicked_.OnNext(this);
        })
        .AddTo(this);
  }
}

void ScreenshotImage::OnDestroy() {
  // The small picture is shared with the viewer's cache: whichever goes first frees it.
  ReleaseTexture(smallDownloadedTexture2D_);
  ReleaseTexture(largeDownloadedTexture2D_);
  smallDownloadedTexture2D_.reset();
  largeDownloadedTexture2D_.reset();
}

// contents, contentsParents, scrollRects and loadMoreButtons are parallel lists: index i in each
// is tab i. They are appended to, so call this once per viewer, before OnStart hooks up the scroll
// areas and buttons.
void ScreenshotViewer::SetParts(const Parts& parts) {
  verticalLayoutGroup_ = parts.verticalLayoutGroup;
  contentSizeFitter_ = parts.contentSizeFitter;
  screenshotTemplate_ = parts.screenshotTemplate;
  for (auto* t : parts.contents) contents_.emplace_back(t);
  for (auto* t : parts.contentsParents) contentsParents_.emplace_back(t);
  for (auto* s : parts.scrollRects) scrollRects_.emplace_back(s);
  for (auto* b : parts.loadMoreButtons) loadMoreButtons_.emplace_back(b);
  loadingImage_ = parts.loadingImage;
  emptyNote_ = parts.emptyNote;
}

// The tab number puts a record shown in two tabs under two keys, so the cell in each tab gets its
// own download.
std::string ScreenshotViewer::CellKey(const proto::ScreenshotUrl& record, int tab) {
  return engine::ProtoJson::Format(record) + "_" + record.s() + "_" + std::to_string(tab);
}

void ScreenshotViewer::SetLoadingImage(bool shown) {
  if (LoadingImage* loading = loadingImage_.Get()) {
    loading->object().SetActive(shown);
    loading->SetActiveLoadingImage(shown);
  }
}

void ScreenshotViewer::OnStart() {
  SetLoadingImage(true);
  for (size_t i = 0; i < scrollRects_.size(); ++i) {
    if (engine::ScrollView* scroll = scrollRects_[i].Get()) {
      const int tab = static_cast<int>(i);
      scroll->onValueChanged
          .AddListener([this, tab](engine::Vector2) {
            CheckVisibleCells(tab);
            CheckScrollPosition(tab);
          })
          .AddTo(this);
    }
  }
  for (size_t i = 0; i < loadMoreButtons_.size(); ++i) {
    if (engine::Button* button = loadMoreButtons_[i].Get()) {
      const int tab = static_cast<int>(i);
      button->onClick.AddListener([this, tab] { OnClickLoadMoreButton(tab); }).AddTo(this);
      // Stays hidden until a page has named a successor and the list is scrolled far enough;
      // CheckScrollPosition decides.
      button->object().SetActive(false);
    }
  }
  LoadFirstPageAsync(engine::Ref<ScreenshotViewer>(this), DestroyToken()).Forget();
}

engine::Task<void> ScreenshotViewer::LoadFirstPageAsync(engine::Ref<ScreenshotViewer> self,
                                                        engine::CancellationToken ct) {
  try {
    auto requesting = RequestScreenShotAPI(self, 1, ct);
    std::vector<proto::ScreenshotUrl> records = co_await requesting;
    auto setting = SetScreenshots(self, std::move(records), 0, ct);
    co_await setting;
  } catch (...) {
    // The spinner does not turn on for ever over a list that will not come.
    if (self) self->SetLoadingImage(false);
    throw;
  }
  if (!self) co_return;
  self->SetLoadingImage(false);
  // Reached after SetScreenshots has added its cells, so an empty list here means that the first
  // page produced none.
  if (auto* note = self->emptyNote_.Get()) note->SetActive(self->screenshotImages_.empty());
}

engine::Task<std::vector<proto::ScreenshotUrl>> ScreenshotViewer::RequestScreenShotAPI(
    engine::Ref<ScreenshotViewer> self, int pageId, engine::CancellationToken ct) {
  if (!self->sources_.requestPage) throw engine::InvalidOperationException("the gallery has no page source");
  auto requesting = self->sources_.requestPage(pageId, ct);
  proto::ScreenshotListResponse page = co_await requesting;
  // Raised rather than returned: the callers would otherwise go on to SetScreenshots, which reads
  // through self at once.
  if (!self) throw engine::OperationCanceledException("the gallery closed");
  // Without a next id the entry becomes empty, and the check that follows hides the button at once
  // instead of at the next scroll.
  self->nextPageIds_[0] = page.has_nextpageid() ? std::optional<int>(page.nextpageid()) : std::nullopt;
  self->CheckScrollPosition(0);
  co_return std::vector<proto::ScreenshotUrl>(page.screenshots().begin(), page.screenshots().end());
}

void ScreenshotViewer::CheckScrollPosition(int tab) {
  // A negative tab turns into a huge index and fails the size test. nextPageIds_ needs an entry
  // for each load-more button.
  const auto i = static_cast<size_t>(tab);
  if (i >= loadMoreButtons_.size() || !loadMoreButtons_[i]) return;
  const engine::ScrollView* scroll = i < scrollRects_.size() ? scrollRects_[i].Get() : nullptr;
  const bool show = nextPageIds_[i].has_value() && scroll && scroll->verticalNormalizedPosition() <= LoadMoreAt;
  loadMoreButtons_[i]->object().SetActive(show);
}

void ScreenshotViewer::OnClickLoadMoreButton(int tab) {
  if (av_) av_->Tap();
  // LoadMoreAsync dereferences this entry, so an empty one has to stop here.
  if (!nextPageIds_[static_cast<size_t>(tab)]) return;
  LoadMoreAsync(engine::Ref<ScreenshotViewer>(this), tab, DestroyToken()).Forget();
}

engine::Task<void> ScreenshotViewer::LoadMoreAsync(engine::Ref<ScreenshotViewer> self, int tab,
                                                   engine::CancellationToken ct) {
  // Held by its own Ref so that the handler can switch it on again without going through a viewer
  // that may be gone.
  engine::Ref<engine::Button> button = self->loadMoreButtons_[static_cast<size_t>(tab)];
  // Off while the page loads: nextPageIds_ names the same page until the answer comes, and a
  // second tap would append that page twice.
  if (button) button->SetInteractable(false);
  try {
    auto requesting = RequestScreenShotAPI(self, *self->nextPageIds_[static_cast<size_t>(tab)], ct);
    std::vector<proto::ScreenshotUrl> records = co_await requesting;
    auto setting = SetScreenshots(self, std::move(records), tab, ct);
    co_await setting;
  } catch (...) {
    // A failed page leaves the button usable for another try.
    if (button) button->SetInteractable(true);
    throw;
  }
  if (button) button->SetInteractable(true);
}

engine::Task<void> ScreenshotViewer::SetScreenshots(engine::Ref<ScreenshotViewer> self,
                                                    std::vector<proto::ScreenshotUrl> records, int tab,
                                                    engine::CancellationToken ct) {
  const auto i = static_cast<size_t>(tab);
  engine::Transform* at = i < self->contents_.size() ? self->contents_[i].Get() : nullptr;
  engine::Transform* parent = i < self->contentsParents_.size() ? self->contentsParents_[i].Get() : nullptr;
  if (!self->screenshotTemplate_ || !parent) co_return;
  for (const auto& record : records) {
    auto* cell = engine::Instantiate(self->screenshotTemplate_.Get(), &parent->object());
    cell->SetTapSound(self->av_);
    if (at) cell->transform().SetPosition(at->position());
    cell->transform().SetRotation(parent->rotation());
    cell->object().SetActive(true);
    cell->SetImageUrl(record.s(), record.l());
    cell->SetUniqueKey(CellKey(record, tab));
    cell->OnClickedAsObservable()
        .Subscribe([viewer = self.Get()](ScreenshotImage* tapped) { viewer->onCellClicked_.OnNext(tapped); })
        .AddTo(cell);
    self->screenshotImages_.emplace_back(cell);
  }
  auto waiting = engine::DelaySeconds(RelayoutSeconds, ct);
  co_await waiting;
  if (!self) co_return;
  // Switching the components off and on and then rebuilding has to come before CheckVisibleCells,
  // which goes by cell positions: until the layout has run, the new cells may all lie at the one
  // point they were given above.
  for (engine::Behaviour* b : {static_cast<engine::Behaviour*>(self->verticalLayoutGroup_.Get()),
                               static_cast<engine::Behaviour*>(self->contentSizeFitter_.Get())}) {
    if (!b) continue;
    b->SetEnabled(false);
    b->SetEnabled(true);
  }
  if (engine::RectTransform* content = engine::RectTransform::Of(&parent->object())) {
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
  }
  // Starts the downloads for cells in view now; otherwise they would stay without a picture until
  // the first scroll.
  self->CheckVisibleCells(tab);
}

void ScreenshotViewer::CheckVisibleCells(int tab) {
  const auto i = static_cast<size_t>(tab);
  const engine::ScrollView* scroll = i < scrollRects_.size() ? scrollRects_[i].Get() : nullptr;
  const engine::RectTransform* viewport = scroll ? scroll->viewport() : nullptr;
  if (!viewport) return;
  for (const auto& ref : screenshotImages_) {
    ScreenshotImage* cell = ref.Get();
    // screenshotImages_ holds the cells of all tabs, so this leaves out those under an inactive
    // parent, such as a switched-off tab.
    if (!cell || !cell->object().IsActiveInHierarchy()) continue;
    const engine::Vector3 p = cell->transform().position();
    if (!viewport->ContainsScreenPoint({p.x, p.y})) continue;
    const std::string& key = cell->GetUniqueKey();
    if (imageCache_.contains(key) || addedTasks_.contains(key)) continue;
    if (!sources_.downloadTexture) continue;
    // Marked before the download starts, because scrolling calls this again and again while
    // imageCache_ has no entry yet. The source test stands above it, so a cell seen without a
    // source is not marked and can still be fetched later.
    addedTasks_.insert(key);
    DownloadAndCacheKeyVisual(engine::Ref<ScreenshotViewer>(this), ref, cell->GetSmallImageUrl(), key).Forget();
  }
}

engine::Task<void> ScreenshotViewer::DownloadAndCacheKeyVisual(engine::Ref<ScreenshotViewer> self,
                                                               engine::Ref<ScreenshotImage> cell, std::string url,
                                                               std::string key) {
  auto downloading = self->sources_.downloadTexture(std::move(url));
  std::shared_ptr<engine::Texture2D> texture = co_await downloading;
  if (!texture) co_return;
  // A viewer gone meanwhile takes nothing: the picture is freed at once.
  if (!self) {
    ReleaseTexture(texture);
    co_return;
  }
  self->imageCache_[key] = texture;
  // The cell may be gone while the viewer lives; the cache then holds the texture until OnDestroy.
  if (ScreenshotImage* live = cell.Get()) live->SetAreaImage(texture);
}

void ScreenshotViewer::OnDestroy() {
  for (auto& [key, texture] : imageCache_) ReleaseTexture(texture);
  imageCache_.clear();
}

}  // namespace hv
