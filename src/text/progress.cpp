#include "progress.h"

#include <algorithm>

namespace qm {

namespace {
constexpr std::uint64_t kCounterRange = std::uint64_t { 1 } << 32;
}

void ProgressCounter::startRun(std::uint64_t backupLength)
{
    m_step = static_cast<std::int32_t>(backupLength / 50);
    setGauge(0);
}

void ProgressCounter::setGauge(int value)
{
    const int clamped = value < 0 ? 0 : (value > 100 ? 100 : value);
    if (clamped == m_gauge)
        return;
    m_gauge = clamped;
    if (m_onGauge)
        m_onGauge(m_gauge);
}

std::uint64_t ProgressCounter::callsUntilStep() const
{
    if (m_step <= 0)
        return UINT64_MAX;
    const auto step = static_cast<std::uint32_t>(m_step);
    // The count meets the step again only after wrapping around when it already lies at or above it.
    return m_count < step ? std::uint64_t { step } - m_count : kCounterRange - m_count + step;
}

void ProgressCounter::advance(std::uint64_t calls)
{
    // Same arithmetic as one call at a time: each time the count reaches the step it restarts at 0
    // and the gauge moves on by one. A step of 0 never moves the gauge.
    const std::uint64_t first = callsUntilStep();
    if (calls < first) {
        m_count = static_cast<std::uint32_t>(m_count + calls);
        return;
    }
    calls -= first;
    const auto step = static_cast<std::uint64_t>(m_step);
    const std::uint64_t moves = 1 + calls / step;
    m_count = static_cast<std::uint32_t>(calls % step);
    setGauge(moves >= 100 ? 100 : m_gauge + static_cast<int>(moves));
}

void ProgressCounter::advanceVisibly(std::uint64_t calls)
{
    while (calls > 0) {
        const std::uint64_t chunk = std::min(calls, callsUntilGaugeMoves());
        advance(chunk);
        calls -= chunk;
    }
}

} // namespace qm
