// Lines read from a stream within limits, so that a wrong or endless input fails fast.
#pragma once

#include <cstddef>
#include <istream>
#include <string>

#include "provisioning/namespace.h"

namespace vornel::provisioning {

// Reads a stream a line at a time (ended by "\n" or "\r\n", the last one perhaps by the end
// alone), skipping a UTF-8 byte order mark at the very start. It stops at the first line
// longer than `max_line` bytes, past `max_total` bytes in all, or at a NUL byte, having read
// little more than the limit. Called by the one reader that owns the stream.
class bounded_lines {
public:
    enum class status { line, end, too_long, too_large, nul, unreadable };

    bounded_lines(std::istream& in, std::size_t max_line, std::size_t max_total);

    // The next line, without its end, into `text`, which means nothing for another status.
    status next(std::string& text);
    // The line last read or stopped in, from 1.
    int line_number() const { return line_; }

private:
    std::istream& in_;
    std::size_t max_line_;
    std::size_t max_total_;
    std::size_t total_ = 0;
    int line_ = 0;
};

}  // namespace vornel::provisioning
