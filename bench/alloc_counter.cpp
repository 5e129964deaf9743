// Counting replacements of the global operator new and delete, for the benchmark binary only:
// the frame benchmark reports allocations per frame and the heap held per live mob. Sizes are
// the allocator's usable sizes, so a block counts the same when it is made and when it goes.
#include "alloc_counter.h"

#include <execinfo.h>
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace dg::bench {
namespace {
// These have constant initial values, so they are ready for operator new calls made while other
// static objects are still being constructed.
std::atomic<int64_t> allocations{0};
std::atomic<int64_t> liveBytes{0};
std::atomic<int> traceLeft{0};
thread_local bool tracing = false;

void MaybeTrace() {
    if (traceLeft.load(std::memory_order_relaxed) <= 0 || tracing) return;
    // Two threads may both pass the first test with one trace left; fetch_sub returns 1 to one and
    // 0 to the other, so only one prints. The earlier load spares the disarmed case an atomic
    // write.
    if (traceLeft.fetch_sub(1, std::memory_order_relaxed) <= 0) return;
    tracing = true;  // backtrace itself may allocate the first time
    void* frames[24];
    const int depth = backtrace(frames, 24);
    static const char MARK[] = "--- allocation\n";
    // Written straight to the descriptor, since buffered output might allocate;
    // backtrace_symbols_fd likewise avoids the malloc that backtrace_symbols needs.
    if (write(2, MARK, sizeof MARK - 1) < 0) return;
    backtrace_symbols_fd(frames, depth, 2);
    tracing = false;
}

void* Allocate(std::size_t size) {
    // malloc(0) may return null, which would read as failure here, while operator new must return
    // a non-null pointer even for size 0.
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    MaybeTrace();
    allocations.fetch_add(1, std::memory_order_relaxed);
    liveBytes.fetch_add(static_cast<int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
    return p;
}

void* AllocateAligned(std::size_t size, std::size_t alignment) {
    void* p = nullptr;
    // posix_memalign demands a multiple of the pointer size, so with 8-byte pointers an alignment
    // of 4 becomes 8. It reports failure by its return value, not errno.
    if (posix_memalign(&p, alignment < sizeof(void*) ? sizeof(void*) : alignment,
                       size ? size : 1) != 0) {
        throw std::bad_alloc();
    }
    allocations.fetch_add(1, std::memory_order_relaxed);
    liveBytes.fetch_add(static_cast<int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
    return p;
}

void Release(void* p) noexcept {
    if (!p) return;
    // The size must be read before free, after which p is no longer valid. Blocks from
    // posix_memalign also go back through free, so plain and aligned deletes share this path.
    liveBytes.fetch_sub(static_cast<int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}
}  // namespace

void TraceAllocations(int limit) {
    traceLeft.store(limit, std::memory_order_relaxed);
}

AllocStats CurrentAllocs() {
    return {allocations.load(std::memory_order_relaxed), liveBytes.load(std::memory_order_relaxed)};
}

}  // namespace dg::bench

using dg::bench::Allocate;
using dg::bench::AllocateAligned;
using dg::bench::Release;

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // An exception leaving a noexcept function would end the program, so failure becomes the null
    // that nothrow callers test for.
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t a) {
    return AllocateAligned(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return AllocateAligned(size, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    Release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    Release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    Release(p);
}
