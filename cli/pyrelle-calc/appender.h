#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace pyrelle::calc {

// Copies `text` to `to`; a short text in two fixed-size steps that may overlap, without a call.
inline void Copy(char* to, std::string_view text)
{
    const char* from = text.data();
    const std::size_t size = text.size();
    if (size >= 8 && size <= 16) {
        std::memcpy(to, from, 8);
        std::memcpy(to + size - 8, from + size - 8, 8);
    } else if (size > 16 && size <= 32) {
        std::memcpy(to, from, 16);
        std::memcpy(to + size - 16, from + size - 16, 16);
    } else if (size >= 4 && size < 8) {
        std::memcpy(to, from, 4);
        std::memcpy(to + size - 4, from + size - 4, 4);
    } else if (size < 4) {
        for (std::size_t i = 0; i < size; ++i)
            to[i] = from[i];
    } else {
        std::memcpy(to, from, size);
    }
}

// Appends to a string kept longer than its text: room is made ahead, in steps that grow by half,
// and a short text is copied without a call. The string is cut to its text at the end.
class Appender {
public:
    explicit Appender(std::string& text)
        : text_(text)
        , size_(text.size())
    {
    }
    // Writes over a buffer from its start and leaves its length as it is: the caller keeps
    // where the text ends. A buffer used again and again is then made longer (and filled with
    // zeros) only when a use needs more than any before it.
    struct Reuse { };
    Appender(std::string& buffer, Reuse)
        : text_(buffer)
        , size_(0)
        , cut_(false)
    {
    }
    ~Appender()
    {
        if (cut_)
            text_.resize(size_);
    }
    Appender(const Appender&) = delete;
    Appender& operator=(const Appender&) = delete;

    Appender& operator+=(std::string_view text)
    {
        Copy(Room(text.size()), text);
        size_ += text.size();
        return *this;
    }
    Appender& operator+=(char c)
    {
        *Room(1) = c;
        ++size_;
        return *this;
    }
    // Room for `bytes` more, taken at once: the caller writes exactly that many from the pointer.
    char* Extend(std::size_t bytes)
    {
        char* to = Room(bytes);
        size_ += bytes;
        return to;
    }
    // Room for at most `bytes` more, to be written through a RoomWriter with no check on each
    // step; Commit then takes what it wrote.
    char* Begin(std::size_t bytes) { return Room(bytes); }
    void Commit(const char* end) { size_ = static_cast<std::size_t>(end - text_.data()); }
    std::size_t Size() const { return size_; }

private:
    char* Room(std::size_t bytes)
    {
        if (size_ + bytes > text_.size())
            text_.resize(std::max(size_ + bytes, text_.size() + text_.size() / 2 + 4096));
        return text_.data() + size_;
    }

    std::string& text_;
    std::size_t size_;
    bool cut_ = true;
};

// Writes into room an Appender made ahead (Begin), as much as the caller asked for, no more.
struct RoomWriter {
    char* to;

    RoomWriter& operator+=(std::string_view text)
    {
        Copy(to, text);
        to += text.size();
        return *this;
    }
    RoomWriter& operator+=(char c)
    {
        *to++ = c;
        return *this;
    }
};

} // namespace pyrelle::calc
