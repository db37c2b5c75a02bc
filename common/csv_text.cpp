#include "common/csv_text.h"

#include <array>

#include "platform/runtime/encoding.h"
#include "platform/runtime/textfile.h"

namespace tessaly::common {

void next_csv_field(std::string_view line, std::string& field, std::string& rest) {
    std::string taken;
    bool quoted = false;
    size_t i = 0;
    bool separated = false;
    for (; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ',') {
            if (!quoted) {
                separated = true;
                break;
            }
        } else {
            taken += c;
        }
    }
    // Built aside first: the caller may pass the same string as line and rest.
    std::string after = separated ? std::string(line.substr(i + 1)) : std::string();
    field = rt::trim(taken);
    rest = std::move(after);
}

CsvFieldSpan csv_field_span(std::string_view line, size_t start) {
    bool quoted = false;
    bool any_quote = false;
    size_t i = start;
    for (; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            quoted = !quoted;
            any_quote = true;
        } else if (c == ',' && !quoted) {
            break;
        }
    }
    // Past the comma; a line used up leaves nothing for the fields after.
    return {line.substr(start, i - start), i < line.size() ? i + 1 : line.size(), any_quote};
}

std::vector<std::string> split_csv_fields(std::string_view line, int count) {
    std::vector<std::string> fields;
    split_csv_fields(line, count, fields);
    return fields;
}

void split_csv_fields(std::string_view line, int count, std::vector<std::string>& fields) {
    // next_csv_field over the rest, field by field, in one pass: copying the
    // rest after every field made a row of 94 columns cost its length 94 times.
    fields.resize(count > 0 ? static_cast<size_t>(count) : 0);
    size_t i = 0;
    for (std::string& field : fields) {
        const CsvFieldSpan span = csv_field_span(line, i);
        const std::string_view whole = span.whole;
        i = span.next;
        if (!span.any_quote) {
            // The field is its characters trimmed of their blanks.
            const size_t first = whole.find_first_not_of(' ');
            if (first == std::string_view::npos)
                field.clear();
            else
                field.assign(whole.substr(first, whole.find_last_not_of(' ') + 1 - first));
            continue;
        }
        // The field is its characters but the quotes and the quoted commas,
        // taken a run at a time, then trimmed of its blanks.
        field.clear();
        size_t run = 0;
        for (size_t j = 0; j < whole.size(); ++j) {
            if (whole[j] != '"' && whole[j] != ',') continue;
            field.append(whole.data() + run, j - run);
            run = j + 1;
        }
        field.append(whole.data() + run, whole.size() - run);
        rt::trim_in_place(field);
    }
}

double leading_number(std::string_view text) { return rt::val(text); }
Integer leading_integer(std::string_view text) { return rt::cint(rt::val(text)); }
Long leading_long(std::string_view text) { return rt::clng(rt::val(text)); }

// Read by the leading-number rule, which drops blanks, "2025 0:00" would be
// the year 20250 and a maturity in 2050.
std::string_view year_text(std::string_view text) {
    // By hand: the library's search for either of two characters costs a
    // call for every character of the text.
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    size_t start = 0;
    while (start < text.size() && blank(text[start])) ++start;
    size_t end = start;
    while (end < text.size() && !blank(text[end])) ++end;
    return text.substr(start, end - start);
}

namespace {

Integer year_mod_100(std::string_view text) {
    // The remainder keeps the sign of the year, as the old Mod did.
    return static_cast<Integer>(leading_long(year_text(text)) % 100);
}

// Both years of a date from one reading of its year text: the two-digit one
// first, so a year beyond 32 bits fails as that one does.
void set_years(CsvDate& date, std::string_view text) {
    const double year = leading_number(year_text(text));
    date.year2 = static_cast<Integer>(rt::clng(year) % 100);
    const Integer four = rt::cint(year);
    // The import's turning year is 60, not the 70 of the data files.
    date.year4 = four >= 100 ? four : static_cast<Integer>(four >= 60 ? four + 1900 : four + 2000);
}

// The three parts around the first two separators; false when there are not two.
bool split_date(std::string_view text, char separator, std::string_view& first, std::string_view& second,
                std::string_view& third) {
    const size_t a = text.find(separator);
    if (a == std::string_view::npos) return false;
    const size_t b = text.find(separator, a + 1);
    if (b == std::string_view::npos) return false;
    first = text.substr(0, a);
    second = text.substr(a + 1, b - a - 1);
    third = text.substr(b + 1);
    return true;
}

CsvDate month_day_year_full(std::string_view text, char separator) {
    std::string_view m, d, y;
    if (!split_date(text, separator, m, d, y)) return {};
    CsvDate date;
    date.month = leading_integer(m);
    date.day = leading_integer(d);
    set_years(date, y);
    return date;
}

}  // namespace

CsvDate parse_slash_date(std::string_view text) {
    std::string_view m, d, y;
    if (!split_date(text, '/', m, d, y)) return {};
    CsvDate date;
    date.month = leading_integer(m);
    date.day = leading_integer(d);
    date.year2 = year_mod_100(y);
    return date;
}

CsvDate parse_slash_date_full(std::string_view text) { return month_day_year_full(text, '/'); }

CsvDate parse_dash_date(std::string_view text) { return month_day_year_full(text, '-'); }

CsvDate parse_dd_mon_yy(std::string_view text) {
    std::string_view d, m, y;
    if (!split_date(text, '-', d, m, y)) return {};
    static constexpr std::array<const char*, 12> kMonths{"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    CsvDate date;
    date.day = leading_integer(d);
    date.month = 1;
    const std::string name = rt::ucase(rt::trim(m));
    for (size_t i = 0; i < kMonths.size(); ++i) {
        if (name == kMonths[i]) date.month = static_cast<Integer>(i + 1);
    }
    set_years(date, y);
    return date;
}

std::string pad_security_id(std::string_view id) {
    std::string padded = rt::trim(id);
    if (padded.size() < 9) padded.insert(0, 9 - padded.size(), '0');
    return padded;
}

std::string_view skip_byte_order_mark(std::string_view bytes) {
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (bytes.substr(0, bom.size()) == bom) bytes.remove_prefix(bom.size());
    return bytes;
}

std::vector<std::string> csv_lines(std::string_view bytes) {
    bytes = skip_byte_order_mark(bytes);
    if (const size_t ctrl_z = bytes.find('\x1A'); ctrl_z != std::string_view::npos) bytes = bytes.substr(0, ctrl_z);
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        const size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(bytes.substr(start));
            break;
        }
        lines.emplace_back(bytes.substr(start, end - start));
        start = end + 1;
        if (bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n') ++start;
    }
    return lines;
}

std::vector<std::string> read_csv_lines(const std::string& path) { return csv_lines(rt::read_whole_file(path)); }

}  // namespace tessaly::common
