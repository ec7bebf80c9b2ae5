#pragma once
// The v1.1 endpoint groups of the Twitter client library: media upload (simple and
// chunked), statuses, users, account and friendships. Each call is one request
// through AccessApiAsync (QuillmarkCore.h), except the chunked upload, a sequence of
// INIT, APPENDs (at most two in flight, segments of 5,000,000 bytes), FINALIZE and
// the STATUS polls of the processing wait.
//
//   auto upload = Quillmark::V1::Media::UploadAsync(tokens, bytes, {}, ct);
//   auto posted = Quillmark::V1::Statuses::UpdateAsync(tokens, "hi", {(co_await upload).MediaId}, ct);
//
// Results keep the whole body (Json) and the rate limit. Main thread only.

#include "Core/Services/Twitter/Quillmark/QuillmarkCore.h"

#include <istream>

namespace hv::Quillmark::V1 {

enum class UploadMediaType { Image = 0, Video = 1 };
std::string GetMediaTypeString(UploadMediaType type);

struct MediaProcessingError {
  std::string Name, Message;
};
struct ProcessingInfo {
  std::string State;
  std::optional<std::int32_t> CheckAfterSecs;
  std::optional<std::int32_t> ProgressPercent;
  std::optional<MediaProcessingError> Error;
};
// The answers of the simple upload, INIT, FINALIZE and STATUS.
struct MediaUploadResult {
  std::int64_t MediaId = 0;
  std::optional<ProcessingInfo> Processing;
  std::optional<RateLimit> Limits;
  std::string Json;
  static MediaUploadResult From(const ApiResult& result);
};

class MediaProcessingException : public engine::Exception {
 public:
  explicit MediaProcessingException(std::optional<MediaUploadResult> response);
  const std::optional<MediaUploadResult>& Response() const { return response_; }
  std::string TypeName() const override { return "Quillmark::V1::MediaProcessingException"; }

 private:
  std::optional<MediaUploadResult> response_;
};

enum class UploadChunkedProgressStage { None = 0, SendingContent = 1, Pending = 2, InProgress = 3 };
struct UploadChunkedProgressInfo {
  UploadChunkedProgressStage Stage = UploadChunkedProgressStage::None;
  std::int64_t BytesSent = 0;
  std::int64_t TotalBytesToSend = 0;
  std::int32_t ProcessingProgressPercent = 0;
};
using ChunkedProgress = std::function<void(const UploadChunkedProgressInfo&)>;

class Media {
 public:
  static constexpr std::size_t kSegmentBytes = 5'000'000;
  static constexpr int kAppendsInFlight = 2;
  // The processing wait gives up after this many polls, or this many failed polls in a row.
  static constexpr int kMaxStatusPolls = 120;
  static constexpr int kMaxFailedStatusPolls = 5;
  static constexpr int kStatusRetryMilliseconds = 5000;

  // One multipart request; null media throws ArgumentNullException("media").
  static engine::Task<MediaUploadResult> UploadAsync(std::shared_ptr<const TokensBase> tokens, Bytes media,
                                                     std::vector<std::int64_t> additionalOwners,
                                                     engine::CancellationToken ct);
  // INIT, APPENDs read from `media` (one read per segment; a short read makes a short
  // segment, an empty one ends the loop), FINALIZE and the processing wait.
  static engine::Task<MediaUploadResult> UploadChunkedAsync(std::shared_ptr<const TokensBase> tokens,
                                                            std::shared_ptr<std::istream> media,
                                                            std::int64_t totalBytes, UploadMediaType mediaType,
                                                            std::optional<std::string> mediaCategory,
                                                            std::vector<std::int64_t> additionalOwners,
                                                            engine::CancellationToken ct,
                                                            ChunkedProgress progress = {});
  static engine::Task<MediaUploadResult> UploadFinalizeCommandAsync(std::shared_ptr<const TokensBase> tokens,
                                                                    std::int64_t mediaId, engine::CancellationToken ct);
  static engine::Task<MediaUploadResult> UploadStatusCommandAsync(std::shared_ptr<const TokensBase> tokens,
                                                                  std::int64_t mediaId, engine::CancellationToken ct);
  // The upload address: UploadUrl / "1.1" / "media/upload.json".
  static std::string UploadAddress(const TokensBase& tokens);
};

struct Statuses {
  // POST statuses/update with "status" and, when given, "media_ids".
  static engine::Task<ApiResult> UpdateAsync(std::shared_ptr<const TokensBase> tokens, std::string status,
                                             std::vector<std::int64_t> mediaIds, engine::CancellationToken ct);
};
struct Users {
  static engine::Task<ApiResult> ShowAsync(std::shared_ptr<const TokensBase> tokens, std::string screenName,
                                           engine::CancellationToken ct);
};
struct Account {
  static engine::Task<ApiResult> VerifyCredentialsAsync(std::shared_ptr<const TokensBase> tokens,
                                                        engine::CancellationToken ct);
};
struct Friendships {
  static engine::Task<ApiResult> LookupAsync(std::shared_ptr<const TokensBase> tokens,
                                             std::vector<std::string> screenNames, engine::CancellationToken ct);
  // Value: the "relationship" member; Json: the whole body.
  static engine::Task<ApiResult> ShowAsync(std::shared_ptr<const TokensBase> tokens, std::string sourceScreenName,
                                           std::string targetScreenName, engine::CancellationToken ct);
  static engine::Task<ApiResult> CreateAsync(std::shared_ptr<const TokensBase> tokens, std::string screenName,
                                             engine::CancellationToken ct);
  static engine::Task<ApiResult> DestroyAsync(std::shared_ptr<const TokensBase> tokens, std::string screenName,
                                              engine::CancellationToken ct);
};

}  // namespace hv::Quillmark::V1
