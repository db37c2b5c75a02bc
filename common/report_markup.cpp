#include "common/report_markup.h"

#include <cmath>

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

MarkupLineScan::MarkupLineScan(std::string_view line) : line_(line) {
    for (char c : line_)
        if (c == '\\') ++total_backslashes_;
}

void MarkupLineScan::advance(Cursor& c, std::size_t to) const {
    if (to > line_.size()) to = line_.size();
    if (to < c.pos) c = Cursor{};
    for (std::size_t j = c.pos; j < to; ++j) {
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
    advance(start_, line_.size() - rest.size());
    return total_backslashes_ - start_.backslashes;
}

MarkupLineScan::CentredSpan MarkupLineScan::centred_span_from(std::size_t from) {
    if (from > line_.size()) from = line_.size();
    const bool known = searched_from_ != std::string_view::npos && searched_from_ <= from &&
                       (next_end_ == std::string_view::npos || next_end_ >= from);
    if (!known) {
        next_end_ = std::string_view::npos;
        for (std::size_t j = from; j + 1 < line_.size(); ++j) {
            if (line_[j] == '\\' && line_[j + 1] == 'c') {
                next_end_ = j;
                break;
            }
        }
        searched_from_ = from;
    }
    advance(start_, from);
    CentredSpan span;
    span.ended = next_end_ != std::string_view::npos;
    const std::size_t stop = span.ended ? next_end_ : line_.size();
    advance(stop_, stop);
    span.stop = stop - from;
    span.backslashes = stop_.backslashes - start_.backslashes;
    span.back_ones = stop_.back_ones - start_.back_ones;
    return span;
}

}  // namespace tessaly::common
