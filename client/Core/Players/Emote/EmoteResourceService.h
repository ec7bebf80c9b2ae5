#pragma once
// EmoteResourceService: turns an emote id into its content. It reads the emote list of
// the resource storage once per run and serves, per id, existence, display names, the
// sound flag, the clips, the thumbnail and the effects; the assets themselves are loaded
// by address from the asset catalog at each request, and none is kept.
//
//   auto* emotes = hv::ServiceLocator::Get<hv::EmoteResourceService>();
//   auto loading = emotes->DownloadAnimationClipAsync("wave");
//   auto [clip, intro] = co_await loading;            // intro: none for an emote without one
//
// List reads are serialised: while one runs, other callers test once per frame and then
// take its list. A read that gives no list (the download failed, the file holds none)
// is not kept, so the next call reads again; a read that fails passes its error on.
// Ids that are not in the list give neutral answers (false, none, placeholder names);
// with no list at all, every call built on IsExistsAsync fails with
// InvalidOperationException. A failed asset load reaches the caller. The service's
// disposal ends its waits with OperationCanceledException. Main thread only.

#include "Base/ServiceLocator.h"
#include "Core/Players/Emote/EmoteRecords.h"

#include "engine/Animation/AnimationClip.h"
#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/UI/Sprite.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace hv {

class EmoteResourceService final : public Service<EmoteResourceService>, public IDisposable {
 public:
  using IdList = std::shared_ptr<const std::vector<std::string>>;
  using Clips = std::pair<std::shared_ptr<engine::AnimationClip>, std::shared_ptr<engine::AnimationClip>>;

  EmoteResourceService();

  // The emote ids in file order, or none when no list could be read.
  engine::Task<IdList> DownloadEmoteIdListAsync();
  engine::Task<bool> IsExistsAsync(std::string emoteId);
  // The entry's names, or "[" + id + "] 存在しないエモート" / "[" + id + "] Not Found Emote".
  engine::Task<Name> DownloadDisplayNameAsync(std::string emoteId);
  // `ct` is tested before and after the list; a cancelled one fails the call.
  engine::Task<bool> DownloadSoundAsync(std::string emoteId, engine::CancellationToken ct);
  // (clip, intro clip or none); (none, none) for an unknown emote.
  engine::Task<Clips> DownloadAnimationClipAsync(std::string emoteId);
  // `ct` is tested before the list, before the load and after it (a load under way
  // runs to its end). None for an unknown emote.
  engine::Task<std::shared_ptr<engine::Sprite>> DownloadThumbnailAsync(std::string emoteId,
                                                                      engine::CancellationToken ct);
  // The effect of an emote by its id ("<emote id>,<rest>"; an id without a comma names
  // the emote itself), with its sound loaded; none when there is no such effect.
  engine::Task<std::optional<Effect>> DownloadEffectAsync(std::string effectId);
  // The cached entry, without reading the list; none when not cached.
  std::optional<EmoteJsonData> GetEmoteMasterData(const std::string& emoteId) const;

  void Dispose() override { lifetime_.Cancel(); }

 private:
  struct State {
    std::map<std::string, EmoteJsonData> emoteMasterDataCache;
    IdList emoteIdListCache;
    bool isDownloadingEmoteIdList = false;
  };
  static engine::Task<IdList> ReadListAsync(std::shared_ptr<State> state, engine::CancellationToken lifetime);
  static engine::Task<bool> ExistsAsync(std::shared_ptr<State> state, std::string emoteId,
                                        engine::CancellationToken lifetime);

  // Shared with the running reads, which may outlive the service when it goes.
  std::shared_ptr<State> state_;
  engine::CancellationTokenSource lifetime_;
};

}  // namespace hv
