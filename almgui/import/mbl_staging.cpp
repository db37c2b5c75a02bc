#include "almgui/import/mbl_staging.h"

#include "almgui/import/staging_record.h"

namespace tessaly::alm::import {

YearsMonths YearsMonths::of_months(Integer total) {
    const auto years = static_cast<Integer>(total / 12);  // C++ division truncates toward zero
    return YearsMonths{years, static_cast<Integer>(total - 12 * years)};
}

Integer months_between(Long from_month, Long from_year, Long to_month, Long to_year) {
    const std::int64_t months = (std::int64_t{to_year} - from_year) * 12 + to_month - from_month;
    return rt::cint(static_cast<double>(months));
}

Integer remaining_payments(Single balance, Single payment, Single rate) {
    Integer n = 0;
    while (balance > 0 && n < max_remaining_payments) {
        ++n;
        const Single interest = rt::sng_div(rt::sng_mul(balance, rate), 1200);
        balance = rt::sng_sub(balance, rt::sng_sub(payment, interest));
    }
    return n;
}

Integer round_original_term(Integer months) {
    Integer years = static_cast<Integer>(months / 12);
    Integer odd = static_cast<Integer>(months - 12 * years);
    if (odd >= 6) {
        ++years;
        odd = 0;
    } else if (years > 0) {
        odd = 0;
    }
    return rt::cint(12.0 * years + odd);
}

namespace {

DerivedTerms terms_against(Integer original_months, Integer balloon_months) {
    DerivedTerms d;
    d.original_months = original_months;
    d.balloon_months = balloon_months;
    d.method = balloon_months < original_months ? mbl_method::balloon : mbl_method::amortizing;
    return d;
}

Integer age_in_months(const AmortizedLoan& loan, StatementDate statement) {
    return months_between(loan.origination_month, loan.origination_year, statement.month, statement.year);
}

Integer original_term_of(const AmortizedLoan& loan, Integer age) {
    const Integer remaining = remaining_payments(loan.balance, loan.payment, loan.rate);
    return round_original_term(rt::cint(static_cast<double>(age) + remaining));
}

}  // namespace

DerivedTerms derive_amortized_terms(const AmortizedLoan& loan, StatementDate statement) {
    const Integer age = age_in_months(loan, statement);
    const Integer original = original_term_of(loan, age);
    const Integer to_maturity = months_between(statement.month, statement.year, loan.maturity_month, loan.maturity_year);
    return terms_against(original, rt::cint(static_cast<double>(to_maturity) + age));
}

DerivedTerms derive_amortized_terms(const AmortizedLoan& loan, Integer balloon_months, StatementDate statement) {
    return terms_against(original_term_of(loan, age_in_months(loan, statement)), balloon_months);
}

// ---- Files -----------------------------------------------------------------

namespace {

void put(std::string& line, Single value) {
    line += ' ';
    line += rt::print_form(value);
}
void put(std::string& line, Integer value) {
    line += ' ';
    line += rt::print_form(value);
}
void put(std::string& line, YearsMonths value) {
    put(line, value.years);
    put(line, value.months);
}

const char* staging_name(StagingPart part) {
    return part == StagingPart::Part1G ? part1g_staging_name : part1h_staging_name;
}

constexpr size_t fixed_value_count = 11;
constexpr size_t variable_value_count = 18;

}  // namespace

std::string staged_loan_line(const StagedLoan& loan, StagingPart part) {
    std::string line = loan.id.substr(0, staged_loan_id_length);
    line.resize(staged_loan_id_length, ' ');
    put(line, loan.balance);
    put(line, loan.method);
    put(line, loan.origination_month);
    put(line, loan.origination_year);
    put(line, loan.original_term);
    put(line, loan.balloon_term);
    put(line, loan.interest_only_term);
    put(line, loan.rate);
    if (part == StagingPart::Part1H) {
        put(line, loan.repricing_month);
        put(line, loan.repricing_year);
        put(line, loan.repricing_interval);
        put(line, loan.annual_cap);
        put(line, loan.lifetime_max);
        put(line, loan.floor);
    }
    line += ' ';
    return line;
}

rt::Result<std::vector<StagedLoan>> parse_mbl_staging(const std::string& bytes, StagingPart part,
                                                      const std::string& name) {
    const size_t expected = part == StagingPart::Part1G ? fixed_value_count : variable_value_count;
    std::vector<StagedLoan> loans;
    const auto read = read_staged_lines(
        bytes, name, staged_loan_id_length, expected, "a value is out of range.",
        [&](const std::string& line, StagedValues& v) {
            auto pair = [&] {
                YearsMonths ym;
                ym.years = v.whole();
                ym.months = v.whole();
                return ym;
            };
            StagedLoan loan;
            loan.id = line.substr(0, staged_loan_id_length);
            loan.id.erase(loan.id.find_last_not_of(' ') + 1);
            loan.balance = v.single();
            loan.method = v.whole();
            loan.origination_month = v.whole();
            loan.origination_year = v.whole();
            loan.original_term = pair();
            loan.balloon_term = pair();
            loan.interest_only_term = pair();
            loan.rate = v.single();
            if (part == StagingPart::Part1H) {
                loan.repricing_month = v.whole();
                loan.repricing_year = v.whole();
                loan.repricing_interval = pair();
                loan.annual_cap = v.single();
                loan.lifetime_max = v.single();
                loan.floor = v.single();
            }
            loans.push_back(std::move(loan));
        });
    if (!read) return read.error();
    return loans;
}

rt::Result<std::vector<StagedLoan>> read_mbl_staging(StagingPart part) {
    const std::string name = staging_name(part);
    const auto bytes = staging_file_bytes(name);
    if (!bytes) return bytes.error();
    return parse_mbl_staging(bytes.value(), part, name);
}

}  // namespace tessaly::alm::import
