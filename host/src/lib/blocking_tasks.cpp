/*
 * Runs each task on its own joining thread and, before starting another, drops the records of
 * tasks that have finished.
 */
#include "blocking_tasks.h"

namespace orvik {

void BlockingTasks::run(std::function<void()> task) {
  tasks_.remove_if([](const Task &done) { return done.finished->load(); });
  auto finished = std::make_shared<std::atomic<bool>>(false);
  std::jthread thread([finished, task = std::move(task)] {
    task();
    finished->store(true);
  });
  tasks_.push_back({std::move(finished), std::move(thread)});
}

} // namespace orvik
