/*
 * Hands out job indexes from one atomic counter to a fixed set of threads and lets a caller block
 * until a given index is done. m_mutex guards the done flags and the failure, which work() writes
 * and wait() reads; m_next and m_stop are atomics used outside it. With no threads, wait() runs
 * the job on the caller's own thread.
 */
#include "server/work_pool.h"

#include <algorithm>

namespace qm {

namespace {

/// The threads that run jobs: one a core, none where there are no threads (the page's module, where
/// wait() runs each job itself).
std::size_t workerThreads()
{
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return 0;
#else
    return std::max(1u, std::thread::hardware_concurrency());
#endif
}

} // namespace

WorkPool::WorkPool(std::size_t count, std::function<void(std::size_t)> job)
    : m_count(count)
    , m_job(std::move(job))
    , m_done(count, false)
{
    for (std::size_t t = 0; t < std::min(workerThreads(), count); ++t)
        m_threads.emplace_back([this] { work(); });
}

WorkPool::~WorkPool()
{
    m_stop = true;
    for (std::thread& thread : m_threads)
        thread.join();
}

void WorkPool::wait(std::size_t i)
{
    if (m_threads.empty()) {
        m_job(i);
        return;
    }
    std::unique_lock lock(m_mutex);
    m_finished.wait(lock, [&] { return m_done[i] || m_failure; });
    if (m_failure)
        std::rethrow_exception(m_failure);
}

void WorkPool::work()
{
    for (std::size_t i; !m_stop && (i = m_next++) < m_count;) {
        try {
            m_job(i);
            const std::lock_guard lock(m_mutex);
            // vector<bool> packs its flags together, so threads marking different jobs would still
            // race without the lock.
            m_done[i] = true;
        } catch (...) {
            const std::lock_guard lock(m_mutex);
            m_failure = std::current_exception();
            m_stop = true;
        }
        m_finished.notify_all();
    }
}

} // namespace qm
