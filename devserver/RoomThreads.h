#pragma once
// RoomThreads: the I/O contexts of the room connections, one per core, each run by a
// thread of its own. A connection lives on one of them (Next, in turn) for all its life;
// the room channel stays on the server's network thread, the rooms' strand. What the
// channel hands a connection goes through its thread's inbox (Post), so that a relay to
// a crowd wakes each thread once, not once per member.
//
// Post is thread-safe; Start and Stop are the server's, from its own thread. After Stop
// nothing posted runs: what a connection sends as the server shuts down is dropped.

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace hv::devserver {

class RoomThreads {
 public:
  class Worker {
   public:
    boost::asio::io_context& Io() { return *io_; }
    // Runs `work` on this worker's thread, after what was posted before it.
    void Post(std::function<void()> work);
    // Whether the server stopped it (what is posted now would be dropped).
    bool Stopped() const { return stoppedFlag_.load(std::memory_order_relaxed); }

   private:
    friend class RoomThreads;
    void Drain();

    // Destroyed before the workers: connections going with it may still post to others.
    std::unique_ptr<boost::asio::io_context> io_ = std::make_unique<boost::asio::io_context>(1);
    std::mutex mutex_;
    std::vector<std::function<void()>> inbox_;
    bool draining_ = false;  // a drain is posted and has not taken the inbox yet
    bool stopped_ = false;
    std::atomic<bool> stoppedFlag_{false};
  };

  RoomThreads() = default;
  RoomThreads(const RoomThreads&) = delete;
  RoomThreads& operator=(const RoomThreads&) = delete;
  ~RoomThreads();

  // `count` 0: one a core.
  void Start(std::size_t count);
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
};

}  // namespace hv::devserver
