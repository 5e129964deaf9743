#pragma once

#include <memory>
#include <type_traits>

#include "platform/assert.h"

namespace dg {

// A fixed array of plain values (vectors, floats) for jobs: allocated once, zero-initialised,
// released explicitly with Dispose (or when it goes out of scope). Workers may write distinct
// elements at the same time.
template <class T>
class NativeArray {
    static_assert(std::is_trivially_copyable_v<T>, "NativeArray holds plain values");

public:
    NativeArray() = default;
    explicit NativeArray(int length)
        : data_(length > 0 ? std::make_unique<T[]>(static_cast<size_t>(length)) : nullptr),
          length_(length > 0 ? length : 0) {}
    NativeArray(NativeArray&&) noexcept = default;
    NativeArray& operator=(NativeArray&&) noexcept = default;

    // Built and not yet disposed (an array of length 0 never counts as built).
    bool IsCreated() const { return data_ != nullptr; }
    // Releases the memory; safe to call on an array that was never built.
    void Dispose() {
        data_.reset();
        length_ = 0;
    }

    int Length() const { return length_; }
    T& operator[](int index) {
        DG_ASSERT(index >= 0 && index < length_);
        return data_[static_cast<size_t>(index)];
    }
    const T& operator[](int index) const {
        DG_ASSERT(index >= 0 && index < length_);
        return data_[static_cast<size_t>(index)];
    }
    T* data() { return data_.get(); }
    const T* data() const { return data_.get(); }
    T* begin() { return data_.get(); }
    T* end() { return data_.get() + length_; }
    const T* begin() const { return data_.get(); }
    const T* end() const { return data_.get() + length_; }

private:
    std::unique_ptr<T[]> data_;
    int length_ = 0;
};

}  // namespace dg
