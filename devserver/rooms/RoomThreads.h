#pragma once
// RoomThreads: the I/O contexts of the room connections, one per core, each run by a
// thread of its own. A connection lives on one of them (Next, in turn) for all its life;
// the room channel stays on the server's network thread, the rooms' strand. What the
// channel hands a connection is staged there in the connection's Mailbox (Stage) and
// goes to its thread when the channel's handler is done (Flush, or a flush posted
// behind it). The thread takes a connection's mail all at once, in order, so that a
// relay to a crowd takes each thread's lock and wakes it once, not once per member, and
// a member's frames of a burst are queued together and written in one send.
//
// Stage and Flush are the network thread's; Start and Stop are the server's, from its
// own thread. After Stop nothing staged runs: what a connection sends as the server
// shuts down is dropped.

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>

#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace hv::devserver {

// What the channel handed one connection and its thread has not run yet.
class Mailbox {
 private:
  friend class RoomThreads;
  std::vector<std::function<void()>> staged_;  // network thread only
  bool stagedListed_ = false;                  // network thread only
  std::vector<std::function<void()>> mail_;    // under its worker's lock
  bool mailListed_ = false;                    // under its worker's lock
};

class RoomThreads {
 public:
  class Worker {
   public:
    boost::asio::io_context& Io() { return *io_; }
    // Whether the server stopped it (what is staged now would be dropped).
    bool Stopped() const { return stoppedFlag_.load(std::memory_order_relaxed); }

   private:
    friend class RoomThreads;
    void Drain();
    // Moves what was staged into the connections' mail.
    void Hand();

    // Destroyed before the workers: connections going with it may still stage for others.
    std::unique_ptr<boost::asio::io_context> io_ = std::make_unique<boost::asio::io_context>(1);
    std::mutex mutex_;
    std::deque<std::shared_ptr<Mailbox>> ready_;  // connections with mail, each once
    bool draining_ = false;  // a drain is posted or running, and ready_ is its to empty
    bool stopped_ = false;
    std::atomic<bool> stoppedFlag_{false};
    std::vector<std::shared_ptr<Mailbox>> staged_;  // network thread only
  };

  RoomThreads() = default;
  RoomThreads(const RoomThreads&) = delete;
  RoomThreads& operator=(const RoomThreads&) = delete;
  ~RoomThreads();

  // `count` 0: one a core; `strand`: the network thread's, where Stage is called.
  void Start(std::size_t count, boost::asio::any_io_executor strand);
  // On the network thread: `work` runs on `worker`'s thread after what was staged for
  // `box` before it, once this handler's flush hands it over.
  void Stage(Worker& worker, std::shared_ptr<Mailbox> box, std::function<void()> work);
  // On the network thread: hands everything staged to the workers.
  void Flush();
  // Joins the threads; the contexts and the handlers they hold stay until Reset.
  void Stop();
  // Destroys the contexts, and with their handlers the connections they kept.
  void Reset();
  Worker& Next();
  std::size_t Count() const { return workers_.size(); }

 private:
  std::vector<std::unique_ptr<Worker>> workers_;
  std::vector<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> guards_;
  std::vector<std::thread> threads_;
  std::atomic<std::size_t> next_{0};
  boost::asio::any_io_executor strand_;
  bool flushPosted_ = false;  // network thread only
};

}  // namespace hv::devserver
