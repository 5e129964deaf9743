#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace dg {

// Recycled memory for routine frames, one pool per scene (owned by its RoutineScheduler).
//
// A frame is laid out as [header | coroutine frame]. The header holds a shared reference to
// the pool the block came from, or nothing for a block from the global heap, so a frame always
// finds its way home and the pool outlives every frame taken from it, even a routine that was
// made but never started and is destroyed after its scene. The block's size class is not
// stored: coroutines hand the same size to operator delete as they asked of operator new.
//
// Blocks come in 64-byte steps up to 4 KiB, carved from 16 KiB chunks that are kept until the
// pool goes; larger frames use the global heap. Under AddressSanitizer a block on a free list
// is poisoned, so a stale frame is still reported as a use after free.
class RoutineFramePool {
public:
    static constexpr size_t STEP = 64;
    static constexpr size_t LARGEST_BLOCK = 4096;
    static constexpr size_t CHUNK_BYTES = 16 * 1024;

    RoutineFramePool() = default;
    ~RoutineFramePool();
    RoutineFramePool(const RoutineFramePool&) = delete;
    RoutineFramePool& operator=(const RoutineFramePool&) = delete;

    // Storage for a coroutine frame of `size` bytes: from `pool` when it is set and the frame
    // is small enough, else from the global heap.
    static void* Allocate(size_t size, const std::shared_ptr<RoutineFramePool>* pool);
    static void Free(void* frame, size_t size) noexcept;

    // Times this pool went to the global heap: new chunks and oversized frames. Flat once the
    // scene is warm.
    size_t HeapAllocations() const { return heapAllocations_; }
    size_t BlocksInUse() const { return inUse_; }

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    static constexpr size_t CLASSES = LARGEST_BLOCK / STEP;

    void* Take(size_t bytes);
    void Give(void* block, size_t bytes);
    void Refill(size_t sizeClass);

    std::array<FreeBlock*, CLASSES> free_{};  // into chunks_, not owning
    std::vector<std::unique_ptr<std::byte[]>> chunks_;
    size_t heapAllocations_ = 0;
    size_t inUse_ = 0;
};

}  // namespace dg
