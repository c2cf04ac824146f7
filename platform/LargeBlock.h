// Memory for the blocks of large buffers, from huge pages where the system offers them.
#pragma once

#include <cstddef>

namespace platform {

// Memory for one block of a large buffer that lives as long as its data. From `hugeSize` bytes
// up the block asks the system for huge pages where it offers them: filling a grid of a hundred
// thousand rows then costs a handful of page faults instead of thousands, and on a virtual
// machine each fault is dear. Smaller blocks come from the ordinary heap. Throws std::bad_alloc.
class LargeBlock {
public:
    static constexpr std::size_t hugeSize = std::size_t(2) * 1024 * 1024;

    LargeBlock() = default;
    explicit LargeBlock(std::size_t bytes);
    ~LargeBlock();
    LargeBlock(LargeBlock &&other) noexcept;
    LargeBlock &operator=(LargeBlock &&other) noexcept;
    LargeBlock(const LargeBlock &) = delete;
    LargeBlock &operator=(const LargeBlock &) = delete;

    void *data() const { return m_data; }
    // At least the bytes asked for.
    std::size_t size() const { return m_size; }

private:
    void release() noexcept;

    void *m_data = nullptr;
    std::size_t m_size = 0;
    bool m_mapped = false;
};

} // namespace platform
