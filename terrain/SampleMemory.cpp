#include "terrain/SampleMemory.h"

#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace kestrova {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t WholeHugePages(std::size_t bytes) {
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

} // namespace

void* AllocateSampleBlock(std::size_t bytes) {
    if (bytes < kLargeSampleBlock) return ::operator new(bytes);
    if (bytes > static_cast<std::size_t>(-1) - kHugePage) throw std::bad_alloc();
    const std::size_t whole = WholeHugePages(bytes);
    void* block = std::aligned_alloc(kHugePage, whole);
    if (!block) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // A request only: without huge pages the block is mapped as usual.
    ::madvise(block, whole, MADV_HUGEPAGE);
#endif
    return block;
}

void FreeSampleBlock(void* block, std::size_t bytes) {
    if (bytes < kLargeSampleBlock)
        ::operator delete(block);
    else
        std::free(block);
}

} // namespace kestrova
