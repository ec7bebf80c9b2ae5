/*
 * Sends HTTP and local file requests through curl, driven by the frame loop instead of a thread
 * per transfer. A request gathers its settings in a shared State until it is sent; then a curl
 * handle is built from it and the pump takes it over. Curl's callbacks only record into the State,
 * and the Input pass later hands the data to the download handler and resumes the awaiter.
 * Success, failure, abort and cancellation of a started transfer all end in the pump's Finish. The
 * last part limits which folders file addresses may read.
 */
#include "engine/Net/WebRequest.h"

#include "engine/Net/LocalFileRoots.h"

#include "engine/Core/Exception.h"
#include "engine/Core/FrameLoop.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <deque>
#include <mutex>

namespace engine {

const char* WebRequestResultName(WebRequestResult result) {
  switch (result) {
    case WebRequestResult::InProgress: return "InProgress";
    case WebRequestResult::Success: return "Success";
    case WebRequestResult::ConnectionError: return "ConnectionError";
    case WebRequestResult::ProtocolError: return "ProtocolError";
    case WebRequestResult::DataProcessingError: return "DataProcessingError";
  }
  return "?";
}

/* HANDLERS */
void BufferDownloadHandler::ExpectData(size_t bytes) {
  // The limit is subtracted this way round so that it cannot wrap below zero. A pump that would
  // pass it reserves nothing and leaves the refusal to ReceiveData.
  if (bytes > maxBytes_ - std::min(maxBytes_, data_.size())) return;
  // Growth stays geometric: an exact reserve per pump would copy the body over and over.
  const size_t needed = data_.size() + bytes;
  // With 900 bytes held, a capacity of 1000 and 200 more expected, needed is 1100 and the reserve
  // is 2000.
  if (needed > data_.capacity()) data_.reserve(std::max(needed, data_.capacity() * 2));
}

bool BufferDownloadHandler::ReceiveData(std::span<const uint8_t> block) {
  // Counted before the check, so the block that crosses the limit is refused whole and not stored.
  // With a limit of 10, blocks of 6 and 4 bytes pass and one byte more fails.
  received_ += block.size();
  if (received_ > maxBytes_) {
    SetError("the body is larger than " + std::to_string(maxBytes_) + " bytes");
    return false;
  }
  data_.insert(data_.end(), block.begin(), block.end());
  return true;
}

// Without a callback the data is dropped and the transfer goes on; a callback that returns false
// stops it.
bool BlockDownloadHandler::ReceiveData(std::span<const uint8_t> block) {
  return callback_ ? callback_(block) : true;
}

void EventStreamLineSplitter::Feed(std::span<const uint8_t> block) {
  Feed(std::string_view(reinterpret_cast<const char*>(block.data()), block.size()));
}

// Calls back once per complete line and keeps the unfinished rest in pending_ for the next block.
// "ab\ncd" delivers "ab" and holds "cd"; a following "e\n" then delivers "cde".
void EventStreamLineSplitter::Feed(std::string_view block) {
  size_t start = 0;
  while (start < block.size()) {
    size_t nl = block.find('\n', start);
    if (nl == std::string_view::npos) {
      pending_.append(block.substr(start));
      return;
    }
    pending_.append(block.substr(start, nl - start));
    // Checked on pending_ and not on the block, because "\r" and "\n" may arrive in different
    // blocks.
    if (!pending_.empty() && pending_.back() == '\r') pending_.pop_back();
    std::string line = std::move(pending_);
    // A moved-from string has no guaranteed content, so it is emptied before the callback and the
    // next append.
    pending_.clear();
    onLine_(line);
    start = nl + 1;
  }
}

// Delivers a last line that had no newline. It does nothing if the stream ended on one, so a
// second call is harmless.
void EventStreamLineSplitter::Finish() {
  if (pending_.empty()) return;
  if (pending_.back() == '\r') pending_.pop_back();
  std::string line = std::move(pending_);
  pending_.clear();
  onLine_(line);
}

// Returns a view into the caller's line, valid only as long as that text. One space after the
// colon is dropped, so "data:  x" gives " x". A bare "data:" gives an empty value, while any other
// field gives nullopt.
std::optional<std::string_view> EventStreamLineSplitter::DataOf(std::string_view line) {
  constexpr std::string_view kField = "data:";
  if (line.substr(0, kField.size()) != kField) return std::nullopt;
  line.remove_prefix(kField.size());
  if (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  return line;
}

/* STATE */
namespace {

class WebRequestPump;

struct MultipartPart {
  std::string name;
  std::vector<uint8_t> value;
  std::string fileName;
  std::string contentType;
  bool isFile = false;
};

// Picks the branch SetupCurl takes. Each body setter overwrites the kind, so the last call before
// sending decides; parts or bytes set earlier stay in the State but are not sent.
enum class BodyKind { None, Raw, Multipart, Source };

// Shared by the pump, SetFormBody and LocalFileRoots::Allows, as any of them may be the first to
// need curl.
std::once_flag curlInitOnce;

// Sizes are compared first because std::equal takes its length from a alone. The casts matter
// because tolower is undefined for negative char values.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Returns the lower-cased text before the first colon, or nothing without one; SendWebRequest
// refuses an empty scheme like any unsupported one.
std::string SchemeOf(std::string_view url) {
  size_t colon = url.find(':');
  if (colon == std::string_view::npos) return {};
  std::string scheme(url.substr(0, colon));
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return scheme;
}

// "scheme://host:port" of an address, the unit transfers share connections by.
std::string HostKeyOf(std::string_view url) {
  const size_t start = url.find("://");
  if (start == std::string_view::npos) return {};
  std::string_view authority = url.substr(start + 3);
  authority = authority.substr(0, authority.find_first_of("/?#"));
  // Login details are cut off, so requests with different users share one host's places. The port
  // stays as written: "u@Host:81" becomes "host:81", while "host" with no port is a key of its
  // own.
  if (const size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  std::string key = SchemeOf(url) + "://";
  for (char c : authority) key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

}  // namespace

// Everything a request owns, shared by the WebRequest and the pump. Curl keeps raw pointers to
// this object, its error buffer and its body bytes, so it must neither move nor be freed before
// ReleaseCurl.
struct WebRequest::State {
  std::string url;
  std::string method;
  std::vector<std::pair<std::string, std::string>> headers;
  // In seconds; zero or less sets no limit.
  double timeout = 0;
  bool timedOut = false;
  BodyKind bodyKind = BodyKind::None;
  std::vector<uint8_t> body;
  std::string contentType;
  std::vector<MultipartPart> parts;
  BodySource source;
  std::optional<uint64_t> sourceLength;
  std::shared_ptr<DownloadHandler> handler = std::make_shared<BufferDownloadHandler>();

  // Transfer
  void* pump = nullptr;  // WebRequestPump while running
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  curl_mime* mime = nullptr;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  bool sent = false;
  bool done = false;
  bool isFile = false;
  WebRequestResult result = WebRequestResult::InProgress;
  long code = 0;
  // Also carries a message from ReadCallback to Complete while the transfer is still running.
  std::string error;
  std::vector<std::pair<std::string, std::string>> responseHeaders;
  // Byte counts as curl last reported them; a total of 0 means that it is not known yet.
  curl_off_t dlNow = 0, dlTotal = 0, ulNow = 0, ulTotal = 0;
  std::vector<std::vector<uint8_t>> pendingBlocks;  // written by curl, handed on after each pump
  std::shared_ptr<TaskCompletionSource<WebRequestResult>> tcs;
  CancellationRegistration cancelRegistration;
  int64_t firstPass = -1;  // the frame of the first Input pass that pumps it
  std::string hostKey;     // empty for local files, which take no connection
  bool onWire = false;     // handed to the multi handle (else waiting for a free connection)
  std::chrono::steady_clock::time_point onWireSince;

  void ReleaseCurl() {
    // The handle goes first because it still refers to the header list and the mime parts. The
    // pointers are cleared so that a repeated call frees nothing twice.
    if (easy) curl_easy_cleanup(easy);
    easy = nullptr;
    if (headerList) curl_slist_free_all(headerList);
    headerList = nullptr;
    if (mime) curl_mime_free(mime);
    mime = nullptr;
  }
};

namespace {

using State = WebRequest::State;

// Copies the bytes, as curl's buffer is valid only during the call. The handler is not called from
// here: it may abort the request, and a curl handle must not be removed or freed from inside its
// own callback. Returning less than n would make curl fail the transfer.
size_t WriteCallback(char* data, size_t size, size_t count, void* user) {
  auto* s = static_cast<State*>(user);
  size_t n = size * count;
  if (n > 0) s->pendingBlocks.emplace_back(reinterpret_cast<uint8_t*>(data), reinterpret_cast<uint8_t*>(data) + n);
  return n;
}

// Curl passes one header line per call. "Content-Length: 5\r\n" is stored as the name
// "Content-Length" and the value "5"; the blank line that ends the headers has no colon and is
// skipped. Repeated names are all kept, in order.
size_t HeaderCallback(char* data, size_t size, size_t count, void* user) {
  auto* s = static_cast<State*>(user);
  size_t n = size * count;
  std::string_view line(data, n);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  if (line.substr(0, 5) == "HTTP/") {
    s->responseHeaders.clear();  // a new answer (after a redirect or a 100): keep the final one only
  } else if (size_t colon = line.find(':'); colon != std::string_view::npos) {
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    s->responseHeaders.emplace_back(std::string(line.substr(0, colon)), std::string(value));
  }
  return n;
}

// Only records the numbers for the progress getters; any other return value than 0 could abort the
// transfer.
int ProgressCallback(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow) {
  auto* s = static_cast<State*>(user);
  s->dlTotal = dlTotal;
  s->dlNow = dlNow;
  s->ulTotal = ulTotal;
  s->ulNow = ulNow;
  return 0;
}

// Curl calls this for each piece of a streamed upload, and a return of 0 ends the body. An
// exception must not travel through curl's C code, so its message is parked in the State and
// Complete reports it in place of curl's own text.
size_t ReadCallback(char* buffer, size_t size, size_t count, void* user) {
  auto* s = static_cast<State*>(user);
  try {
    return s->source(std::span<uint8_t>(reinterpret_cast<uint8_t*>(buffer), size * count));
  } catch (const std::exception& e) {
    s->error = std::string("Upload body source failed: ") + e.what();
    return CURL_READFUNC_ABORT;
  }
}

// One per frame loop: owns the multi handle and pumps it in Input, where transfers
// complete. The multi handle's connection cache lets later transfers to a host reuse
// a kept-alive connection. The Input pass settles (see WebRequest.h): it pumps until
// no transfer in its first pass is still waiting, or its wait budget is spent. At
// the end of each frame it only moves transfers on, so that a request started during
// the frame is on the wire before the loop idles, not a frame later. Between frames it
// is the loop's waiter: a transfer that finishes then starts the next frame early.
// A host gets at most kMostPerHost new transfers at a time, the rest wait in line, so
// a burst (a catalog's sixty sounds) shares a few kept-alive connections instead of
// opening one each. A transfer gives its place up after kPlaceHeld, so that long
// streams and slow downloads never keep a host's other requests waiting.
class WebRequestPump : public FrameLoop::Waiter {
 public:
  explicit WebRequestPump(FrameLoop& loop) : loop_(loop) {
    std::call_once(curlInitOnce, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
    curl_multi_setopt(multi_, CURLMOPT_MAXCONNECTS, kKeptConnections);
    handler_ = loop_.AddHandler(Phase::Input, [this] { Pump(); });
    sendHandler_ = loop_.AddHandler(Phase::EndOfFrame, [this] { Send(); });
    loop_.SetWaiter(this);
  }
  ~WebRequestPump() override {
    // The loop must stop calling in before anything is torn down. The transfers end next, while
    // multi_ still exists, because Finish takes their handles out of it. Their awaiters get
    // ConnectionError here, not a cancellation.
    loop_.SetWaiter(nullptr);
    loop_.RemoveHandler(handler_);
    loop_.RemoveHandler(sendHandler_);
    AbortAll(false);
    curl_multi_cleanup(multi_);
  }

  // Ends every transfer under way as cancelled and refuses new ones from now on.
  void Close() {
    // Set before aborting, because Finish resumes awaiters at once and one that sends again must
    // already be refused.
    closed_ = true;
    AbortAll(true);
  }
  bool IsClosed() const { return closed_; }

  // Not while a frame's worth of answers waits to be handed on: what is read between
  // frames stays bounded.
  bool Watching() const override {
    // Requests in line still need the waiter when nothing is on the wire, as it also puts them
    // there.
    if (active_.empty()) return !waiting_.empty();
    size_t buffered = 0;
    for (const auto& s : active_) {
      for (const auto& block : s->pendingBlocks) buffered += block.size();
    }
    return buffered < kMaxBufferedBetweenFrames;
  }
  // Moves the transfers on until one finishes (its message waits for the Input pass).
  bool WaitUntil(std::chrono::steady_clock::time_point deadline) override {
    const auto left = deadline - std::chrono::steady_clock::now();
    double ms = std::chrono::duration<double, std::milli>(left).count();
    if (!waiting_.empty()) ms = std::min(ms, kWaitingPollMs);  // a place may come free with time
    // Rounded up, so that 0.3 ms left waits 1 ms and does not become a poll that returns at once.
    // A deadline already past gives 0, which only moves the transfers on.
    curl_multi_poll(multi_, nullptr, 0, std::max(0, static_cast<int>(std::ceil(ms))), nullptr);
    int running = 0;
    curl_multi_perform(multi_, &running);
    // A finished transfer stays in active_ until PumpOnce reads its message, so 3 active and 2
    // running means one is ready. Worked out before the next line, whose additions are not part of
    // the running count.
    const bool finished = static_cast<size_t>(running) < active_.size();
    PutWaitingOnWire();
    return finished;
  }
  // Ends a curl_multi_poll early; curl allows this call from another thread.
  void Wake() override { curl_multi_wakeup(multi_); }

  // A wait of 0 still pumps once per Input pass but never blocks in it.
  void SetInputWait(double seconds) { inputWait_ = std::max(0.0, seconds); }
  double InputWait() const { return inputWait_; }

  // Expects a State that SetupCurl has filled. With six young transfers to a host, the seventh
  // waits in line; an empty host key goes straight on the wire.
  void Start(const std::shared_ptr<State>& s) {
    s->pump = this;
    if (!s->isFile) s->hostKey = HostKeyOf(s->url);
    if (!s->hostKey.empty() && PlacesTaken(s->hostKey, std::chrono::steady_clock::now()) >= kMostPerHost) {
      waiting_.push_back(s);
      return;
    }
    PutOnWire(s);
  }

  // Ends a transfer exactly once; later calls return at the first line. The caller must pass a
  // shared_ptr of its own, not an element of active_ or waiting_, because s is a reference and the
  // erases below would pull it away.
  void Finish(const std::shared_ptr<State>& s, WebRequestResult result, std::string error, bool canceled) {
    if (s->done) return;
    // Only a transfer on the wire was added to the multi handle, and it has to leave it before
    // ReleaseCurl frees it.
    if (s->easy && s->onWire) curl_multi_remove_handle(multi_, s->easy);
    s->ReleaseCurl();
    s->pump = nullptr;
    s->done = true;
    s->result = result;
    s->error = std::move(error);
    s->pendingBlocks.clear();
    s->cancelRegistration.Dispose();
    std::erase(active_, s);
    std::erase(waiting_, s);
    // Comes last, with the result stored and the lists updated, because the resumed awaiter may
    // read the result, destroy the request or send a new one.
    auto tcs = std::move(s->tcs);
    if (!tcs) return;
    if (canceled) {
      tcs->TrySetCanceled();
    } else {
      tcs->TrySetResult(result);  // resumes the awaiter now
    }
  }

 private:
  void PutOnWire(const std::shared_ptr<State>& s) {
    // Its first Input pass: this one, or else the next (after the end-of-frame send).
    const int64_t frame = loop_.Time().frameCount;
    // In frame 10, a start during Input gives 10 and a start in another phase gives 11.
    // WaitingForThisPass compares with this number, so a transfer can hold up one frame's Input
    // pass only.
    s->firstPass = loop_.InFrame() && loop_.CurrentPhase() == Phase::Input ? frame : frame + 1;
    s->onWire = true;
    s->onWireSince = std::chrono::steady_clock::now();
    active_.push_back(s);
    curl_multi_add_handle(multi_, s->easy);
  }

  size_t PlacesTaken(const std::string& hostKey, std::chrono::steady_clock::time_point now) const {
    // Counts only transfers younger than kPlaceHeld, so a host can have more than six under way:
    // if six still run after two seconds they count as 0, and six more may start.
    return static_cast<size_t>(std::count_if(active_.begin(), active_.end(), [&](const auto& s) {
      return s->hostKey == hostKey && now - s->onWireSince < kPlaceHeld;
    }));
  }

  // In the order they were started, each where its host has a place free.
  void PutWaitingOnWire() {
    if (waiting_.empty()) return;
    const auto now = std::chrono::steady_clock::now();
    for (auto it = waiting_.begin(); it != waiting_.end();) {
      if (PlacesTaken((*it)->hostKey, now) < kMostPerHost) {
        // The copy keeps the State alive across the erase. Each transfer put on the wire counts in
        // the next check, so one free place is not given out twice.
        auto s = *it;
        it = waiting_.erase(it);
        PutOnWire(s);
      } else {
        // Skips instead of stopping, so that a busy host does not hold back requests to others
        // behind it in line.
        ++it;
      }
    }
  }

  // Hands buffered blocks to the handler; false when the handler stopped the transfer.
  bool Deliver(const std::shared_ptr<State>& s) {
    // Taken out first, because a handler that aborts makes Finish clear pendingBlocks while this
    // loop would be walking it.
    auto blocks = std::move(s->pendingBlocks);
    s->pendingBlocks.clear();
    size_t bytes = 0;
    for (const auto& b : blocks) bytes += b.size();
    // Announces the sum of all blocks, so that a buffering handler grows once per pump and not
    // once per block.
    if (bytes > 0) s->handler->ExpectData(bytes);
    for (auto& b : blocks) {
      std::string why;
      bool ok = false;
      try {
        ok = s->handler->ReceiveData(b);
        if (!ok) why = s->handler->Error().empty() ? "Download handler stopped the transfer" : s->handler->Error();
      } catch (const std::exception& e) {
        why = e.what();
      }
      if (s->done) return false;  // aborted from inside the handler
      if (!ok) {
        s->handler->SetError(why);
        Finish(s, WebRequestResult::DataProcessingError, why, false);
        return false;
      }
    }
    return true;
  }

  // Turns curl's outcome into a result. The last blocks are delivered first, so the handler also
  // receives the body of an HTTP error answer, though CompleteContent is not called for it.
  void Complete(const std::shared_ptr<State>& s, CURLcode code) {
    if (!Deliver(s)) return;
    if (code == CURLE_OK) {
      // Read before Finish, which frees the handle that the code comes from.
      curl_easy_getinfo(s->easy, CURLINFO_RESPONSE_CODE, &s->code);
      if (!s->isFile && s->code >= 400) {
        Finish(s, WebRequestResult::ProtocolError, "HTTP " + std::to_string(s->code), false);
        return;
      }
      // The handler may still reject a body that arrived whole; an exception from CompleteContent
      // turns the success into DataProcessingError.
      if (s->handler) {
        try {
          s->handler->CompleteContent();
        } catch (const std::exception& e) {
          s->handler->SetError(e.what());
          Finish(s, WebRequestResult::DataProcessingError, e.what(), false);
          return;
        }
      }
      Finish(s, WebRequestResult::Success, {}, false);
      return;
    }
    curl_easy_getinfo(s->easy, CURLINFO_RESPONSE_CODE, &s->code);
    // The buffer holds curl's detailed message if there is one; otherwise the general text for the
    // code is used. It is copied here because Finish takes its own string.
    std::string text = s->errorBuffer[0] ? s->errorBuffer : curl_easy_strerror(code);
    if (code == CURLE_OPERATION_TIMEDOUT) {
      s->timedOut = true;
      text = "Request timeout: " + text;
    } else if (code == CURLE_FILE_COULDNT_READ_FILE) {
      text = "Cannot read local file: " + text;
    } else if (code == CURLE_ABORTED_BY_CALLBACK && !s->error.empty()) {
      text = s->error;
    }
    Finish(s, WebRequestResult::ConnectionError, text, false);
  }

  // Leaves finished messages unread and blocks undelivered, so no awaiter resumes at the end of a
  // frame; the next Input pass does both.
  void Send() {
    PutWaitingOnWire();
    if (active_.empty()) return;
    int running = 0;
    curl_multi_perform(multi_, &running);
  }

  void Pump() {
    using Steady = std::chrono::steady_clock;
    const auto deadline = Steady::now() + std::chrono::duration_cast<Steady::duration>(
                                              std::chrono::duration<double>(inputWait_));
    for (;;) {
      PutWaitingOnWire();
      if (active_.empty()) return;
      PumpOnce();
      // Completions may have freed places. Transfers put on the wire here get this frame as their
      // first pass, so the loop waits for them as well, within the same budget.
      PutWaitingOnWire();
      if (!WaitingForThisPass()) return;
      const auto left = deadline - Steady::now();
      if (left <= Steady::duration::zero()) return;
      const double ms = std::chrono::duration<double, std::milli>(left).count();
      int ready = 0;
      // Returns early on network activity. The floor of 1 ms keeps a tiny remainder from turning
      // into a busy loop.
      curl_multi_poll(multi_, nullptr, 0, std::max(1, static_cast<int>(std::ceil(ms))), &ready);
    }
  }

  // A transfer whose first Input pass this is is still running.
  bool WaitingForThisPass() const {
    const int64_t frame = loop_.Time().frameCount;
    // Transfers from earlier frames are ignored, so a long download does not delay every frame by
    // the full wait.
    return std::any_of(active_.begin(), active_.end(), [frame](const auto& s) { return s->firstPass == frame; });
  }

  // One round: lets curl move all transfers, hands on what the running ones received, then
  // completes the finished ones. Handlers and awaiters run only after curl_multi_perform has
  // returned.
  void PumpOnce() {
    int running = 0;
    curl_multi_perform(multi_, &running);
    // Collect first: finishing resumes awaiters, which may start or end other transfers.
    std::vector<std::pair<std::shared_ptr<State>, CURLcode>> finished;
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &queued)) {
      if (msg->msg != CURLMSG_DONE) continue;
      for (auto& s : active_) {
        // The result is copied out because curl's message does not survive the removal of its
        // handle.
        if (s->easy == msg->easy_handle) finished.emplace_back(s, msg->data.result);
      }
    }
    // A copy, because Deliver can end transfers and so change active_ during the loop.
    auto running_states = active_;
    for (auto& s : running_states) {
      // Finished transfers are left to Complete, which delivers their blocks itself before it sets
      // the result.
      bool isFinished = std::any_of(finished.begin(), finished.end(), [&](auto& f) { return f.first == s; });
      if (!isFinished && !s->done && !s->pendingBlocks.empty()) Deliver(s);
    }
    for (auto& [s, code] : finished) {
      // An awaiter resumed for an earlier entry may already have aborted this one.
      if (!s->done) Complete(s, code);
    }
  }

  static constexpr size_t kMaxBufferedBetweenFrames = size_t{4} << 20;
  static constexpr size_t kMostPerHost = 6;
  static constexpr auto kPlaceHeld = std::chrono::seconds(2);
  static constexpr long kKeptConnections = 32;
  // A place that comes free by age causes no network event, so WaitUntil must look again by
  // itself.
  static constexpr double kWaitingPollMs = 50;

  FrameLoop& loop_;
  CURLM* multi_ = nullptr;
  FrameLoop::HandlerId handler_ = 0;
  FrameLoop::HandlerId sendHandler_ = 0;
  // Owns a reference to each State for as long as curl holds raw pointers to it.
  std::vector<std::shared_ptr<State>> active_;
  std::deque<std::shared_ptr<State>> waiting_;  // started, waiting for a place on their host
  double inputWait_ = WebRequest::kDefaultInputWait;
  bool closed_ = false;

  void AbortAll(bool canceled) {
    // A snapshot, because Finish erases from both lists and resumed awaiters may change them
    // further.
    auto remaining = active_;
    remaining.insert(remaining.end(), waiting_.begin(), waiting_.end());
    for (auto& s : remaining) Finish(s, WebRequestResult::ConnectionError, "Request aborted", canceled);
  }
};

void SetupCurl(State& s) {
  CURL* e = curl_easy_init();
  if (!e) throw InvalidOperationException("curl_easy_init failed");
  // Stored at once, so that ReleaseCurl can free it if a later step throws.
  s.easy = e;
  curl_easy_setopt(e, CURLOPT_URL, s.url.c_str());
  curl_easy_setopt(e, CURLOPT_PRIVATE, &s);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, s.errorBuffer);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");  // a server never redirects us to a local file
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 32L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WriteCallback);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &s);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &HeaderCallback);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &s);
  curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &ProgressCallback);
  curl_easy_setopt(e, CURLOPT_XFERINFODATA, &s);
  curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
  // Curl counts in milliseconds, so 1.5 becomes 1500. Time spent in waiting_ does not count, as
  // curl does not have the transfer yet.
  if (s.timeout > 0) curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(s.timeout * 1000));

  bool hasContentType = false;
  for (auto& [name, value] : s.headers) {
    // A type set by the caller as a header wins over the one given with the body.
    if (EqualsIgnoreCase(name, "Content-Type")) hasContentType = true;
    s.headerList = curl_slist_append(s.headerList, (name + ": " + value).c_str());
  }
  // No "Expect: 100-continue" round trip before bodies.
  s.headerList = curl_slist_append(s.headerList, "Expect:");

  const std::string& m = s.method;
  bool standardVerb = m == "GET" || m == "HEAD" || m == "POST";
  if (m == "HEAD") {
    curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
  } else if (s.bodyKind == BodyKind::Raw || (s.bodyKind == BodyKind::None && (m == "POST" || m == "PUT"))) {
    // The explicit size lets the body contain zero bytes. POST and PUT without a body also come
    // here and send a length of 0.
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(s.body.size()));
    // Curl does not copy these bytes but reads them from the State during the transfer;
    // RequireNotSent keeps the setters from replacing them meanwhile.
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, s.body.empty() ? "" : reinterpret_cast<const char*>(s.body.data()));
    if (!hasContentType) {
      std::string type = s.contentType.empty() ? "application/octet-stream" : s.contentType;
      s.headerList = curl_slist_append(s.headerList, ("Content-Type: " + type).c_str());
    }
  } else if (s.bodyKind == BodyKind::Multipart) {
    s.mime = curl_mime_init(e);
    for (auto& p : s.parts) {
      curl_mimepart* part = curl_mime_addpart(s.mime);
      curl_mime_name(part, p.name.c_str());
      // Curl copies the part's data here, unlike the raw body above.
      curl_mime_data(part, reinterpret_cast<const char*>(p.value.data()), p.value.size());
      if (p.isFile) {
        curl_mime_filename(part, p.fileName.c_str());
        curl_mime_type(part, p.contentType.c_str());
      }
    }
    curl_easy_setopt(e, CURLOPT_MIMEPOST, s.mime);
  } else if (s.bodyKind == BodyKind::Source) {
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    curl_easy_setopt(e, CURLOPT_READFUNCTION, &ReadCallback);
    curl_easy_setopt(e, CURLOPT_READDATA, &s);
    // A size of -1 tells curl that the length is unknown, so over HTTP/1.1 the body goes out in
    // chunks.
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                     s.sourceLength ? static_cast<curl_off_t>(*s.sourceLength) : static_cast<curl_off_t>(-1));
    if (!hasContentType) {
      std::string type = s.contentType.empty() ? "application/octet-stream" : s.contentType;
      s.headerList = curl_slist_append(s.headerList, ("Content-Type: " + type).c_str());
    }
  } else {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  }
  // Changes only the verb on the request line; the options above decide how the body is sent. A
  // PUT is thus set up as a post and a DELETE without a body as a get.
  if (!standardVerb) curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, m.c_str());
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, s.headerList);
}

}  // namespace

