/*
 * Builds Twitter v1.1 requests and turns upload answers into MediaUploadResult. The small endpoint
 * calls fill a parameter list and hand it to AccessApiAsync, while the media calls go to the
 * upload address through SendRequestAsync and parse the body with MediaUploadResult::From. The
 * chunked upload is the flow with order and state: INIT yields the media id, the appends share one
 * ChunkedState for permits and progress, all started appends are awaited before FINALIZE, and a
 * processing wait follows when the answer asks for one. The resulting MediaId is what
 * Statuses::UpdateAsync takes in mediaIds.
 */
#include "Core/Services/Twitter/Quillmark/QuillmarkV1.h"

#include "Core/Services/Network/WebRequestError.h"

#include "engine/Async/Waits.h"

#include <algorithm>

namespace hv::Quillmark::V1 {

// Any value but Video gets the generic binary type, so INIT announces an image without naming its
// format.
std::string GetMediaTypeString(UploadMediaType type) {
  return type == UploadMediaType::Video ? "video/mp4" : "application/octet-stream";
}

namespace {

// A missing member and one of another type both give nullopt, so a malformed optional field does
// not fail the whole answer. A number written with a fraction counts as another type: 5 is read,
// 5.0 is not.
std::optional<std::int32_t> OptionalInt(const nlohmann::json& object, const char* name) {
  auto it = object.find(name);
  if (it == object.end() || !it->is_number_integer()) return std::nullopt;
  return it->get<std::int32_t>();
}

// Missing and mistyped members both come back as an empty string, so callers cannot tell them from
// a member that is really empty.
std::string OptionalText(const nlohmann::json& object, const char* name) {
  auto it = object.find(name);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

// Throws only when the body is not a JSON object; absent or mistyped members inside it fall back
// to defaults. Json and Limits are copied over so that callers and error messages still have the
// raw answer.
MediaUploadResult MediaUploadResult::From(const ApiResult& result) {
  if (!result.Value.is_object()) throw ParsingException("on a REST api, cannot parse the json", result.Json, nullptr);
  MediaUploadResult r;
  r.Json = result.Json;
  r.Limits = result.Limits;
  // Without an integer media_id the field keeps its 0 and no exception is raised.
  if (auto id = result.Value.find("media_id"); id != result.Value.end() && id->is_number_integer()) {
    r.MediaId = id->get<std::int64_t>();
  }
  // Processing stays empty unless the answer has a processing_info object; the chunked upload
  // takes that absence to mean there is nothing to wait for.
  if (auto info = result.Value.find("processing_info"); info != result.Value.end() && info->is_object()) {
    ProcessingInfo p;
    p.State = OptionalText(*info, "state");
    p.CheckAfterSecs = OptionalInt(*info, "check_after_secs");
    p.ProgressPercent = OptionalInt(*info, "progress_percent");
    if (auto error = info->find("error"); error != info->end() && error->is_object()) {
      p.Error = MediaProcessingError{OptionalText(*error, "name"), OptionalText(*error, "message")};
    }
    r.Processing = std::move(p);
  }
  return r;
}

namespace {
// Picks the most specific text at hand: the processing error, then the raw body, then a fixed
// phrase. An error with name "InvalidMedia" and message "bad file" gives "InvalidMedia: bad file";
// with no message it gives just the name.
std::string ProcessingMessage(const std::optional<MediaUploadResult>& result) {
  if (!result) return "Upload failed.";
  if (result->Processing && result->Processing->Error) {
    const MediaProcessingError& e = *result->Processing->Error;
    return e.Message.empty() ? e.Name : e.Name + ": " + e.Message;
  }
  return result->Json.empty() ? "Upload failed." : result->Json;
}
}  // namespace

// The base class is initialised before response_, so the message is built while response still
// holds its value and the move comes afterwards.
MediaProcessingException::MediaProcessingException(std::optional<MediaUploadResult> response)
    : engine::Exception(ProcessingMessage(response)), response_(std::move(response)) {}

/* MEDIA */

std::string Media::UploadAddress(const TokensBase& tokens) {
  return GetUrl(tokens.Options().UploadUrl, "1.1", "media/upload.json");
}

namespace {

// With no owners the parameter is left out altogether rather than sent empty. The simple upload
// and INIT use this; the later chunked commands carry just the media id.
Params WithOwners(Params params, const std::vector<std::int64_t>& owners) {
  if (!owners.empty()) params.emplace_back("additional_owners", JoinIds(owners));
  return params;
}

// Posts one command whose answer is a MediaUploadResult, which covers INIT and FINALIZE. APPEND
// and STATUS build their own requests, the first because its answer is not parsed, the second
// because it is a GET.
engine::Task<MediaUploadResult> CommandAsync(std::shared_ptr<const TokensBase> tokens, std::string command,
                                             Params parameters, engine::CancellationToken ct) {
  parameters.emplace_back("command", std::move(command));
  auto sending = SendRequestAsync(tokens, MethodType::Post, Media::UploadAddress(*tokens), std::move(parameters), ct);
  AsyncResponse response = co_await sending;
  // A cancellation that arrives while the request is under way is honoured here, before the answer
  // is parsed, even if the server has already carried out the command.
  ct.ThrowIfCancellationRequested();
  co_return MediaUploadResult::From(ReadResponse(response));
}

// Shared by the reading loop, the append tasks and the processing wait. Each holds it through a
// shared_ptr, so it lives until the last of them ends. It has no lock and relies on everything
// running on the main thread.
struct ChunkedState {
  engine::AsyncSemaphore permits{Media::kAppendsInFlight};
  std::vector<UploadChunkedProgressInfo> segments;
  UploadChunkedProgressInfo aggregate;
  // Bytes of the declared total not yet read from the stream; the loop lowers it as it adds
  // segments.
  std::int64_t unread = 0;
  ChunkedProgress progress;

  // Recomputes the sums from all segments instead of adding to a counter, so appends may finish in
  // any order. For 12,000,000 bytes with two segments read and the first one done, BytesSent is
  // 5,000,000 and the total is 2,000,000 unread plus 10,000,000 in segments, again 12,000,000.
  void ReportSegment(std::size_t index, std::int64_t sent) {
    if (!progress) return;
    segments[index].BytesSent = sent;
    aggregate.BytesSent = 0;
    std::int64_t total = unread;
    for (const auto& s : segments) {
      aggregate.BytesSent += s.BytesSent;
      total += s.TotalBytesToSend;
    }
    aggregate.TotalBytesToSend = total;
    progress(aggregate);
  }
  // An answer without processing details makes no report. A state other than the two named here
  // keeps the previous stage, and a missing percentage keeps the previous figure, so the callback
  // may see the same values twice.
  void ReportStatus(const MediaUploadResult& result) {
    if (!progress || !result.Processing) return;
    if (result.Processing->State == "pending") aggregate.Stage = UploadChunkedProgressStage::Pending;
    if (result.Processing->State == "in_progress") aggregate.Stage = UploadChunkedProgressStage::InProgress;
    if (result.Processing->ProgressPercent) aggregate.ProcessingProgressPercent = *result.Processing->ProgressPercent;
    progress(aggregate);
  }
};

// One APPEND; the permit goes back however it ends. Its answer body is not read.
engine::Task<void> AppendCore(std::shared_ptr<const TokensBase> tokens, std::int64_t mediaId, std::size_t index,
                              Bytes segment, std::shared_ptr<ChunkedState> state, engine::CancellationToken ct) {
  // Taken first, because segment is moved into the parameters below and is null after that.
  const auto length = static_cast<std::int64_t>(segment->size());
  Params params;
  params.emplace_back("media_id", FormatNumber(mediaId));
  params.emplace_back("segment_index", FormatNumber(static_cast<std::int64_t>(index)));
  params.emplace_back("media", std::move(segment));
  params.emplace_back("command", "APPEND");
  try {
    auto sending = SendRequestAsync(tokens, MethodType::Post, Media::UploadAddress(*tokens), std::move(params), ct);
    co_await sending;
  } catch (...) {
    state->permits.Release();
    throw;
  }
  // Given back before the progress callback runs, so an exception from the callback cannot keep
  // the permit. Such an exception still ends this task as failed.
  state->permits.Release();
  state->ReportSegment(index, length);
}

// Sorts a failed status poll: true means it ends the wait at once, false means it may be retried.
// Cancellation, an error reported as TwitterException and a bad argument would not improve with
// another try; any other exception counts as passing trouble.
bool RethrowsFromStatus(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const engine::OperationCanceledException&) {
    return true;
  } catch (const TwitterException&) {
    return true;
  } catch (const engine::ArgumentException&) {
    return true;
  } catch (...) {
    return false;
  }
}

// Polls STATUS until an answer no longer asks for another check. The poll limit counts failed
// polls too, while the failure limit counts only those in a row. The caller does the first wait,
// so polling starts immediately here.
engine::Task<MediaUploadResult> WaitForProcessing(std::shared_ptr<const TokensBase> tokens, std::int64_t mediaId,
                                                  std::shared_ptr<ChunkedState> state, engine::CancellationToken ct) {
  int failures = 0;
  for (int poll = 0; poll < Media::kMaxStatusPolls; ++poll) {
    std::optional<MediaUploadResult> result;
    std::exception_ptr error;
    try {
      auto asking = Media::UploadStatusCommandAsync(tokens, mediaId, ct);
      result = co_await asking;
    } catch (...) {
      // C++ forbids co_await inside a catch handler, so the exception is kept and the delay before
      // the retry happens outside it.
      error = std::current_exception();
    }
    if (error) {
      // With a limit of 5, four failures in a row are each followed by a 5,000 ms delay, and the
      // fifth is rethrown.
      if (RethrowsFromStatus(error) || ++failures >= Media::kMaxFailedStatusPolls) std::rethrow_exception(error);
      auto waiting = engine::Delay(Media::kStatusRetryMilliseconds, engine::DelayType::Unscaled, ct);
      co_await waiting;
      continue;
    }
    failures = 0;
    // Thrown outside the try block, so a reported processing failure is not mistaken for a failed
    // poll and retried.
    if (result->Processing && result->Processing->State == "failed") throw MediaProcessingException(result);
    state->ReportStatus(*result);
    // The end of processing is recognised by the missing wait time, not by the name of the state.
    if (!result->Processing || !result->Processing->CheckAfterSecs) co_return *result;
    // The server gives seconds and Delay takes milliseconds: 5 becomes 5000.
    auto waiting = engine::Delay(*result->Processing->CheckAfterSecs * 1000, engine::DelayType::Unscaled, ct);
    co_await waiting;
  }
  // Reached when the polls run out. There is no response to attach, so the message is the fixed
  // "Upload failed."
  throw MediaProcessingException(std::nullopt);
}

}  // namespace

// Sends the whole media in one request and neither reports progress nor waits for processing; a
// caller that finds Processing set has to poll UploadStatusCommandAsync itself.
engine::Task<MediaUploadResult> Media::UploadAsync(std::shared_ptr<const TokensBase> tokens, Bytes media,
                                                   std::vector<std::int64_t> additionalOwners,
                                                   engine::CancellationToken ct) {
  if (!media) throw engine::ArgumentNullException("media");
  Params params;
  params.emplace_back("media", std::move(media));
  auto sending = SendRequestAsync(tokens, MethodType::Post, UploadAddress(*tokens),
                                  WithOwners(std::move(params), additionalOwners), ct);
  AsyncResponse response = co_await sending;
  ct.ThrowIfCancellationRequested();
  co_return MediaUploadResult::From(ReadResponse(response));
}

// Runs the whole sequence on one media id. The stream is read from its current position and is
// shared with this coroutine, so nobody else should read or move it until the task ends.
engine::Task<MediaUploadResult> Media::UploadChunkedAsync(std::shared_ptr<const TokensBase> tokens,
                                                          std::shared_ptr<std::istream> media, std::int64_t totalBytes,
                                                          UploadMediaType mediaType,
                                                          std::optional<std::string> mediaCategory,
                                                          std::vector<std::int64_t> additionalOwners,
                                                          engine::CancellationToken ct, ChunkedProgress progress) {
  if (!media) throw engine::ArgumentNullException("media");
  Params initParams;
  if (mediaCategory) initParams.emplace_back("media_category", *mediaCategory);
  initParams = WithOwners(std::move(initParams), additionalOwners);
  initParams.emplace_back("total_bytes", FormatNumber(totalBytes));
  initParams.emplace_back("media_type", GetMediaTypeString(mediaType));
  auto initializing = CommandAsync(tokens, "INIT", std::move(initParams), ct);
  const MediaUploadResult init = co_await initializing;
  const std::int64_t mediaId = init.MediaId;

  auto state = std::make_shared<ChunkedState>();
  state->progress = std::move(progress);
  state->unread = totalBytes;
  // Starts the report at zero bytes of the declared total; the stage stays SendingContent until a
  // processing answer changes it.
  state->aggregate = {UploadChunkedProgressStage::SendingContent, 0, totalBytes, 0};
  std::vector<engine::Task<void>> appends;
  std::int64_t remaining = totalBytes;
  // A total of 12,000,000 gives segments 0, 1 and 2 of 5,000,000, 5,000,000 and 2,000,000 bytes. A
  // total of zero or less sends no APPEND and goes straight on to FINALIZE.
  for (std::size_t index = 0; remaining > 0; ++index) {
    // The permit is taken before the segment is read, so the stream is not read into memory far
    // ahead of the sending. AppendCore returns it; any path that starts no append must release it
    // here.
    auto entering = state->permits.WaitAsync();
    co_await entering;
    // No new segment is started once an earlier append has failed; the failure itself is left to
    // the await after the loop.
    const bool failed = std::any_of(appends.begin(), appends.end(),
                                    [](const engine::Task<void>& t) { return t.IsFaulted() || t.IsCanceled(); });
    if (failed || ct.IsCancellationRequested()) {
      state->permits.Release();
      break;
    }
    auto buffer = std::make_shared<engine::Bytes>(static_cast<std::size_t>(
        std::min<std::int64_t>(remaining, static_cast<std::int64_t>(kSegmentBytes))));
    // A short read also puts the stream into a failed state, so the next read yields 0 bytes and
    // the loop ends there, even with part of the declared total still remaining.
    media->read(reinterpret_cast<char*>(buffer->data()), static_cast<std::streamsize>(buffer->size()));
    const auto read = static_cast<std::size_t>(media->gcount());
    if (read == 0) {
      state->permits.Release();
      break;
    }
    buffer->resize(read);
    remaining -= static_cast<std::int64_t>(read);
    state->unread = remaining;
    // The entry must exist before AppendCore is called, because ReportSegment writes to
    // segments[index].
    state->segments.push_back({UploadChunkedProgressStage::None, 0, static_cast<std::int64_t>(read), 0});
    appends.push_back(AppendCore(tokens, mediaId, index, std::move(buffer), state, ct));
  }
  // FINALIZE must not overtake a segment, so all started appends are awaited first.
  auto appending = engine::WhenAll(std::move(appends));
  co_await appending;
  // The loop leaves without an exception on cancellation; this check raises it before FINALIZE is
  // sent.
  ct.ThrowIfCancellationRequested();

  auto finalizing = UploadFinalizeCommandAsync(tokens, mediaId, ct);
  MediaUploadResult finalized = co_await finalizing;
  state->ReportStatus(finalized);
  // Without a wait time there is nothing to poll for, and the FINALIZE answer is the result.
  if (!finalized.Processing || !finalized.Processing->CheckAfterSecs) co_return finalized;
  if (finalized.Processing->State == "failed") throw MediaProcessingException(finalized);
  // Waits as long as FINALIZE asked before the first STATUS poll; later waits follow the STATUS
  // answers.
  auto waiting = engine::Delay(*finalized.Processing->CheckAfterSecs * 1000, engine::DelayType::Unscaled, ct);
  co_await waiting;
  auto processing = WaitForProcessing(tokens, mediaId, state, ct);
  co_return co_await processing;
}

engine::Task<MediaUploadResult> Media::UploadFinalizeCommandAsync(std::shared_ptr<const TokensBase> tokens,
                                                                  std::int64_t mediaId, engine::CancellationToken ct) {
  Params params;
  params.emplace_back("media_id", FormatNumber(mediaId));
  auto finalizing = CommandAsync(tokens, "FINALIZE", std::move(params), ct);
  co_return co_await finalizing;
}

// Asks once and does not wait. The repeated polling, with its retries and limits, is in
// WaitForProcessing.
engine::Task<MediaUploadResult> Media::UploadStatusCommandAsync(std::shared_ptr<const TokensBase> tokens,
                                                                std::int64_t mediaId, engine::CancellationToken ct) {
  Params params;
  params.emplace_back("media_id", FormatNumber(mediaId));
  params.emplace_back("command", "STATUS");
  auto sending = SendRequestAsync(tokens, MethodType::Get, UploadAddress(*tokens), std::move(params), ct);
  AsyncResponse response = co_await sending;
  ct.ThrowIfCancellationRequested();
  co_return MediaUploadResult::From(ReadResponse(response));
}

/* STATUSES, USERS, ACCOUNT, FRIENDSHIPS */

namespace {
// Called inside coroutines, so the exception reaches the caller through the returned task and not
// at the call itself.
void Require(const std::string& value, const char* name) {
  if (value.empty()) throw engine::ArgumentNullException(name);
}
}  // namespace

// The status is not checked for being empty, unlike the names in the calls below, so a post may
// consist of media alone.
engine::Task<ApiResult> Statuses::UpdateAsync(std::shared_ptr<const TokensBase> tokens, std::string status,
                                              std::vector<std::int64_t> mediaIds, engine::CancellationToken ct) {
  Params params;
  params.emplace_back("status", std::move(status));
  if (!mediaIds.empty()) params.emplace_back("media_ids", JoinIds(mediaIds));
  auto calling = AccessApiAsync(tokens, MethodType::Post, "statuses/update", std::move(params), ct, "1.1");
  co_return co_await calling;
}

engine::Task<ApiResult> Users::ShowAsync(std::shared_ptr<const TokensBase> tokens, std::string screenName,
                                         engine::CancellationToken ct) {
  Require(screenName, "screen_name");
  Params params;
  params.emplace_back("screen_name", std::move(screenName));
  auto calling = AccessApiAsync(tokens, MethodType::Get, "users/show", std::move(params), ct, "1.1");
  co_return co_await calling;
}

engine::Task<ApiResult> Account::VerifyCredentialsAsync(std::shared_ptr<const TokensBase> tokens,
                                                        engine::CancellationToken ct) {
  auto calling = AccessApiAsync(tokens, MethodType::Get, "account/verify_credentials", {}, ct, "1.1");
  co_return co_await calling;
}

// Throws on an empty list but does not check the single names. The names are joined by commas: "a"
// and "b" become "a,b".
engine::Task<ApiResult> Friendships::LookupAsync(std::shared_ptr<const TokensBase> tokens,
                                                 std::vector<std::string> screenNames, engine::CancellationToken ct) {
  if (screenNames.empty()) throw engine::ArgumentNullException("screen_name");
  std::string joined;
  for (const std::string& name : screenNames) joined += (joined.empty() ? "" : ",") + name;
  Params params;
  params.emplace_back("screen_name", std::move(joined));
  auto calling = AccessApiAsync(tokens, MethodType::Get, "friendships/lookup", std::move(params), ct, "1.1");
  co_return co_await calling;
}

// The source is checked first, so with both names empty the exception names source_screen_name.
engine::Task<ApiResult> Friendships::ShowAsync(std::shared_ptr<const TokensBase> tokens, std::string sourceScreenName,
                                               std::string targetScreenName, engine::CancellationToken ct) {
  Require(sourceScreenName, "source_screen_name");
  Require(targetScreenName, "target_screen_name");
  Params params;
  params.emplace_back("source_screen_name", std::move(sourceScreenName));
  params.emplace_back("target_screen_name", std::move(targetScreenName));
  auto calling =
      AccessApiAsync(tokens, MethodType::Get, "friendships/show", std::move(params), ct, "1.1", std::nullopt, "relationship");
  co_return co_await calling;
}

// Creating and destroying a friendship change the account and are sent as POST, while the look-ups
// above are GET.
engine::Task<ApiResult> Friendships::CreateAsync(std::shared_ptr<const TokensBase> tokens, std::string screenName,
                                                 engine::CancellationToken ct) {
  Require(screenName, "screen_name");
  Params params;
  params.emplace_back("screen_name", std::move(screenName));
  auto calling = AccessApiAsync(tokens, MethodType::Post, "friendships/create", std::move(params), ct, "1.1");
  co_return co_await calling;
}

engine::Task<ApiResult> Friendships::DestroyAsync(std::shared_ptr<const TokensBase> tokens, std::string screenName,
                                                  engine::CancellationToken ct) {
  Require(screenName, "screen_name");
  Params params;
  params.emplace_back("screen_name", std::move(screenName));
  auto calling = AccessApiAsync(tokens, MethodType::Post, "friendships/destroy", std::move(params), ct, "1.1");
  co_return co_await calling;
}

}  // namespace hv::Quillmark::V1
