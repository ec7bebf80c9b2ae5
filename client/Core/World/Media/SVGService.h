#pragma once
// SVGService: turns SVG text into a sprite, one at a time, and repairs three common
// faults of SVG files when the first attempt fails.
//
//   auto making = hv::ServiceLocator::Get<hv::SVGService>()->CreateSpriteAsync(svgText, ct);
//   std::shared_ptr<engine::Sprite> sprite = co_await making;   // null: unreadable even repaired
//
// The sprite shows the document rasterised over its viewport at its own size (scaled
// down to MaxPixels when larger), with 10 SVG pixels to a unit and its pivot at the
// document's origin (user-space 0, 0).
// Rasterising runs on the worker pool while the one-slot semaphore is held; the
// sprite and its texture are made on the main thread. Main thread only.

#include "Base/ServiceLocator.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Async/Waits.h"
#include "engine/Core/TypeName.h"
#include "engine/Image/SvgRasterizer.h"
#include "engine/UI/Sprite.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_set>


namespace hv {

class SVGService : public Service<SVGService> {
 public:
  static constexpr float SvgPixelsPerUnit = 10.f;
  // The most pixels a sprite of CreateSpriteAsync has: a larger document is drawn
  // scaled down to fit them (16 MiB of RGBA), a picture frame needs no more.
  static constexpr int64_t MaxPixels = int64_t{2048} * 2048;
  static constexpr int64_t kKeptPixels = MaxPixels;
  static constexpr size_t kMostKept = 8;
  static constexpr size_t kMostKeptTextBytes = size_t{1} << 20;

  // Null when the text cannot be read even after FixSVGText, and when the drawing
  // overran its work budget or its size: such a document is logged once with
  // `address` and refused at once from then on. The last kMostKept drawings are kept
  // (up to kKeptPixels in all), so a text drawn before (a world entered again) gives
  // its sprite again at once; callers copy what they show and leave the sprite as it
  // is. Cancelled by the token before and while waiting for the semaphore, and when it
  // was cancelled during the rasterising (the result is then dropped, the drawing kept).
  engine::Task<std::shared_ptr<engine::Sprite>> CreateSpriteAsync(std::string svgText, engine::CancellationToken ct,
                                                                  std::string address = {});
  // The work one drawing may take (tests shorten it).
  void SetWorkBudget(engine::SvgWorkBudget budget) { budget_ = budget; }
  // The sprite of the text, on the calling thread; throws engine::FormatException with
  // the parser's message for text it cannot read.
  static std::shared_ptr<engine::Sprite> CreateSpriteInternal(const std::string& svgText);

  // "xlink:href" becomes "href", then FixPolygon and RemoveAnimateMotion.
  static std::string FixSVGText(const std::string& text);
  // Removes every polygon start tag whose points attribute is empty or white space.
  static std::string FixPolygon(const std::string& text);
  // Removes every self-closing animateMotion element written on one line.
  static std::string RemoveAnimateMotion(const std::string& text);

  // The sprite of rasterised pixels. Main thread.
  static std::shared_ptr<engine::Sprite> MakeSprite(const engine::SvgImage& svg);

 public:
  // Ends the waits still running, so that none outlives the service.
  ~SVGService() override { lifetime_.Cancel(); }

 private:
  engine::AsyncSemaphore semaphore_{1, 1};
  engine::SvgWorkBudget budget_;
  std::unordered_set<size_t> refused_;  // hashes of the texts refused
  struct Kept {
    std::string text;
    std::shared_ptr<engine::Sprite> sprite;
  };
  std::deque<Kept> kept_;  // cache: the drawings of the texts drawn last, newest at the back
  std::shared_ptr<engine::Sprite> KeptFor(const std::string& text) const;
  void Keep(std::string text, const std::shared_ptr<engine::Sprite>& sprite);
  engine::CancellationTokenSource lifetime_;
};

}  // namespace hv

HV_DECLARE_TYPE_NAME(hv::SVGService, "Halvern.OvraCore.SVGService", "SVGService")
