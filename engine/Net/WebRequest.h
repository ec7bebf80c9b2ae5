#pragma once
// WebRequest: one HTTP(S) transfer, or a read of a file:// address, run on libcurl's
// multi interface and pumped by the frame loop's Input phase, never blocking it.
//
//   engine::WebRequest req = engine::WebRequest::Get("http://127.0.0.1:8080/a.json");
//   req.SetRequestHeader("Range", "bytes=0-99");
//   req.SetTimeout(60);                                     // whole transfer, seconds
//   auto result = co_await req.SendWebRequest(ct);          // cancelling ct aborts it
//   if (result == engine::WebRequestResult::Success) Use(req.Text());
//
// Streamed answers and server-sent events: set a BlockDownloadHandler; its callback
// gets each block on the main thread, in order, split wherever the network split it
// (EventStreamLineSplitter turns them into whole lines).
//
// Timing: a transfer completes in an Input pass of the frame loop, and its awaiter
// resumes there, never inside the call or the phase that started it. A transfer's
// first Input pass is the one it was started in, or else the next one (a transfer
// started in a later phase is put on the wire at the end of that frame). That pass
// settles: it pumps until every transfer in its first pass has completed or the pass
// has waited InputWait() seconds in all, so an answer that arrives while it runs
// completes its request in it, and a transfer started there by a continuation is sent
// at once and may complete in the same pass. A chain of requests on a fast link thus
// costs one frame, not one frame per exchange (nor two on a new connection). The pass
// never waits for transfers past their first pass.
//
// Rules: main thread only. Only http, https and file addresses are taken; anything
// else ends as a connection error before any transfer. TLS peers and host names are
// always verified. The request must outlive its transfer: destroying it aborts the
// transfer. A download handler is shared, so it can outlive its request.

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class WebRequestResult {
  InProgress,
  Success,              // transport fine and status below 400 (file://: read in full)
  ConnectionError,      // not resolved, refused, lost, timed out, aborted, missing file, refused scheme
  ProtocolError,        // HTTP status 400 or above
  DataProcessingError,  // the download handler failed to take the body
};
const char* WebRequestResultName(WebRequestResult result);

/* DOWNLOAD HANDLERS: receive the body on the main thread, in order */
class DownloadHandler {
 public:
  virtual ~DownloadHandler() = default;
  // One received block. Return false (or throw) to stop the transfer: the request
  // then ends with DataProcessingError.
  virtual bool ReceiveData(std::span<const uint8_t> block) = 0;
  // The blocks about to be handed over hold this many bytes: a hint for buffering ones.
  virtual void ExpectData(size_t /*bytes*/) {}
  // The whole body has arrived and the transfer succeeded. Throw to report that the
  // body cannot be processed (DataProcessingError); decoding handlers do their work here.
  virtual void CompleteContent() {}
  // Text of the last processing failure, empty when none.
  const std::string& Error() const { return error_; }
  void SetError(std::string error) { error_ = std::move(error); }

 private:
  std::string error_;
};

// Keeps the whole body: bytes and UTF-8 text. With a limit, a longer body stops the
// transfer (DataProcessingError, the limit named in Error()) and no buffer is reserved
// for an announced length past it.
class BufferDownloadHandler : public DownloadHandler {
 public:
  BufferDownloadHandler() = default;
  explicit BufferDownloadHandler(size_t maxBytes) : maxBytes_(maxBytes) {}
  bool ReceiveData(std::span<const uint8_t> block) override;
  void ExpectData(size_t bytes) override;
  const std::vector<uint8_t>& Data() const { return data_; }
  // Moves the body out, leaving the handler empty.
  std::vector<uint8_t> TakeData() { return std::move(data_); }
  std::string Text() const { return std::string(data_.begin(), data_.end()); }

 private:
  std::vector<uint8_t> data_;
  size_t maxBytes_ = SIZE_MAX;
  size_t received_ = 0;
};

// Hands each block to a callback and keeps nothing. The callback returns false to stop.
class BlockDownloadHandler : public DownloadHandler {
 public:
  using Callback = std::function<bool(std::span<const uint8_t> block)>;
  explicit BlockDownloadHandler(Callback callback) : callback_(std::move(callback)) {}
  bool ReceiveData(std::span<const uint8_t> block) override;

 private:
  Callback callback_;
};

