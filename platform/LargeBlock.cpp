/*
 * Hands out one block either from an anonymous mapping aligned to hugeSize and advised for huge
 * pages (on Linux) or from malloc, and gives it back the way it came. m_mapped records which path
 * was taken, and release chooses munmap or free by it. Moves carry all three fields over and leave
 * the source empty.
 */
#include "platform/LargeBlock.h"

#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace platform {

LargeBlock::LargeBlock(std::size_t bytes)
{
    // A zero request becomes one byte, so malloc is never asked for zero bytes, which may return
    // null and would then be taken here for a failure.
    if (bytes == 0)
        bytes = 1;
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (bytes >= hugeSize) {
        // A huge page needs an aligned range: map one page more than asked, then give back the
        // ends that fall outside the aligned part.
        const std::size_t size = (bytes + hugeSize - 1) / hugeSize * hugeSize;
        // Example: 3 MiB rounds up to a size of 4 MiB, and 6 MiB is mapped. If the mapping starts
        // 4 KiB past a 2 MiB boundary, the head trimmed is 2 MiB less 4 KiB and the tail is 4 KiB,
        // leaving exactly 4 MiB from an aligned start.
        void *mapped = mmap(nullptr, size + hugeSize, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            throw std::bad_alloc();
        const auto start = reinterpret_cast<std::uintptr_t>(mapped);
        const std::uintptr_t aligned = (start + hugeSize - 1) / hugeSize * hugeSize;
        if (aligned > start)
            munmap(mapped, aligned - start);
        if (const std::size_t tail = start + hugeSize - aligned; tail > 0)
            munmap(reinterpret_cast<void *>(aligned + size), tail);
        m_data = reinterpret_cast<void *>(aligned);
        m_size = size;
        m_mapped = true;
        // Only a hint: without huge pages the range works in ordinary ones.
        madvise(m_data, m_size, MADV_HUGEPAGE);
        return;
    }
#endif
    m_data = std::malloc(bytes);
    if (!m_data)
        throw std::bad_alloc();
    m_size = bytes;
}

LargeBlock::~LargeBlock() { release(); }

LargeBlock::LargeBlock(LargeBlock &&other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)),
      m_mapped(std::exchange(other.m_mapped, false))
{
}

LargeBlock &LargeBlock::operator=(LargeBlock &&other) noexcept
{
    if (this != &other) {
        release();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_mapped = std::exchange(other.m_mapped, false);
    }
    return *this;
}

void LargeBlock::release() noexcept
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (m_mapped) {
        munmap(m_data, m_size);
        m_data = nullptr;
        return;
    }
#endif
    std::free(m_data);
    m_data = nullptr;
}

} // namespace platform
