/*
 * Warms up shader variants one per frame until the collection reports that it is done.
 */
#include "Core/World/Stage/ShaderVariantsLoader.h"

#include "engine/Async/Waits.h"

namespace hv {

void ShaderVariantsLoader::OnStart() {
  if (collection_) WarmUp().Forget();
}

engine::Task<void> ShaderVariantsLoader::WarmUp() {
  // This copy keeps the same collection alive across the waits.
  std::shared_ptr<IShaderVariantCollection> collection = collection_;
  while (!collection->IsWarmedUp() && !collection->WarmUpProgressively(1)) {
    auto next = engine::NextFrame(DestroyToken());
    co_await next;
  }
}

}  // namespace hv
