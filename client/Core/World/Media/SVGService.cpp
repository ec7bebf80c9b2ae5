#include "Core/World/Media/SVGService.h"

#include "engine/Core/Debug.h"
#include "engine/Image/SvgRasterizer.h"
#include "engine/Render/Texture2D.h"
#include "engine/Text/Regex.h"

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

// The text as it is, else repaired; none when neither reads or the drawing overran
// its work budget (a world's picture must not keep a core busy). Any thread.
std::optional<engine::SvgImage> RasterizeWithRepair(const std::string& text) {
  try {
    return engine::RasterizeSvgWithin(text, {});
  } catch (const engine::ImageDecodeException& e) {
    engine::Debug::LogWarning("svg: left out: {}", e.what());
    return std::nullopt;
  } catch (const engine::Exception&) {
  }
  try {
    return engine::RasterizeSvgWithin(SVGService::FixSVGText(text), {});
  } catch (const engine::Exception& e) {
    engine::Debug::LogWarning("svg: left out: {}", e.what());
    return std::nullopt;
  }
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

engine::Task<std::shared_ptr<engine::Sprite>> SVGService::CreateSpriteAsync(std::string svgText,
                                                                           engine::CancellationToken ct) {
  ct.ThrowIfCancellationRequested();
  auto waiting = engine::CancellationTokenSource::CreateLinkedTokenSource(ct, lifetime_.Token());
  auto entering = semaphore_.WaitAsync(waiting.Token());
  co_await entering;
  SemaphoreSlot slot(semaphore_);
  // The service's end only: a rasterising that has begun holds the slot to its end.
  auto rasterising = engine::RunOnThreadPool([text = std::move(svgText)] { return RasterizeWithRepair(text); },
                                             lifetime_.Token());
  std::optional<engine::SvgImage> svg = co_await rasterising;
  ct.ThrowIfCancellationRequested();
  if (!svg) co_return nullptr;
  co_return MakeSprite(*svg);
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
