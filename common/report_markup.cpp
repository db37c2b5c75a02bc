#include "common/report_markup.h"

#include <cmath>
#include <cstdint>

#include "platform/runtime/byte_scan.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/numbers.h"

namespace tessaly::common {

namespace {
constexpr int kMaxLayoutCount = 999;
}  // namespace

std::optional<int> read_layout_count(std::string_view three_chars) {
    double value = 0;
    try {
        value = rt::val(three_chars);
    } catch (const rt::RuntimeError&) {
        return std::nullopt;  // a number, but far too large
    }
    if (!std::isfinite(value)) return std::nullopt;
    const double whole = std::nearbyint(value);  // half to even
    if (std::fabs(whole) > kMaxLayoutCount) return std::nullopt;
    return static_cast<int>(whole);
}

namespace {

namespace bytes = rt::bytes;

// A line of a dense report is a code every few characters: its counts are
// taken eight bytes at a look.
long backslashes_between(const char* from, const char* to) {
    long n = 0;
    if constexpr (bytes::kWordScan)
        for (; to - from >= 8; from += 8) n += bytes::count(bytes::equal_to(bytes::load8(from), '\\'));
    for (; from < to; ++from)
        if (*from == '\\') ++n;
    return n;
}

// A rest or span this short is counted by itself: fewer steps than keeping
// the counts from the line's start, and no more than a bounded number per code.
constexpr std::size_t kCountedAlone = 64;

}  // namespace

MarkupLineScan::MarkupLineScan(std::string_view line) : line_(line) {}

void MarkupLineScan::advance(Cursor& c, std::size_t to) const {
    if (to > line_.size()) to = line_.size();
    if (to < c.pos) c = Cursor{};
    std::size_t j = c.pos;
    // A backslash's "l" is the byte after it, which may lie past `to`: the
    // words are read while a byte after them is in the line.
    if constexpr (bytes::kWordScan) {
        for (; to - j >= 8 && j + 9 <= line_.size(); j += 8) {
            const std::uint64_t slashes = bytes::equal_to(bytes::load8(line_.data() + j), '\\');
            if (!slashes) continue;
            c.backslashes += bytes::count(slashes);
            c.back_ones += bytes::count(slashes & bytes::equal_to(bytes::load8(line_.data() + j + 1), 'l'));
        }
    }
    for (; j < to; ++j) {
        if (line_[j] != '\\') continue;
        ++c.backslashes;
        if (j + 1 < line_.size() && line_[j + 1] == 'l') ++c.back_ones;
    }
    c.pos = to;
}

bool MarkupLineScan::is_tail(std::string_view rest) const {
    if (rest.empty()) return true;
    const char* end = line_.data() + line_.size();
    return rest.data() >= line_.data() && rest.data() <= end && rest.data() + rest.size() == end;
}

MarkupLineScan::CentredSpan MarkupLineScan::centred_span(std::string_view rest) {
    if (!is_tail(rest)) return MarkupLineScan(rest).centred_span(rest);
    return centred_span_from(line_.size() - rest.size());
}

long MarkupLineScan::backslashes_in(std::string_view rest) {
    if (!is_tail(rest)) return MarkupLineScan(rest).backslashes_in(rest);
    if (rest.size() <= kCountedAlone) return backslashes_between(rest.data(), rest.data() + rest.size());
    advance(start_, line_.size() - rest.size());
    // The line's count is taken once, when a code first asks for it.
    if (total_backslashes_ < 0) total_backslashes_ = backslashes_between(line_.data(), line_.data() + line_.size());
    return total_backslashes_ - start_.backslashes;
}

MarkupLineScan::CentredSpan MarkupLineScan::centred_span_from(std::size_t from) {
    if (from > line_.size()) from = line_.size();
    const bool known = searched_from_ != std::string_view::npos && searched_from_ <= from &&
                       (next_end_ == std::string_view::npos || next_end_ >= from);
    if (!known) {
        next_end_ = std::string_view::npos;
        std::size_t j = from;
        if constexpr (bytes::kWordScan) {
            for (; j + 9 <= line_.size(); j += 8) {
                const std::uint64_t ends = bytes::equal_to(bytes::load8(line_.data() + j), '\\') &
                                           bytes::equal_to(bytes::load8(line_.data() + j + 1), 'c');
                if (ends) {
                    next_end_ = j + static_cast<std::size_t>(bytes::first(ends));
                    break;
                }
            }
        }
        for (; next_end_ == std::string_view::npos && j + 1 < line_.size(); ++j) {
            if (line_[j] == '\\' && line_[j + 1] == 'c') {
                next_end_ = j;
                break;
            }
        }
        searched_from_ = from;
    }
    CentredSpan span;
    span.ended = next_end_ != std::string_view::npos;
    const std::size_t stop = span.ended ? next_end_ : line_.size();
    span.stop = stop - from;
    if (span.stop <= kCountedAlone) {
        Cursor alone{from, 0, 0};
        advance(alone, stop);
        span.backslashes = alone.backslashes;
        span.back_ones = alone.back_ones;
        return span;
    }
    advance(start_, from);
    // The stop is counted on from the start when it lies behind it.
    if (stop_.pos < start_.pos && stop >= start_.pos) stop_ = start_;
    advance(stop_, stop);
    span.backslashes = stop_.backslashes - start_.backslashes;
    span.back_ones = stop_.back_ones - start_.back_ones;
    return span;
}

}  // namespace tessaly::common
