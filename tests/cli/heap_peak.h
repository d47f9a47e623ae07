#pragma once

#include <cstddef>

// The test program's operator new counts what it holds (heap_peak_support.cpp): a run's peak heap
// above what was held when it began, for tests that bound a command's memory.

namespace qm::test {

/// Starts a measure: the peak is what is held now.
void markHeapPeak();
/// The most bytes held through operator new since the mark, above what was held at it.
std::size_t heapPeakSinceMark();

} // namespace qm::test