// Splits a byte stream into lines ("\n" or "\r\n"), whatever the block borders: a
// line (and so any UTF-8 sequence in it) split across blocks comes out whole.
//
//   EventStreamLineSplitter lines([&](std::string_view line) {
//     if (auto data = EventStreamLineSplitter::DataOf(line)) Handle(*data);
//   });
//   handler = std::make_shared<BlockDownloadHandler>([&](auto b) { lines.Feed(b); return true; });
class EventStreamLineSplitter {
 public:
  using LineCallback = std::function<void(std::string_view line)>;
  explicit EventStreamLineSplitter(LineCallback onLine) : onLine_(std::move(onLine)) {}
  void Feed(std::span<const uint8_t> block);
  void Feed(std::string_view block);
  // Delivers a last line that had no line break (at the end of the stream).
  void Finish();
  // The value of a "data:" field line (one leading blank removed), else nothing.
  static std::optional<std::string_view> DataOf(std::string_view line);

 private:
  LineCallback onLine_;
  std::string pending_;
};

/* REQUEST */
class WebRequest {
 public:
  struct State;  // shared with the pump; internal

  explicit WebRequest(std::string url, std::string method = "GET");
  ~WebRequest();  // aborts a running transfer
  WebRequest(WebRequest&&) noexcept;
  WebRequest& operator=(WebRequest&&) noexcept;
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  static WebRequest Get(std::string url) { return WebRequest(std::move(url), "GET"); }
  static WebRequest Head(std::string url) { return WebRequest(std::move(url), "HEAD"); }
  static WebRequest Delete(std::string url) { return WebRequest(std::move(url), "DELETE"); }
  // A POST or PUT of raw bytes; without a content type, "application/octet-stream".
  static WebRequest Post(std::string url, std::string body, std::string contentType = {});
  static WebRequest Put(std::string url, std::vector<uint8_t> body, std::string contentType = {});

  const std::string& Url() const;
  const std::string& Method() const;

  /* REQUEST SETTINGS: before SendWebRequest */
  void SetRequestHeader(std::string name, std::string value);
  // Whole-transfer limit in seconds; 0 (the default) for none. Elapsing is a connection error.
  void SetTimeout(double seconds);
  void SetBody(std::vector<uint8_t> bytes, std::string contentType = {});
  void SetBody(std::string_view text, std::string contentType = {});
  // "application/x-www-form-urlencoded" from name/value pairs, in order.
  void SetFormBody(const std::vector<std::pair<std::string, std::string>>& fields);
  // "multipart/form-data": add text fields and files in order.
  void AddMultipartField(std::string name, std::string value);
  void AddMultipartFile(std::string name, std::vector<uint8_t> bytes, std::string fileName,
                        std::string contentType = "application/octet-stream");
  // A body pulled while sending: the source fills the span and returns the count
  // written, 0 at the end. Without a length the body goes out chunked.
  using BodySource = std::function<size_t(std::span<uint8_t> buffer)>;
  void SetBodySource(BodySource source, std::optional<uint64_t> length = std::nullopt);
  // Null: the body is dropped. Default: a BufferDownloadHandler.
  void SetDownloadHandler(std::shared_ptr<DownloadHandler> handler);
  const std::shared_ptr<DownloadHandler>& GetDownloadHandler() const;

  /* RUNNING */
  // Starts the transfer; the task ends with the result once the request is done
  // (it does not throw for failed transfers: read Result()). Cancelling ct aborts the
  // transfer and the task throws OperationCanceledException. Sent once per request.
  Task<WebRequestResult> SendWebRequest(CancellationToken ct = {});
  // Ends a running transfer as a connection error ("Request aborted").
  void Abort();
  bool IsDone() const;

  /* PUMP of the current frame loop */
  // Ends every request under way as cancelled, at once, and cancels every later one:
  // an app's shutdown, so that the code awaiting a request ends while the services it
  // uses are still there (the pump's own end comes after them).
  static void CloseAll();

  static constexpr double kDefaultInputWait = 0.008;
  // The longest an Input pass waits for the answers of transfers in their first pass; 0: none.
  static void SetInputWait(double seconds);
  static double InputWait();

  /* OUTCOME */
  WebRequestResult Result() const;
  // Last HTTP status (0 for file:// and for failures before an answer).
  long ResponseCode() const;
  // Text of the failure, empty on success.
  const std::string& Error() const;
  // The connection error was the time-out of SetTimeout elapsing.
  bool TimedOut() const;
  // Headers of the final answer, in arrival order; lookup ignores case.
  const std::vector<std::pair<std::string, std::string>>& ResponseHeaders() const;
  std::optional<std::string> GetResponseHeader(std::string_view name) const;
  // Fractions 0..1; a download of unknown length stays 0 until it is done.
  float UploadProgress() const;
  float DownloadProgress() const;
  uint64_t DownloadedBytes() const;
  // The body, when the handler is a BufferDownloadHandler (else empty).
  std::vector<uint8_t> Data() const;
  std::string Text() const;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace engine
