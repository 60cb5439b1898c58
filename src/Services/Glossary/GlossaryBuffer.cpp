/*
 * Implements a byte buffer on its own anonymous memory mapping. reserve grows the mapping in whole
 * 2 MiB steps, at least doubling it, and moves the mapping with mremap instead of copying bytes.
 * extend, append and resize move the size within that capacity. Moves hand the mapping over, and
 * the destructor unmaps it.
 */
#include "Services/Glossary/GlossaryBuffer.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace velarix {

namespace {

// 2 MiB, the huge-page size that the rounding aims at.
constexpr std::size_t kHugePage = std::size_t(2) << 20;

// Rounds up to a multiple of 2 MiB. For example, 3 MiB gives 4 MiB, and 0 gives 0.
std::size_t roundUp(std::size_t n) { return (n + kHugePage - 1) / kHugePage * kHugePage; }

void adviseHugePages(void *address, std::size_t length)
{
#ifdef MADV_HUGEPAGE
    ::madvise(address, length, MADV_HUGEPAGE); // only advice: ignored where unsupported
#else
    (void)address;
    (void)length;
#endif
}

} // namespace

GlossaryBuffer::GlossaryBuffer(std::size_t capacity)
{
    reserve(capacity);
}

GlossaryBuffer::~GlossaryBuffer()
{
    // Unmaps with m_capacity, the exact length that was mapped.
    if (m_data)
        ::munmap(m_data, m_capacity);
}

GlossaryBuffer::GlossaryBuffer(GlossaryBuffer &&other) noexcept
    : m_data(std::exchange(other.m_data, nullptr))
    , m_size(std::exchange(other.m_size, 0))
    , m_capacity(std::exchange(other.m_capacity, 0))
{
}

GlossaryBuffer &GlossaryBuffer::operator=(GlossaryBuffer &&other) noexcept
{
    if (this != &other) {
        // The mapping held so far is released before the other's is taken over.
        if (m_data)
            ::munmap(m_data, m_capacity);
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_capacity = std::exchange(other.m_capacity, 0);
    }
    return *this;
}

void GlossaryBuffer::reserve(std::size_t capacity)
{
    if (capacity <= m_capacity)
        return;
    // At least doubles. At 4 MiB, asking for 5 MiB maps max(5, 8) = 8 MiB.
    const std::size_t length = roundUp(std::max(capacity, m_capacity * 2));
    void *mapped = nullptr;
    // MREMAP_MAYMOVE lets the kernel relocate the pages, so any pointer taken earlier from data()
    // or extend() becomes invalid.
    if (m_data)
        mapped = ::mremap(m_data, m_capacity, length, MREMAP_MAYMOVE);
    else
        mapped = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    // On failure, m_data and m_capacity still describe the old, intact mapping.
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    adviseHugePages(mapped, length);
    m_data = static_cast<char *>(mapped);
    m_capacity = length;
}

char *GlossaryBuffer::extend(std::size_t count)
{
    reserve(m_size + count);
    char *start = m_data + m_size;
    m_size += count;
    return start;
}

void GlossaryBuffer::append(const char *bytes, std::size_t count)
{
    // A zero count is skipped, so `bytes` may then be null.
    if (count > 0)
        std::memcpy(extend(count), bytes, count);
}

void GlossaryBuffer::resize(std::size_t size)
{
    // Shrinking keeps the capacity. Growing again brings back the bytes written there before, not
    // zeros.
    if (size > m_size)
        reserve(size);
    m_size = size;
}

} // namespace velarix
