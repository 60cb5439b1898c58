#pragma once

#include <cstddef>

namespace velarix {

// A growable byte buffer for the glossary's large tables (tens of megabytes). It lives in
// its own anonymous mapping that asks for transparent huge pages, starts zero-filled, and
// grows without copying (the mapping is moved, not its bytes), so filling it costs a few
// hundred page faults instead of tens of thousands. Throws std::bad_alloc when the system
// refuses memory.
class GlossaryBuffer final {
public:
    GlossaryBuffer() = default;
    explicit GlossaryBuffer(std::size_t capacity);
    ~GlossaryBuffer();
    GlossaryBuffer(GlossaryBuffer &&other) noexcept;
    GlossaryBuffer &operator=(GlossaryBuffer &&other) noexcept;
    GlossaryBuffer(const GlossaryBuffer &) = delete;
    GlossaryBuffer &operator=(const GlossaryBuffer &) = delete;

    char *data() { return m_data; }
    const char *data() const { return m_data; }
    std::size_t size() const { return m_size; }
    std::size_t capacity() const { return m_capacity; }
    bool isEmpty() const { return m_size == 0; }

    // Makes room for at least `capacity` bytes in total.
    void reserve(std::size_t capacity);
    // Extends the size by `count` bytes (zero unless written before) and gives their start.
    char *extend(std::size_t count);
    void append(const char *bytes, std::size_t count);
    // Shrinks (or grows, zero-filled only if never written) to `size` bytes.
    void resize(std::size_t size);

private:
    char *m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

} // namespace velarix
