/*
 * One mutex and one condition variable serve both directions: Push and the destructor wake Loop,
 * and Loop wakes Flush once the queue has drained.
 */
#include "devserver/storage/WriteQueue.h"

#include "engine/Core/Debug.h"

#include <exception>
#include <utility>

namespace hv::devserver {

WriteQueue::WriteQueue(std::string name) : name_(std::move(name)), thread_([this] { Loop(); }) {}

WriteQueue::~WriteQueue() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void WriteQueue::Push(std::function<void()> write) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(write));
  }
  changed_.notify_all();
}

void WriteQueue::Flush() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return queue_.empty() && !running_; });
}

void WriteQueue::Loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, and all written
    std::function<void()> write = std::move(queue_.front());
    queue_.pop_front();
    // The write has left queue_ but is not done: without this flag Flush would return while it
    // still runs.
    running_ = true;
    // Unlocked, so that Push can go on queuing during a slow write.
    lock.unlock();
    try {
      write();
    } catch (const std::exception& e) {
      engine::Debug::LogWarning("devserver: the {} store cannot write: {}", name_, e.what());
    }
    lock.lock();
    running_ = false;
    if (queue_.empty()) changed_.notify_all();
  }
}

}  // namespace hv::devserver
