#pragma once

#include <cstdint>

namespace dg::bench {

// What the benchmark binary's global operator new has handed out so far. The counting
// operators live in alloc_counter.cpp and replace the default ones in this binary only.
struct AllocStats {
    int64_t allocations = 0;  // calls to operator new of any form
    int64_t liveBytes = 0;    // bytes held by blocks not yet deleted (usable sizes)
};
AllocStats CurrentAllocs();

// While armed, every allocation prints its call stack (raw addresses: feed them to addr2line)
// to stderr, up to `limit` of them. Set DG_ALLOC_TRACE=<limit> to have the frame benchmark
// arm it around its measured frames; for finding who allocates during a frame.
void TraceAllocations(int limit);

}  // namespace dg::bench
