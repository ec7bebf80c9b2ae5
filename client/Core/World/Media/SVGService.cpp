#include "Core/World/Media/SVGService.h"

#include "engine/Core/Debug.h"
#include "engine/Image/SvgRasterizer.h"
#include "engine/Render/Texture2D.h"
#include "engine/Text/Regex.h"

#include <functional>
#include <optional>

namespace hv {

namespace {

// Gives the semaphore back however the operation ends.
class SemaphoreSlot {
 public:
  explicit SemaphoreSlot(engine::AsyncSemaphore& semaphore) : semaphore_(semaphore) {}
  ~SemaphoreSlot() { semaphore_.Release(); }
  SemaphoreSlot(const SemaphoreSlot&) = delete;
  SemaphoreSlot& operator=(const SemaphoreSlot&) = delete;

 private:
  engine::AsyncSemaphore& semaphore_;
};

// What a drawing gave: the picture, or why it is refused for good (it overran its work
// budget or its size: a world's picture must not keep a core busy), or neither (the
// text does not read even repaired).
struct Drawing {
  std::optional<engine::SvgImage> svg;
  std::string refusal;
};

// A world's picture is drawn at no more than MaxPixels, whatever size it claims.
engine::SvgRasterOptions WorldPictureOptions() { return {.maxPixels = SVGService::MaxPixels}; }

// The text as it is, else repaired. Any thread.
Drawing RasterizeWithRepair(const std::string& text, engine::SvgWorkBudget budget) {
  Drawing drawing;
  try {
    drawing.svg = engine::RasterizeSvgWithin(text, budget, WorldPictureOptions());
    return drawing;
  } catch (const engine::ImageDecodeException& e) {
    drawing.refusal = e.what();
    return drawing;
  } catch (const engine::Exception&) {
  }
  try {
    drawing.svg = engine::RasterizeSvgWithin(SVGService::FixSVGText(text), budget, WorldPictureOptions());
  } catch (const engine::ImageDecodeException& e) {
    drawing.refusal = e.what();
  } catch (const engine::Exception&) {
  }
  return drawing;
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

engine::Task<std::shared_ptr<engine::Sprite>> SVGService::CreateSpriteAsync(std::string svgText,
                                                                           engine::CancellationToken ct,
                                                                           std::string address) {
  ct.ThrowIfCancellationRequested();
  // A document refused once is refused at once: it would cost its whole budget again.
  const size_t key = std::hash<std::string>{}(svgText);
  if (refused_.contains(key)) co_return nullptr;
  if (auto sprite = KeptFor(svgText)) co_return sprite;
  auto waiting = engine::CancellationTokenSource::CreateLinkedTokenSource(ct, lifetime_.Token());
  auto entering = semaphore_.WaitAsync(waiting.Token());
  co_await entering;
  SemaphoreSlot slot(semaphore_);
  if (refused_.contains(key)) co_return nullptr;
  if (auto sprite = KeptFor(svgText)) co_return sprite;  // drawn while this one waited
  // The service's end only: a rasterising that has begun holds the slot to its end.
  auto rasterising = engine::RunOnThreadPool(
      [text = svgText, budget = budget_] { return RasterizeWithRepair(text, budget); }, lifetime_.Token());
  Drawing drawing = co_await rasterising;
  if (!drawing.refusal.empty() && refused_.insert(key).second) {
    engine::Debug::LogWarning("svg {}: refused: {}", address.empty() ? "(no address)" : address, drawing.refusal);
  }
  if (!drawing.svg) {
    ct.ThrowIfCancellationRequested();
    co_return nullptr;
  }
  auto sprite = MakeSprite(*drawing.svg);
  Keep(std::move(svgText), sprite);  // also when this caller has gone: the drawing is paid for
  ct.ThrowIfCancellationRequested();
  co_return sprite;
}

std::shared_ptr<engine::Sprite> SVGService::KeptFor(const std::string& text) const {
  for (const Kept& k : kept_) {
    if (k.text == text) return k.sprite;
  }
  return nullptr;
}

void SVGService::Keep(std::string text, const std::shared_ptr<engine::Sprite>& sprite) {
  const auto pixelsOf = [](const engine::Sprite& kept) -> int64_t {
    const auto* texture = kept.texture().get();
    return texture ? int64_t{texture->width()} * texture->height() : 0;
  };
  const int64_t pixels = pixelsOf(*sprite);
  if (pixels > kKeptPixels || text.size() > kMostKeptTextBytes) return;
  const auto keptPixels = [&] {
    int64_t sum = 0;
    for (const Kept& k : kept_) sum += pixelsOf(*k.sprite);
    return sum;
  };
  while (!kept_.empty() && (kept_.size() >= kMostKept || keptPixels() + pixels > kKeptPixels)) kept_.pop_front();
  kept_.push_back({std::move(text), sprite});
}

std::shared_ptr<engine::Sprite> SVGService::CreateSpriteInternal(const std::string& svgText) {
  return MakeSprite(engine::RasterizeSvg(svgText));
}

std::shared_ptr<engine::Sprite> SVGService::MakeSprite(const engine::SvgImage& svg) {
  auto texture = engine::Texture2D::FromImage(svg.image);
  const auto w = static_cast<float>(svg.image.width);
  const auto h = static_cast<float>(svg.image.height);
  return std::make_shared<engine::Sprite>("svg", engine::Rect(0, 0, w, h),
                                          engine::Vector2(svg.origin.x / w, svg.origin.y / h), SvgPixelsPerUnit,
                                          engine::Vector4{}, std::move(texture));
}

std::string SVGService::FixSVGText(const std::string& text) {
  return RemoveAnimateMotion(FixPolygon(ReplaceAll(text, "xlink:href", "href")));
}

std::string SVGService::FixPolygon(const std::string& text) {
  static const engine::Regex pattern(R"((<polygon[^>]*?\s+points=")\s*"([^>]*>))");
  return pattern.Replace(text, "");
}

std::string SVGService::RemoveAnimateMotion(const std::string& text) {
  static const engine::Regex pattern(R"(<animateMotion.*?\/>)");
  return pattern.Replace(text, "");
}

}  // namespace hv
