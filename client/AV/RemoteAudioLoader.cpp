/*
 * The first request for an address enters it in the shared map and runs Download; a request
 * arriving meanwhile adds a completion source to that entry and waits. Download fetches the body,
 * decodes it on a worker, then takes the entry out of the map and hands its result to the waiting
 * requests before its own caller resumes.
 */
#include "AV/RemoteAudioLoader.h"

#include "engine/Async/Waits.h"
#include "engine/Audio/AudioClipDownloadHandler.h"
#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"
#include "engine/Net/WebRequest.h"
#include "engine/Text/Unicode.h"

namespace hv {

// Only the part after the last slash counts, so "/a.b/clip" has no extension. A query stays
// attached: "clip.mp3?v=1" yields ".mp3?v=1" and so Unknown.
engine::AudioType RemoteAudioLoader::GetAudioType(std::string_view url) {
  const size_t slash = url.find_last_of('/');
  const std::string_view segment = slash == std::string_view::npos ? url : url.substr(slash + 1);
  const size_t dot = segment.find_last_of('.');
  if (dot == std::string_view::npos) return engine::AudioType::Unknown;
  const std::string_view ext = segment.substr(dot);
  if (ext == ".mp3") return engine::AudioType::Mpeg;
  if (ext == ".wav") return engine::AudioType::Wav;
  return engine::AudioType::Unknown;
}

engine::Task<std::shared_ptr<RemoteAudioData>> RemoteAudioLoader::LoadAsync(std::string url,
                                                                           engine::CancellationToken ct) {
  // Trimming serves this check only; the address is looked up and fetched as given.
  if (engine::Unicode::Trim(url).empty()) return engine::FromResult(std::shared_ptr<RemoteAudioData>());
  if (ct.IsCancellationRequested()) {
    return engine::FromCanceled<std::shared_ptr<RemoteAudioData>>();
  }
  auto it = loadingAudioUtcs_->find(url);
  if (it != loadingAudioUtcs_->end()) {
    // Joins the download under way; its own token is not watched while it waits.
    engine::TaskCompletionSource<std::shared_ptr<RemoteAudioData>> joined;
    it->second.push_back(joined);
    return joined.GetTask();
  }
  // Entered before the download starts, so IsLoading and later requests see it. The list starts
  // empty because this caller gets its answer from the task itself.
  loadingAudioUtcs_->emplace(url, Joiners{});
  // The coroutine shares ownership of the map, so it can still answer its joiners if the loader is
  // destroyed first.
  return Download(loadingAudioUtcs_, std::move(url), std::move(ct));
}

engine::Task<std::shared_ptr<RemoteAudioData>> RemoteAudioLoader::Download(std::shared_ptr<Map> map, std::string url,
                                                                          engine::CancellationToken ct) {
  std::shared_ptr<RemoteAudioData> record;
  try {
    auto body = std::make_shared<engine::BufferDownloadHandler>();
    engine::WebRequest request = engine::WebRequest::Get(url);
    request.SetDownloadHandler(body);
    auto send = request.SendWebRequest();
    const engine::WebRequestResult result = co_await send;
    // The request is not given the token, so a cancellation during the transfer takes effect only
    // here, once the transfer has ended.
    ct.ThrowIfCancellationRequested();
    if (result == engine::WebRequestResult::Success) {
      // Decoded on a worker: a long piece of music would hold up a frame. A body that
      // does not decode is a failure too: there is no clip to hand out.
      struct Decoded {
        std::shared_ptr<engine::AudioClip> clip;
        std::string error;
      };
      // The lambda owns its bytes, type and name, so the worker reads nothing from the coroutine.
      // A decoding error comes back as text, which makes it a null record and not an exception.
      auto decoding = engine::RunOnThreadPool(
          [bytes = body->TakeData(), type = GetAudioType(url),
           name = engine::AudioClipDownloadHandler::ClipNameOf(url)]() -> Decoded {
            try {
              return {engine::AudioClip::Decode(bytes, type, name), {}};
            } catch (const std::exception& e) {  // a decoder's own failure too, as no sound
              return {nullptr, e.what()};
            }
          },
          ct);
      Decoded decoded = co_await decoding;
      if (decoded.clip) {
        record = std::make_shared<RemoteAudioData>(url, std::move(decoded.clip));
      } else {
        engine::Debug::LogWarning("the sound at {} does not decode: {}", url, decoded.error);
      }
    }
  } catch (...) {
    auto error = std::current_exception();
    // Extracting first means a joiner that asks again on being answered starts a new download.
    // Joiners get null even on cancellation, because the cancelled token was not theirs.
    if (auto node = map->extract(url)) {
      for (auto& joined : node.mapped()) joined.TrySetResult(nullptr);
    }
    std::rethrow_exception(error);
  }
  if (auto node = map->extract(url)) {
    for (auto& joined : node.mapped()) joined.TrySetResult(record);
  }
  co_return record;
}

}  // namespace hv
