#pragma once
// What the report viewer's converter and the typesetter read alike in report
// markup, so that the view and the print of one report never disagree: the
// column count of a layout code, where a line ends, and the counts that the
// centring and right-alignment codes take from the rest of a line.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tessaly::common {

// The column count of a layout code from the (up to) three characters after
// its letter, read as the runtime reads a number from text: blanks, tabs and
// line feeds are skipped, reading stops at the first character that cannot
// continue the number, and no digits give 0; the value is rounded half to
// even ("8x " is 8, "   " is 0, "-5 " is -5). A count beyond 999 either way
// (only an exponent such as "9E9" makes one) is refused: nothing is given,
// and the caller keeps the count it had.
std::optional<int> read_layout_count(std::string_view three_chars);

// The counts over one markup line that the codes "\C" and "\R" measure in the
// rest of the line after them. A line of many such codes is measured in one
// pass: the positions asked for only move forward along the line, so each
// character is counted a bounded number of times however many codes ask.
class MarkupLineScan {
public:
    explicit MarkupLineScan(std::string_view line);

    struct CentredSpan {
        std::size_t stop = 0;      // characters of the rest before its first "\c" (all when none)
        bool ended = false;        // a "\c" follows in the rest
        long backslashes = 0;      // backslashes before the stop
        long back_ones = 0;        // "\l" codes before the stop
    };
    // `rest` is the rest of the line after a code, a tail of the line; any
    // other text is measured on its own.
    // The span a "\C" centres: the rest up to its first "\c" (or all of it).
    CentredSpan centred_span(std::string_view rest);
    // Backslashes in the rest.
    long backslashes_in(std::string_view rest);

private:
    // Counts of backslashes and of "\l" before a position, kept for a
    // position that only moves forward; asked for an earlier one, it starts
    // again from the start of the line.
    struct Cursor {
        std::size_t pos = 0;
        long backslashes = 0;
        long back_ones = 0;
    };
    void advance(Cursor& c, std::size_t to) const;
    bool is_tail(std::string_view rest) const;
    CentredSpan centred_span_from(std::size_t from);

    std::string_view line_;
    Cursor start_;   // at the rest's start
    Cursor stop_;    // at the last "\c" found (or the line's end)
    long total_backslashes_ = -1;  // not counted yet
    std::size_t next_end_ = 0;   // first "\c" at or after searched_from_, npos when none
    std::size_t searched_from_ = std::string_view::npos;
};

// Points `slot` at the scan of the line being read while the line is read,
// and at nothing once it is done, however it ends.
struct LineScanScope {
    MarkupLineScan*& slot;
    LineScanScope(MarkupLineScan*& s, MarkupLineScan& scan) : slot(s) { slot = &scan; }
    ~LineScanScope() { slot = nullptr; }
    LineScanScope(const LineScanScope&) = delete;
    LineScanScope& operator=(const LineScanScope&) = delete;
};

}  // namespace tessaly::common
