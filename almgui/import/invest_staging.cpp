#include "almgui/import/invest_staging.h"

#include "almgui/import/staging_record.h"
#include "common/data_files.h"
#include "platform/runtime/encoding.h"
#include "platform/runtime/textfile.h"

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
    line += rt::print_form(value);
    line += ' ';
}

}  // namespace

std::string staged_investment_line(const StagedInvestment& h, InvestPart part) {
    std::string line = rt::fixed_width(h.id, staged_id_length) + " " +
                       rt::fixed_width(h.description, staged_description_length) + " ";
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
    constexpr size_t values_at = staged_id_length + 1 + staged_description_length + 1;
    const size_t expected = static_cast<size_t>(invest_value_count(part));
    std::vector<StagedInvestment> holdings;
    rt::TextReader in = rt::TextReader::from_bytes(bytes, name);
    int line_number = 0;
    while (!in.eof()) {
        const std::string line = in.line_input();
        ++line_number;
        auto refuse = [&](const std::string& why) {
            return rt::Error{rt::err::type_mismatch, name + ", line " + std::to_string(line_number) + ": " + why};
        };
        const auto staged = staged_record_values(line, values_at, expected);
        if (!staged) return refuse(staged.error().message);
        const std::vector<std::string>& values = staged.value();
        auto read = rt::attempt([&] {
            size_t k = 0;
            auto single = [&] { return rt::csng(rt::val(values[k++])); };
            auto whole = [&] { return rt::cint(rt::val(values[k++])); };
            StagedInvestment h;
            h.id = rt::rtrim(line.substr(0, staged_id_length));
            h.description = rt::rtrim(line.substr(staged_id_length + 1, staged_description_length));
            h.par = single();
            h.book = single();
            h.maturity_month = whole();
            h.maturity_day = whole();
            h.maturity_year = whole();
            h.coupon = single();
            h.yield = single();
            if (is_mortgage(part)) {
                h.cpr = single();
                h.average_life = single();
                h.window_start = {whole(), whole()};
                h.window_end = {whole(), whole()};
                h.dated = {whole(), whole()};
                if (part == InvestPart::Part1D) h.spare = single();
            }
            return h;
        });
        if (!read) return refuse(read.error().message);
        holdings.push_back(read.value());
    }
    return holdings;
}

rt::Result<std::vector<StagedInvestment>> read_invest_staging(InvestPart part) {
    const std::string name = invest_staging_name(part);
    auto bytes = rt::attempt([&] {
        if (!common::data_file_exists(name)) return std::string();
        return common::open_data_file_in(name).rest();
    });
    if (!bytes) return bytes.error();
    return parse_invest_staging(bytes.value(), part, name);
}

}  // namespace tessaly::alm::import