/* REQUEST */
WebRequest::WebRequest(std::string url, std::string method) : state_(std::make_shared<State>()) {
  state_->url = std::move(url);
  state_->method = std::move(method);
}

WebRequest::~WebRequest() {
  // A moved-from request has no State, and only destruction, assignment and Abort allow for that.
  if (state_) Abort();
}
WebRequest::WebRequest(WebRequest&&) noexcept = default;
WebRequest& WebRequest::operator=(WebRequest&& o) noexcept {
  if (this != &o) {
    // The request being replaced is aborted first, so its awaiter resumes and does not hang.
    if (state_) Abort();
    state_ = std::move(o.state_);
  }
  return *this;
}

WebRequest WebRequest::Post(std::string url, std::string body, std::string contentType) {
  WebRequest r(std::move(url), "POST");
  r.SetBody(body, std::move(contentType));
  return r;
}
WebRequest WebRequest::Put(std::string url, std::vector<uint8_t> body, std::string contentType) {
  WebRequest r(std::move(url), "PUT");
  r.SetBody(std::move(body), std::move(contentType));
  return r;
}

const std::string& WebRequest::Url() const { return state_->url; }
const std::string& WebRequest::Method() const { return state_->method; }

namespace {
// Every setter goes through this check, because curl reads from the State once the request is
// sent.
void RequireNotSent(const State& s) {
  if (s.sent) throw InvalidOperationException("The web request has already been sent.");
}
}  // namespace

