/*
 * Serves frame storage through Allocate, which picks pool or heap and records the choice in the
 * header, and Free, which reads it back, so the caller passes only the frame and its size. Within
 * a pool, Take pops and Give pushes on a linked list per size class, and Refill carves a new chunk
 * when a list is empty.
 */
#include "platform/time/routine_frame_pool.h"

#include <new>
#include <utility>

#include "platform/assert.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace dg {

namespace {

struct alignas(__STDCPP_DEFAULT_NEW_ALIGNMENT__) FrameHeader {
    std::shared_ptr<RoutineFramePool> pool;  // empty: the block came from the global heap
};
// The frame after the header must keep the alignment operator new promises.
static_assert(sizeof(FrameHeader) % __STDCPP_DEFAULT_NEW_ALIGNMENT__ == 0);
static_assert(RoutineFramePool::STEP % __STDCPP_DEFAULT_NEW_ALIGNMENT__ == 0);

constexpr size_t HEADER_BYTES = sizeof(FrameHeader);

size_t ClassOf(size_t bytes) {
    // Rounds up to whole steps: 64 bytes give class 0, 65 give class 1. Zero would wrap around,
    // but the header keeps the sum above it.
    return (bytes - 1) / RoutineFramePool::STEP;
}
size_t BlockBytes(size_t sizeClass) {
    return (sizeClass + 1) * RoutineFramePool::STEP;
}

void Poison([[maybe_unused]] void* p, [[maybe_unused]] size_t n) {
#if defined(__SANITIZE_ADDRESS__)
    ASAN_POISON_MEMORY_REGION(p, n);
#endif
}

void Unpoison([[maybe_unused]] void* p, [[maybe_unused]] size_t n) {
#if defined(__SANITIZE_ADDRESS__)
    ASAN_UNPOISON_MEMORY_REGION(p, n);
#endif
}

}  // namespace

RoutineFramePool::~RoutineFramePool() {
    // The chunks go back to the heap after this body, so their poison must be lifted first.
    for (auto& chunk : chunks_)
        Unpoison(chunk.get(), CHUNK_BYTES);
}

void* RoutineFramePool::Allocate(size_t size, const std::shared_ptr<RoutineFramePool>* pool) {
    const size_t bytes = size + HEADER_BYTES;
    FrameHeader* header = nullptr;
    if (pool && *pool && bytes <= LARGEST_BLOCK) {
        header = ::new ((*pool)->Take(bytes)) FrameHeader{*pool};
    } else {
        if (pool && *pool) (*pool)->heapAllocations_++;
        header = ::new (::operator new(bytes)) FrameHeader{};
    }
    return header + 1;
}

void RoutineFramePool::Free(void* frame, size_t size) noexcept {
    FrameHeader* header = static_cast<FrameHeader*>(frame) - 1;
    const size_t bytes = size + HEADER_BYTES;
    // Moved to a local because Give overwrites the header; this reference keeps the pool alive
    // until Give has returned.
    std::shared_ptr<RoutineFramePool> pool = std::move(header->pool);
    header->~FrameHeader();
    if (!pool) {
        ::operator delete(header);
        return;
    }
    pool->Give(header, bytes);
    // If that was the last reference (the scene is gone), the pool and its chunks go now.
}

void* RoutineFramePool::Take(size_t bytes) {
    const size_t sizeClass = ClassOf(bytes);
    DG_ASSERT(sizeClass < CLASSES);  // larger frames go to the global heap
    if (!free_[sizeClass]) Refill(sizeClass);
    FreeBlock* block = free_[sizeClass];
    // Must precede the read of next, which lies inside the poisoned block.
    Unpoison(block, BlockBytes(sizeClass));
    free_[sizeClass] = block->next;
    inUse_++;
    return block;
}

void RoutineFramePool::Give(void* memory, size_t bytes) {
    const size_t sizeClass = ClassOf(bytes);
    DG_ASSERT(sizeClass < CLASSES && inUse_ > 0);
    auto* block = ::new (memory) FreeBlock{free_[sizeClass]};
    free_[sizeClass] = block;
    inUse_--;
    // Comes last, as the link is written into the block itself.
    Poison(block, BlockBytes(sizeClass));
}

void RoutineFramePool::Refill(size_t sizeClass) {
    const size_t blockBytes = BlockBytes(sizeClass);
    chunks_.push_back(std::make_unique_for_overwrite<std::byte[]>(CHUNK_BYTES));
    heapAllocations_++;
    std::byte* chunk = chunks_.back().get();
    // A tail too short for a block stays unused: 192-byte blocks fit 85 times and leave 64 bytes.
    for (size_t offset = 0; offset + blockBytes <= CHUNK_BYTES; offset += blockBytes) {
        free_[sizeClass] = ::new (chunk + offset) FreeBlock{free_[sizeClass]};
    }
    Poison(chunk, CHUNK_BYTES);
}

}  // namespace dg
