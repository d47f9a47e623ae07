#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace qm {

/// The counters behind the progress gauge of a formatting run. `pruh` is one progress call; a run
/// makes 2n+1 of them, so they are accounted in bulk with `advance`, with the same arithmetic.
class ProgressCounter {
public:
    using GaugeCallback = std::function<void(int)>;

    /// Called whenever the gauge value changes.
    void setGaugeCallback(GaugeCallback callback) { m_onGauge = std::move(callback); }

    /// Start of a run: step := backup length div 50, gauge := 0. The count is kept.
    void startRun(std::uint64_t backupLength);

    void pruh() { advance(1); }
    void advance(std::uint64_t calls);

    void setGauge(int value);

    /// Progress calls from now until the gauge next moves (never, for a step of 0 or below).
    std::uint64_t callsUntilStep() const;

    /// Progress calls until the shown gauge changes: as callsUntilStep, but never once it is full.
    std::uint64_t callsUntilGaugeMoves() const { return m_gauge >= 100 ? UINT64_MAX : callsUntilStep(); }

    /// `calls` progress calls, reported to the gauge callback one move at a time.
    void advanceVisibly(std::uint64_t calls);
    int gauge() const { return m_gauge; }
    std::uint32_t count() const { return m_count; }
    std::int32_t step() const { return m_step; }
    void setCount(std::uint32_t count) { m_count = count; }

private:
    std::uint32_t m_count = 0;
    std::int32_t m_step = 0;
    int m_gauge = 0;
    GaugeCallback m_onGauge;
};

} // namespace qm
