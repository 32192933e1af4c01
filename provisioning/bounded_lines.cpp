// Line reading that never holds more than a line's limit, nor reads much past the total's.
#include "provisioning/bounded_lines.h"
#include "provisioning/namespace.h"

namespace vornel::provisioning {

namespace {

// Spreadsheets write one before UTF-8 text.
const std::string byte_order_mark = "\xEF\xBB\xBF";

}  // namespace

bounded_lines::bounded_lines(std::istream& in, std::size_t max_line, std::size_t max_total)
    : in_(in), max_line_(max_line), max_total_(max_total) {}

bounded_lines::status bounded_lines::next(std::string& text) {
    text.clear();
    ++line_;
    bool any = false;
    for (char c; in_.get(c);) {
        any = true;
        if (++total_ > max_total_) return status::too_large;
        if (c == '\0') return status::nul;
        if (c == '\n') break;
        text += c;
        if (total_ == byte_order_mark.size() && text == byte_order_mark) text.clear();
        // One byte of room for the '\r' of a "\r\n" end.
        if (text.size() > max_line_ + 1) return status::too_long;
    }
    if (in_.bad()) return status::unreadable;
    if (!any) return status::end;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    return text.size() > max_line_ ? status::too_long : status::line;
}

}  // namespace vornel::provisioning
