#include "terrain/SampleMemory.h"

#include <cstdlib>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace kestrova {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t WholeHugePages(std::size_t bytes) {
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

// Blocks given back, kept for the next tile (up to kKept bytes in all): a
// map computed after another, or a store that drops a tile and reads
// another, finds its pages already mapped instead of faulting them in.
class KeptBlocks {
public:
    // Never destroyed: tiles held by other objects with static storage
    // may be given back while the program ends.
    static KeptBlocks& Shared() {
        alignas(KeptBlocks) static unsigned char storage[sizeof(KeptBlocks)];
        static KeptBlocks* const blocks = ::new (storage) KeptBlocks;
        return *blocks;
    }
    void* Take(std::size_t whole) {
        const std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = blocks_.begin(); it != blocks_.end(); ++it)
            if (it->second == whole) {
                void* block = it->first;
                bytes_ -= whole;
                blocks_.erase(it);
                return block;
            }
        return nullptr;
    }
    bool Keep(void* block, std::size_t whole) {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (bytes_ + whole > kKept) return false;
        blocks_.emplace_back(block, whole);
        bytes_ += whole;
        return true;
    }

private:
    static constexpr std::size_t kKept = std::size_t{64} << 20;
    std::mutex mutex_;
    std::vector<std::pair<void*, std::size_t>> blocks_;
    std::size_t bytes_ = 0;
};

} // namespace

void* AllocateSampleBlock(std::size_t bytes) {
    if (bytes < kLargeSampleBlock) return ::operator new(bytes);
    if (bytes > static_cast<std::size_t>(-1) - kHugePage) throw std::bad_alloc();
    const std::size_t whole = WholeHugePages(bytes);
    if (void* kept = KeptBlocks::Shared().Take(whole)) return kept;
    void* block = std::aligned_alloc(kHugePage, whole);
    if (!block) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // A request only: without huge pages the block is mapped as usual.
    ::madvise(block, whole, MADV_HUGEPAGE);
#endif
    return block;
}

void FreeSampleBlock(void* block, std::size_t bytes) {
    if (bytes < kLargeSampleBlock) {
        ::operator delete(block);
        return;
    }
    const std::size_t whole = WholeHugePages(bytes);
    if (!KeptBlocks::Shared().Keep(block, whole)) std::free(block);
}

} // namespace kestrova
