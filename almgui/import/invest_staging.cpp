/*
 * Turns a staged investment into one line of two fixed-width texts and a run of values, and reads
 * such lines back into the same struct. The writer and the parser handle the fields in the same
 * order, and the value count per Part has to agree with both, so a change to one of the three must
 * be made in all. The texts are cut out by position, which lets them hold blanks, while the values
 * are taken one after another.
 */
#include "almgui/import/invest_staging.h"

#include "almgui/import/staging_record.h"
#include "platform/runtime/encoding.h"

namespace tessaly::alm::import {

const char* invest_staging_name(InvestPart part) {
    switch (part) {
        case InvestPart::Part1A: return "Part1AInvest.dat";
        case InvestPart::Part1B: return "Part1BInvest.dat";
        case InvestPart::Part1C: return "Part1CInvest.dat";
        case InvestPart::Part1D: return "Part1DInvest.dat";
    }
    return "";
}

// Seven is par, book, three maturity numbers, coupon and yield. Part 1B adds CPR, average life and
// three month-year pairs, 7 + 2 + 6 = 15, and Part 1D the spare value, 16.
int invest_value_count(InvestPart part) {
    switch (part) {
        case InvestPart::Part1A:
        case InvestPart::Part1C: return 7;
        case InvestPart::Part1B: return 15;
        case InvestPart::Part1D: return 16;
    }
    return 0;
}

namespace {

bool is_mortgage(InvestPart part) { return part == InvestPart::Part1B || part == InvestPart::Part1D; }

template <class T>
void put(std::string& line, T value) {
    rt::append_print_form(line, value);
    line += ' ';
}

}  // namespace

std::string staged_investment_line(const StagedInvestment& h, InvestPart part) {
    std::string line;
    line.reserve(192);
    rt::append_fixed_width(line, h.id, staged_id_length);
    line += ' ';
    rt::append_fixed_width(line, h.description, staged_description_length);
    line += ' ';
    put(line, h.par);
    put(line, h.book);
    put(line, h.maturity_month);
    put(line, h.maturity_day);
    put(line, h.maturity_year);
    put(line, h.coupon);
    put(line, h.yield);
    if (!is_mortgage(part)) return line;
    put(line, h.cpr);
    put(line, h.average_life);
    put(line, h.window_start.month);
    put(line, h.window_start.year);
    put(line, h.window_end.month);
    put(line, h.window_end.year);
    put(line, h.dated.month);
    put(line, h.dated.year);
    if (part == InvestPart::Part1D) put(line, h.spare);
    return line;
}

rt::Result<std::vector<StagedInvestment>> parse_invest_staging(const std::string& bytes, InvestPart part,
                                                               const std::string& name) {
    // 12 + 1 + 25 + 1 = 39: the identifier fills offsets 0 to 11, the description 13 to 37, and
    // the values start at 39.
    constexpr size_t values_at = staged_id_length + 1 + staged_description_length + 1;
    std::vector<StagedInvestment> holdings;
    const auto read = read_staged_lines(
        bytes, name, values_at, static_cast<size_t>(invest_value_count(part)), {},
        [&](const std::string& line, StagedValues& v) {
            StagedInvestment h;
            h.id = rt::rtrim(line.substr(0, staged_id_length));
            h.description = rt::rtrim(line.substr(staged_id_length + 1, staged_description_length));
            h.par = v.single();
            h.book = v.single();
            h.maturity_month = v.whole();
            h.maturity_day = v.whole();
            h.maturity_year = v.whole();
            h.coupon = v.single();
            h.yield = v.single();
            if (is_mortgage(part)) {
                h.cpr = v.single();
                h.average_life = v.single();
                // Braces evaluate their items left to right, so the month is read before the year;
                // as plain function arguments the two reads could happen in either order.
                h.window_start = {v.whole(), v.whole()};
                h.window_end = {v.whole(), v.whole()};
                h.dated = {v.whole(), v.whole()};
                if (part == InvestPart::Part1D) h.spare = v.single();
            }
            holdings.push_back(h);
        });
    // An error drops the holdings collected so far, so the caller gets the whole file or none of
    // it.
    if (!read) return read.error();
    return holdings;
}

rt::Result<std::vector<StagedInvestment>> read_invest_staging(InvestPart part) {
    const std::string name = invest_staging_name(part);
    const auto bytes = staging_file_bytes(name);
    if (!bytes) return bytes.error();
    return parse_invest_staging(bytes.value(), part, name);
}

}  // namespace tessaly::alm::import
