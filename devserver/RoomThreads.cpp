/*
 * Hands work to per-thread I/O contexts: Post queues it under a lock and schedules one Drain,
 * which runs the batch on the worker's thread. Start builds the workers, Stop joins the threads,
 * and Reset, which needs them joined, destroys the contexts.
 */
#include "devserver/RoomThreads.h"

#include <boost/asio/post.hpp>

#include <algorithm>
#include <utility>

namespace hv::devserver {

void RoomThreads::Worker::Post(std::function<void()> work) {
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    if (stopped_) return;
    inbox_.push_back(std::move(work));
    // Only the Post that finds draining_ false schedules a Drain, so three quick posts cause one
    // wake-up.
    wake = !std::exchange(draining_, true);
  }
  if (wake) boost::asio::post(*io_, [this] { Drain(); });
}

void RoomThreads::Worker::Drain() {
  std::vector<std::function<void()>> ready;
  {
    std::lock_guard lock(mutex_);
    // Taking the batch and clearing the flag under one lock makes a later Post schedule a new
    // Drain; the work runs unlocked, so it may call Post itself.
    ready.swap(inbox_);
    draining_ = false;
  }
  for (auto& work : ready) work();
}

RoomThreads::~RoomThreads() {
  Stop();
  Reset();
}

void RoomThreads::Start(std::size_t count) {
  if (count == 0) count = std::max(1u, std::thread::hardware_concurrency());
  for (std::size_t i = 0; i < count; ++i) {
    workers_.push_back(std::make_unique<Worker>());
    guards_.push_back(boost::asio::make_work_guard(*workers_.back()->io_));
  }
  for (auto& worker : workers_) threads_.emplace_back([io = worker->io_.get()] { io->run(); });
}

void RoomThreads::Stop() {
  for (auto& worker : workers_) {
    std::lock_guard lock(worker->mutex_);
    worker->stopped_ = true;
    worker->stoppedFlag_ = true;
  }
  guards_.clear();
  for (auto& worker : workers_) worker->io_->stop();
  for (auto& thread : threads_) thread.join();
  threads_.clear();
}

void RoomThreads::Reset() {
  // The inboxes first: what they hold may keep connections of their own context.
  for (auto& worker : workers_) {
    std::vector<std::function<void()>> dropped;
    {
      std::lock_guard lock(worker->mutex_);
      dropped.swap(worker->inbox_);
    }
  }
  for (auto& worker : workers_) worker->io_.reset();
  workers_.clear();
  next_ = 0;
}

RoomThreads::Worker& RoomThreads::Next() {
  return *workers_[next_.fetch_add(1, std::memory_order_relaxed) % workers_.size()];
}

}  // namespace hv::devserver
