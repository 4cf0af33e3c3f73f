// Memory for a tile's samples: a large array on pages of 2 MiB where the
// system offers them (Linux's transparent huge pages on request), left
// uninitialised by resize.
//
// A tile's samples are read at scattered places by every coverage cell. On
// pages of 4 KiB a 3" tile spans 705 pages and a 1" tile 6,332, more than
// the processor's address cache holds, so most reads of a far row also
// miss there; and each page is mapped on its first touch, one fault at a
// time, which under a hypervisor costs tens of microseconds a page. On
// 2 MiB pages a 3" tile takes two pages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace kestrova {

// Blocks of at least kLargeSampleBlock bytes are whole 2 MiB pages, aligned
// to them; smaller ones come from the heap. Large blocks given back are
// kept (64 MiB at most) for the next tile of their size.
inline constexpr std::size_t kLargeSampleBlock = std::size_t{1} << 20;

void* AllocateSampleBlock(std::size_t bytes);         // throws std::bad_alloc
void FreeSampleBlock(void* block, std::size_t bytes); // bytes as allocated

template <typename T> struct SampleAllocator {
    using value_type = T;
    SampleAllocator() = default;
    template <typename U> SampleAllocator(const SampleAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
        return static_cast<T*>(AllocateSampleBlock(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { FreeSampleBlock(p, n * sizeof(T)); }

    // resize() leaves new samples uninitialised: every sample is written
    // before it is read.
    template <typename U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <typename U, typename... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }

    template <typename U> bool operator==(const SampleAllocator<U>&) const noexcept { return true; }
};

// A tile's or a cell's heights, row-major.
using SampleArray = std::vector<std::int16_t, SampleAllocator<std::int16_t>>;

} // namespace kestrova
