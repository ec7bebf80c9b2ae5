#pragma once
// RoomThreads: the I/O contexts of the room connections, one per core, each run by a
// thread of its own. A connection lives on one of them (Next, in turn) for all its life;
// the room channel stays on the server's network thread, the rooms' strand. What the
// channel hands a connection is staged there (Stage, StageRelayed, StagePresence) and
// goes to its thread when the channel's handler is done (Flush, or a flush posted
// behind it). Each thread keeps one log of the relays and presence staged for its
// connections, run in the order they were staged. One relay or presence to a crowd is
// one entry a thread, naming its receivers there: the network thread adds a pointer to
// it, not a handler of its own, and a relay to a crowd takes each thread's lock and
// wakes it once, not once per member. A connection's own work (Stage: the answers to
// what it sent, the verdicts on its frames) runs ahead of that log, in its own order:
// the connection puts its own frames before the relays waiting anyway, and so an echo
// does not wait behind a crowd's relays to others. A receiver is named by pointer:
// its connection is kept (Keep) behind the last of them once the channel lets it go.
//
// Stage… and Flush are the network thread's; Start and Stop are the server's, from its
// own thread. After Stop nothing staged runs: what a connection sends as the server
// shuts down is dropped.

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace hv::devserver {

// One frame the channel hands several connections of a thread.
struct SharedMail {
  enum class Kind { Relayed, Presence };
  Kind kind = Kind::Relayed;
  std::shared_ptr<const std::string> text;
  std::shared_ptr<const std::string> member;  // Presence: the change as one entry
  std::string hn;                             // Presence: whose change it is
  std::int64_t sender = 0;                    // the account whose frame it relays
};

// A connection that takes shared mail, on its own thread and in order with the rest.
class Mailbox {
 public:
  virtual ~Mailbox() = default;
  virtual void Receive(const SharedMail& mail) = 0;
};

class RoomThreads {
 public:
  class Worker {
   public:
    boost::asio::io_context& Io() { return *io_; }
    // Whether the server stopped it (what is staged now would be dropped).
    bool Stopped() const { return stoppedFlag_.load(std::memory_order_relaxed); }
    // Whether relays or presence handed to it wait to be run (a crowd's burst).
    bool Behind() const { return behind_.load(std::memory_order_relaxed); }

   private:
    friend class RoomThreads;
    struct Entry {
      std::function<void()> work;              // one connection's own, or
      std::shared_ptr<const SharedMail> mail;  // a frame for
      std::vector<Mailbox*> receivers;
    };
    void Drain();
    // Moves what was staged into the log.
    void Hand();
    // The entry `mail` goes into: the last one staged when it carries the same frame.
    Entry& SharedEntry(SharedMail::Kind kind, const std::shared_ptr<const std::string>& text, std::int64_t sender);

    // Destroyed before the workers: connections going with it may still stage for others.
    std::unique_ptr<boost::asio::io_context> io_ = std::make_unique<boost::asio::io_context>(1);
    std::mutex mutex_;
    std::deque<Entry> own_;  // under mutex_: ahead of log_
    std::deque<Entry> log_;  // under mutex_
    bool draining_ = false;  // a drain is posted or running, and log_ is its to empty
    bool stopped_ = false;
    std::atomic<bool> stoppedFlag_{false};
    std::atomic<bool> behind_{false};  // log_ is not empty
    std::vector<Entry> stagedOwn_;  // network thread only
    std::vector<Entry> staged_;     // network thread only
    std::vector<Entry> running_;  // the drain's, on the worker's thread
  };

  RoomThreads() = default;
  RoomThreads(const RoomThreads&) = delete;
  RoomThreads& operator=(const RoomThreads&) = delete;
  ~RoomThreads();

  // `count` 0: one a core; `strand`: the network thread's, where Stage is called.
  void Start(std::size_t count, boost::asio::any_io_executor strand);
  // On the network thread: `work` runs on `worker`'s thread after the work staged there
  // before it and ahead of the relays, once this handler's flush hands it over.
  void Stage(Worker& worker, std::function<void()> work);
  // `box`'s Receive of a relay, after what was staged for it before; the receivers of
  // one text in a row share it. `box` must stay until then (Keep).
  void StageRelayed(Worker& worker, Mailbox& box, const std::shared_ptr<const std::string>& text, std::int64_t sender);
  // And of a presence change: `frame` and `member` as RoomPeer::SendPresence has them.
  void StagePresence(Worker& worker, Mailbox& box, const std::shared_ptr<const std::string>& frame,
                     const std::shared_ptr<const std::string>& member, const std::string& hn);
  // Holds `owner` until every relay and presence staged on `worker` before it has run.
  void Keep(Worker& worker, std::shared_ptr<void> owner);
  // On the network thread: hands everything staged to the workers.
  void Flush();
  // Joins the threads; the contexts and the handlers they hold stay until Reset.
  void Stop();
  // Destroys the contexts, and with their handlers the connections they kept.
  void Reset();
  Worker& Next();
  std::size_t Count() const { return workers_.size(); }
  // For work of a connection's that would hold its thread, and with it the others
  // there (the parse of a large frame): a context of its own, on kAsideThreads threads,
  // stopped and reset with the workers. Valid from Start.
  boost::asio::io_context& Aside() { return *aside_; }

 private:
  // After a stage: a caller that does not flush is flushed right behind.
  void FlushBehind();

  static constexpr std::size_t kAsideThreads = 2;
  // Reset before the workers: the connections its handlers hold live on their contexts.
  std::unique_ptr<boost::asio::io_context> aside_;
  std::vector<std::unique_ptr<Worker>> workers_;
  std::vector<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> guards_;
  std::vector<std::thread> threads_;
  std::atomic<std::size_t> next_{0};
  boost::asio::any_io_executor strand_;
  bool flushPosted_ = false;  // network thread only
};

}  // namespace hv::devserver