void WebRequest::SetRequestHeader(std::string name, std::string value) {
  RequireNotSent(*state_);
  state_->headers.emplace_back(std::move(name), std::move(value));
}
void WebRequest::SetTimeout(double seconds) {
  RequireNotSent(*state_);
  state_->timeout = seconds;
}
void WebRequest::SetBody(std::vector<uint8_t> bytes, std::string contentType) {
  RequireNotSent(*state_);
  state_->bodyKind = BodyKind::Raw;
  state_->body = std::move(bytes);
  state_->contentType = std::move(contentType);
}
void WebRequest::SetBody(std::string_view text, std::string contentType) {
  SetBody(std::vector<uint8_t>(text.begin(), text.end()), std::move(contentType));
}
// Names and values are percent-encoded, so "a b" with "c&d" becomes "a%20b=c%26d". SetBody makes
// the check that the request is unsent.
void WebRequest::SetFormBody(const std::vector<std::pair<std::string, std::string>>& fields) {
  std::call_once(curlInitOnce, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  std::string encoded;
  auto escape = [](const std::string& v) {
    char* e = curl_easy_escape(nullptr, v.data(), static_cast<int>(v.size()));
    std::string out = e ? e : "";
    curl_free(e);
    return out;
  };
  for (auto& [name, value] : fields) {
    if (!encoded.empty()) encoded += '&';
    encoded += escape(name) + '=' + escape(value);
  }
  SetBody(std::string_view(encoded), "application/x-www-form-urlencoded");
}
void WebRequest::AddMultipartField(std::string name, std::string value) {
  RequireNotSent(*state_);
  state_->bodyKind = BodyKind::Multipart;
  state_->parts.push_back(MultipartPart{std::move(name), std::vector<uint8_t>(value.begin(), value.end()), {}, {}, false});
}
void WebRequest::AddMultipartFile(std::string name, std::vector<uint8_t> bytes, std::string fileName,
                                  std::string contentType) {
  RequireNotSent(*state_);
  state_->bodyKind = BodyKind::Multipart;
  state_->parts.push_back(
      MultipartPart{std::move(name), std::move(bytes), std::move(fileName), std::move(contentType), true});
}
void WebRequest::SetBodySource(BodySource source, std::optional<uint64_t> length) {
  RequireNotSent(*state_);
  state_->bodyKind = BodyKind::Source;
  state_->source = std::move(source);
  state_->sourceLength = length;
}
void WebRequest::SetDownloadHandler(std::shared_ptr<DownloadHandler> handler) {
  RequireNotSent(*state_);
  state_->handler = std::move(handler);
}
const std::shared_ptr<DownloadHandler>& WebRequest::GetDownloadHandler() const { return state_->handler; }

// Refused addresses and setup failures come back as a finished task with ConnectionError, not as
// an exception; only sending twice throws.
Task<WebRequestResult> WebRequest::SendWebRequest(CancellationToken ct) {
  State& s = *state_;
  RequireNotSent(s);
  // Set before any check, so a request that failed or was cancelled here cannot be sent again
  // either.
  s.sent = true;
  s.tcs = std::make_shared<TaskCompletionSource<WebRequestResult>>();
  auto task = s.tcs->GetTask();
  auto fail = [&](std::string error) {
    s.done = true;
    s.result = WebRequestResult::ConnectionError;
    s.error = std::move(error);
    auto tcs = std::move(s.tcs);
    tcs->TrySetResult(s.result);
    return task;
  };
  auto& pump = FrameLoop::Current().Service<WebRequestPump>();
  // The task is cancelled, while the request itself reads as done with ConnectionError.
  if (ct.IsCancellationRequested() || pump.IsClosed()) {
    s.done = true;
    s.result = WebRequestResult::ConnectionError;
    s.error = "Request aborted";
    s.tcs.reset();
    return FromCanceled<WebRequestResult>();
  }
  std::string scheme = SchemeOf(s.url);
  if (scheme != "http" && scheme != "https" && scheme != "file") {
    return fail("Unsupported URL scheme \"" + scheme + "\": only http, https and file are allowed");
  }
  s.isFile = scheme == "file";
  // Checked before a curl handle exists, so a refused file is never opened.
  if (s.isFile && !LocalFileRoots::Allows(s.url)) return fail("Cannot read local file: the address is outside the app's folders");
  try {
    SetupCurl(s);
  } catch (...) {
    s.ReleaseCurl();
    return fail(ExceptionMessage(std::current_exception()));
  }
  pump.Start(state_);
  if (ct.CanBeCanceled()) {
    std::weak_ptr<State> weak = state_;
    // Registered after Start, since the callback needs s.pump to be set. It holds a weak pointer
    // because the State owns the registration, and a strong one could keep the State alive through
    // its own member.
    s.cancelRegistration = ct.Register([weak] {
      auto st = weak.lock();
      if (st && !st->done && st->pump) {
        static_cast<WebRequestPump*>(st->pump)->Finish(st, WebRequestResult::ConnectionError, "Request aborted", true);
      }
    });
  }
  return task;
}

void WebRequest::Abort() {
  if (!state_ || state_->done || !state_->sent) return;
  if (state_->pump) {
    // Finish resumes the awaiter, which may destroy this WebRequest; the local copy keeps the
    // State alive until Finish returns. The awaiter gets ConnectionError, not a cancellation.
    auto keep = state_;
    static_cast<WebRequestPump*>(state_->pump)->Finish(keep, WebRequestResult::ConnectionError, "Request aborted", false);
  }
}

namespace {

std::mutex fileRootsMutex;
std::vector<std::filesystem::path> fileRoots;

// Compares whole path components, so the root /data/app covers /data/app/x but not /data/apple.
bool IsUnder(const std::filesystem::path& path, const std::filesystem::path& root) {
  auto p = path.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++p) {
    if (r->empty()) continue;  // a root's trailing separator
    if (p == path.end() || *p != *r) return false;
  }
  return true;
}

}  // namespace

