#include "almgui/statement/scenario_files.h"

#include "platform/runtime/errors.h"
#include "platform/runtime/numbers.h"

namespace tessaly::alm {

using Span = rt::TextReader::Span;

CertsAmounts read_certs_file(rt::TextReader& in) {
    CertsAmounts amounts{};
    for (size_t bucket = 1; bucket <= certs_file_buckets; ++bucket)
        for (size_t line = 1; line <= certs_file_lines; ++line) {
            const rt::Long v = in.long_strict();
            // A damaged file is refused whole rather than shown rounded or cut.
            if (v < 0 || v > certs_max_amount)
                in.refuse(rt::err::overflow, "bucket " + std::to_string(bucket) + " of line " +
                                                 std::to_string(97 + line) +
                                                 " is not a whole number from 0 to 999,999,999");
            amounts[bucket][line] = v;
        }
    return amounts;
}

ArmcapBlocks read_armcap_file(rt::TextReader& in) {
    ArmcapBlocks blocks{};
    for (size_t b = 1; b <= armcap_blocks; ++b) {
        const rt::Long count = in.long_strict();
        if (count != armcap_structures)
            in.refuse(rt::err::type_mismatch, "block " + std::to_string(b) + " holds " + std::to_string(count) +
                                                  " cap structures instead of 10");
        for (rt::Long& cap : blocks[b].caps) cap = in.long_strict();
        for (rt::Single& rate : blocks[b].rates) rate = in.single_strict();
        for (rt::Single& share : blocks[b].shares) share = in.single_strict();
    }
    return blocks;
}

MblsSwitchRecords read_mbllines_file(rt::TextReader& in) {
    MblsSwitchRecords records{};
    for (auto& record : records)
        for (rt::Integer& value : record) value = in.integer_strict();
    return records;
}

OfferSwitchValues read_offer_file(rt::TextReader& in) {
    OfferSwitchValues values{};
    for (size_t flag = 1; flag <= 6; ++flag) values[flag] = in.long_strict();
    return values;
}

IndexFile read_index_file(rt::TextReader& in) {
    IndexFile f;
    for (size_t k = 1; k <= 2; ++k) {
        if (in.eof()) in.refuse(rt::err::input_past_end, "the file ends before the names of the indexes");
        f.names[k] = in.line_input();
    }
    for (size_t k = 1; k <= index_rate_count; ++k) f.rates[k] = in.single_strict();
    return f;
}

bool shock_text_line(int line) { return line == 4 || line == 5 || line == 8 || line == 9; }

ShockFile read_shock_file(rt::TextReader& in) {
    ShockFile f;
    // One number or one text a line: a line that is not the one number its
    // place holds is refused with its line.
    for (int line = 1; line <= shock_line_count; ++line) {
        const auto at = static_cast<size_t>(line);
        if (shock_text_line(line)) {
            if (in.eof()) in.refuse(rt::err::input_past_end, "the file ends before all its lines");
            f.texts[at] = in.line_input();
            continue;
        }
        // The ramp months, the choices and the switches are whole numbers; as
        // the old runtime did, one stored with a fraction is rounded (half to
        // even), and only one beyond a Long is refused.
        const bool whole = line == 7 || (line >= 10 && line <= 12) || line >= 17;
        if (whole) {
            const double v = in.double_strict(Span::Line);
            if (!(v >= -2147483648.5 && v < 2147483647.5))
                in.refuse(rt::err::overflow, "the value of line " + std::to_string(line) + " is out of range for its field");
            f.numbers[at] = static_cast<double>(rt::clng(v));
        } else {
            f.numbers[at] = static_cast<double>(in.single_strict(Span::Line));
        }
        in.end_of_line_strict();
    }
    return f;
}

rt::Integer read_fee_layout_file(rt::TextReader& in) { return in.integer_strict(); }

namespace {

// Every value is checked against its range before any arithmetic is done
// with it: the date key of a year read as 2000000000 would not fit.
rt::Long in_range(rt::TextReader& in, const char* what, rt::Long low, rt::Long high) {
    const rt::Long value = in.long_strict();
    if (value < low || value > high)
        in.refuse(rt::err::type_mismatch, std::string("the ") + what + " " + std::to_string(value) + " is not " +
                                              std::to_string(low) + "-" + std::to_string(high));
    return value;
}

}  // namespace

AlmDates read_almdates_file(rt::TextReader& in) {
    AlmDates d;
    d.month = in_range(in, "statement month", 1, 12);
    d.day = in_range(in, "statement day", 1, 31);
    d.year_2digit = in_range(in, "statement year", 0, 99);
    return d;
}

}  // namespace tessaly::alm
