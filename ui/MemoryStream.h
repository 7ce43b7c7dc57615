// A growable block of bytes with a read/write position, as icon data is
// kept in memory until an icon is made from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class TMemoryStream {
public:
    enum TOrigin : uint8_t { soBeginning = 0, soCurrent = 1, soEnd = 2 };

    // Writes at the position, growing the stream as needed; answers the count written.
    size_t Write(const void* data, size_t count);
    // Reads up to count bytes from the position; answers the count read.
    size_t Read(void* data, size_t count);
    // Moves the position (kept within 0..Size()); answers the new position.
    size_t Seek(int64_t offset, TOrigin origin);

    size_t Position() const { return position_; }
    size_t Size() const { return bytes_.size(); }
    const uint8_t* Data() const { return bytes_.data(); }
    // What lies from the position to the end.
    const uint8_t* Remaining() const { return bytes_.data() + position_; }
    size_t RemainingSize() const { return bytes_.size() - position_; }

private:
    std::vector<uint8_t> bytes_;
    size_t position_ = 0;
};