void LocalFileRoots::Set(std::vector<std::filesystem::path> roots) {
  std::error_code ec;
  // Brought into the same form that Allows gives its path, as the components are compared
  // literally. The lock is taken only afterwards, to keep disk access out of it.
  for (auto& root : roots) root = std::filesystem::weakly_canonical(root, ec).lexically_normal();
  std::lock_guard lock(fileRootsMutex);
  fileRoots = std::move(roots);
}

bool LocalFileRoots::Allows(std::string_view url) {
  std::call_once(curlInitOnce, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  CURLU* handle = curl_url();
  if (handle == nullptr) return false;
  char* decoded = nullptr;
  const std::string text(url);
  const bool parsed = curl_url_set(handle, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK &&
                      curl_url_get(handle, CURLUPART_PATH, &decoded, CURLU_URLDECODE) == CURLUE_OK;
  std::string pathText = parsed && decoded ? decoded : "";
  curl_free(decoded);
  curl_url_cleanup(handle);
  // An address that does not parse ends up empty and is refused. A zero byte is refused too,
  // because C file calls would stop reading the path there.
  if (pathText.empty() || pathText.find('\0') != std::string::npos) return false;
  std::lock_guard lock(fileRootsMutex);
  // Without any roots set, every file address that parses is allowed.
  if (fileRoots.empty()) return true;
  // Symbolic links and ".." are resolved first: the file read is the one checked.
  std::error_code ec;
  const auto path = std::filesystem::weakly_canonical(pathText, ec).lexically_normal();
  if (ec) return false;
  return std::any_of(fileRoots.begin(), fileRoots.end(), [&](const auto& root) { return IsUnder(path, root); });
}

void WebRequest::CloseAll() { FrameLoop::Current().Service<WebRequestPump>().Close(); }

void WebRequest::SetInputWait(double seconds) { FrameLoop::Current().Service<WebRequestPump>().SetInputWait(seconds); }
double WebRequest::InputWait() { return FrameLoop::Current().Service<WebRequestPump>().InputWait(); }

bool WebRequest::IsDone() const { return state_->done; }
WebRequestResult WebRequest::Result() const { return state_->result; }
long WebRequest::ResponseCode() const { return state_->code; }
const std::string& WebRequest::Error() const { return state_->error; }
bool WebRequest::TimedOut() const { return state_->timedOut; }
const std::vector<std::pair<std::string, std::string>>& WebRequest::ResponseHeaders() const {
  return state_->responseHeaders;
}
// Ignores case in the name and returns the first match if the header was sent more than once.
std::optional<std::string> WebRequest::GetResponseHeader(std::string_view name) const {
  for (auto& [n, v] : state_->responseHeaders) {
    if (EqualsIgnoreCase(n, name)) return v;
  }
  return std::nullopt;
}
float WebRequest::UploadProgress() const {
  // Done means 1 for failed and aborted requests too; Result tells them apart. Until then, 50 of
  // 200 bytes gives 0.25.
  if (state_->done) return 1.0f;
  if (state_->ulTotal <= 0) return 0.0f;
  return static_cast<float>(state_->ulNow) / static_cast<float>(state_->ulTotal);
}
float WebRequest::DownloadProgress() const {
  if (state_->done) return 1.0f;
  if (state_->dlTotal <= 0) return 0.0f;
  return static_cast<float>(state_->dlNow) / static_cast<float>(state_->dlTotal);
}
// Curl's count, which can run ahead of what the handler has been given.
uint64_t WebRequest::DownloadedBytes() const { return static_cast<uint64_t>(state_->dlNow); }
std::vector<uint8_t> WebRequest::Data() const {
  // Another kind of handler keeps no body that could be read here, so the answer is then empty.
  auto* b = dynamic_cast<BufferDownloadHandler*>(state_->handler.get());
  return b ? b->Data() : std::vector<uint8_t>{};
}
std::string WebRequest::Text() const {
  auto* b = dynamic_cast<BufferDownloadHandler*>(state_->handler.get());
  return b ? b->Text() : std::string{};
}

}  // namespace engine
