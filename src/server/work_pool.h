#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace qm {

/// Runs job(0), job(1) … job(count - 1) on every core, started in that order, while the caller waits
/// for them one by one: a caller taking the results in order gets each as soon as it is there. A job
/// keeps its result where the caller looks after wait().
class WorkPool {
public:
    WorkPool(std::size_t count, std::function<void(std::size_t)> job);
    /// Starts no further job and waits for the running ones.
    ~WorkPool();
    WorkPool(const WorkPool&) = delete;
    WorkPool& operator=(const WorkPool&) = delete;

    /// Waits until job `i` has run. Once a job has thrown, no job starts any more and every wait
    /// rethrows what it threw.
    void wait(std::size_t i);

private:
    void work();

    const std::size_t m_count;
    const std::function<void(std::size_t)> m_job;
    std::vector<bool> m_done;
    std::exception_ptr m_failure;
    std::atomic<std::size_t> m_next { 0 };
    std::atomic<bool> m_stop { false };
    std::mutex m_mutex;
    std::condition_variable m_finished;
    std::vector<std::thread> m_threads;
};

} // namespace qm
