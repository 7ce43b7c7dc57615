/*
 * Keeps position_ between 0 and the size through Write, Read and Seek, which RemainingSize needs
 * because its unsigned subtraction would otherwise wrap.
 */
#include "ui/MemoryStream.h"

#include <algorithm>
#include <cstring>

size_t TMemoryStream::Write(const void* data, size_t count) {
    if (count == 0) return 0;
    // Grows only past the end: writing 4 bytes at position 2 of 10 overwrites them and leaves the
    // size at 10.
    if (position_ + count > bytes_.size()) bytes_.resize(position_ + count);
    std::memcpy(bytes_.data() + position_, data, count);
    position_ += count;
    return count;
}

size_t TMemoryStream::Read(void* data, size_t count) {
    const size_t n = std::min(count, RemainingSize());
    if (n) std::memcpy(data, bytes_.data() + position_, n);
    position_ += n;
    return n;
}

size_t TMemoryStream::Seek(int64_t offset, TOrigin origin) {
    int64_t base = 0;
    if (origin == soCurrent) base = static_cast<int64_t>(position_);
    if (origin == soEnd) base = static_cast<int64_t>(bytes_.size());
    const int64_t to = std::clamp<int64_t>(base + offset, 0, static_cast<int64_t>(bytes_.size()));
    position_ = static_cast<size_t>(to);
    return position_;
}
