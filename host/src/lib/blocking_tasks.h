#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <thread>

namespace orvik {

// Threads for blocking work (the sign-in listener), joined when the owner goes away.
class BlockingTasks {
public:
  BlockingTasks() = default;
  BlockingTasks(const BlockingTasks &) = delete;
  BlockingTasks &operator=(const BlockingTasks &) = delete;
  ~BlockingTasks() = default; // each std::jthread joins on destruction

  // Starts the task on its own thread; throws std::system_error when no thread can be made.
  void run(std::function<void()> task);

private:
  struct Task {
    std::shared_ptr<std::atomic<bool>> finished;
    std::jthread thread;
  };
  std::list<Task> tasks_;
};

} // namespace orvik
