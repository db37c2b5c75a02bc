#pragma once
// The text routines every CSV import is built from: splitting a line field by
// field, reading numbers and dates out of a field, padding security
// identifiers, and reading a CSV file line by line. The header check, every
// import parser and the "Update with Imported Data" merges share them, so a
// field reads the same wherever it is read.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/numbers.h"

namespace tessaly::common {

using rt::Integer;
using rt::Long;
using rt::Single;

// ---- Fields ------------------------------------------------------------------
// Takes the first field off `line`: a double quote switches quoting on or off
// and is dropped, a comma inside quotes is dropped, the first comma outside
// quotes ends the field. The field is trimmed of blanks; `rest` is the text
// after that comma (empty when the line was used up or the comma was last).
// So a quoted "1,234.50" comes out as 1234.50. `line` may alias `rest`.
void next_csv_field(std::string_view line, std::string& field, std::string& rest);

// Where the field that starts at `start` of `line` ends: the one rule of a
// field's bounds (a double quote switches quoting on or off, the first comma
// outside quotes ends the field), read by the splitter and by the messages
// that quote a field as the file holds it. `whole` is the field's text with
// its quotes and quoted commas as they stand; `next` is where the field after
// it starts (the line's end when the line was used up).
struct CsvFieldSpan {
    std::string_view whole;
    std::size_t next;
    bool any_quote;
};
CsvFieldSpan csv_field_span(std::string_view line, std::size_t start);

// The first `count` fields of a line, each taken off the front of the rest by
// next_csv_field; fields past the end of the line are empty.
std::vector<std::string> split_csv_fields(std::string_view line, int count);
// The same into `fields` (count of them), whose strings are reused: for a
// reader of many lines.
void split_csv_fields(std::string_view line, int count, std::vector<std::string>& fields);

// Room for a field's characters while they are cleaned one by one: on the
// stack for the usual short field, on the heap for a longer one.
class FieldBuffer {
public:
    explicit FieldBuffer(std::size_t size) {
        if (size > sizeof on_stack_) {
            on_heap_.resize(size);
            data_ = on_heap_.data();
        }
    }
    FieldBuffer(const FieldBuffer&) = delete;
    FieldBuffer& operator=(const FieldBuffer&) = delete;
    char* data() { return data_; }

private:
    char on_stack_[64];
    std::string on_heap_;
    char* data_ = on_stack_;
};

// ---- Numbers -----------------------------------------------------------------
// The leading-number rule: blanks, tabs and line feeds are removed, the longest
// beginning that forms a number is read, 0 when there is none ("$1000" -> 0,
// "5.25%" -> 5.25, "12/31/2030" -> 12).
double leading_number(std::string_view text);
// The leading number as a 16-bit or 32-bit whole number, half to even; a value
// out of range throws rt::RuntimeError 6 (Overflow).
Integer leading_integer(std::string_view text);
Long leading_long(std::string_view text);

// ---- Dates -------------------------------------------------------------------
// A date comes back as separate numbers; one that cannot be read as zeros.
struct CsvDate {
    Integer month = 0;
    Integer day = 0;
    Integer year2 = 0;  // the year modulo 100 (a negative year keeps its sign)
    Integer year4 = 0;  // only the routines that give a four-digit year set it
    bool operator==(const CsvDate&) const = default;
};

// The year part of a date: its text from its first character that is no
// blank or tab up to the next blank or tab. Spreadsheets export a date with
// its time of day ("12/31/2025 0:00"), which is not the year's.
std::string_view year_text(std::string_view text);

// The year is read up to its first blank, so a time of day after the date
// ("12/31/2025 0:00", "12/31/2025 12:00:00 AM") is not taken into it.
// month/day/year; year2 only. A month or day beyond 16 bits, or a year beyond
// 32 bits, throws rt::RuntimeError 6.
CsvDate parse_slash_date(std::string_view text);
// month/day/year and month-day-year with a four-digit year as well: a year
// below 100 turns at 60 (60-99 -> 1960-1999, 0-59 -> 2000-2059); a year beyond
// 16 bits throws 6.
CsvDate parse_slash_date_full(std::string_view text);
CsvDate parse_dash_date(std::string_view text);
// day-MON-year ("15-MAR-07"); an unknown month name gives month 1.
CsvDate parse_dd_mon_yy(std::string_view text);

// ---- Identifiers -------------------------------------------------------------
// Trimmed, then "0" put in front up to 9 characters; longer ones unchanged.
std::string pad_security_id(std::string_view id);

// ---- Files -------------------------------------------------------------------
// The physical lines of a CSV file's bytes, without their ends (CR LF, LF or a
// lone CR); a Ctrl-Z byte ends the file, and a UTF-8 byte-order mark at its
// start (spreadsheet programs write one) is dropped. A last line without an end
// is a line; an empty file has none.
std::vector<std::string> csv_lines(std::string_view bytes);
// The file's lines as csv_lines gives them. rt::RuntimeError as rt::TextReader.
std::vector<std::string> read_csv_lines(const std::string& path);
// The bytes without a UTF-8 byte-order mark at their start.
std::string_view skip_byte_order_mark(std::string_view bytes);

}  // namespace tessaly::common
