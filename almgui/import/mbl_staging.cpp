#include "almgui/import/mbl_staging.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "almgui/import/staging_record.h"
#include "platform/runtime/encoding.h"

namespace tessaly::alm::import {

YearsMonths YearsMonths::of_months(Integer total) {
    const auto years = static_cast<Integer>(total / 12);  // C++ division truncates toward zero
    return YearsMonths{years, static_cast<Integer>(total - 12 * years)};
}

Integer months_between(Long from_month, Long from_year, Long to_month, Long to_year) {
    const std::int64_t months = (std::int64_t{to_year} - from_year) * 12 + to_month - from_month;
    return rt::cint(static_cast<double>(months));
}

Integer remaining_payments_walked(Single balance, Single payment, Single rate) {
    Integer n = 0;
    while (balance > 0 && n < max_remaining_payments) {
        ++n;
        const Single interest = rt::sng_div(rt::sng_mul(balance, rate), 1200);
        balance = rt::sng_sub(balance, rt::sng_sub(payment, interest));
    }
    return n;
}

namespace {

// The count the walk gives, found from the balance in exact arithmetic,
// B(k) = B (1+r)^k - P ((1+r)^k - 1) / r with r = R / 1200, and a bound on
// how far the walk's single-precision balance can have drifted from it by
// payment k: where B(k) is farther than that from 0 on both sides of the
// payment it crosses 0 at, the walk crosses there too. Nothing when that is
// not certain (a balance that ends within the drift of 0, a payment within
// a hair of the interest, a rate below 0 or above 1200 %, figures near the
// Single range): the walk answers those.
// The lowest power of two `value` is a whole multiple of (its lowest set bit).
int lowest_bit(Single value) {
    int exponent = 0;
    auto mantissa = static_cast<std::int64_t>(std::ldexp(std::frexp(value, &exponent), 24));
    exponent -= 24;
    while (mantissa != 0 && mantissa % 2 == 0) {
        mantissa /= 2;
        ++exponent;
    }
    return exponent;
}

// Without interest each payment takes P off B exactly when B, P and every
// balance between are whole multiples of one power of two that Single holds
// exactly (120000 at 1000 a month): the count is B / P rounded up.
std::optional<Integer> interest_free_payments(Single balance, Single payment) {
    if (!(balance > 0) || !(payment > 0) || !(balance < 1e30f) || !(payment < 1e30f)) return std::nullopt;
    const int step = std::min(lowest_bit(balance), lowest_bit(payment));
    if (!(std::max(balance, payment) < std::ldexp(1.0, 24 + step))) return std::nullopt;
    const auto b = static_cast<std::int64_t>(std::ldexp(double{balance}, -step));
    const auto p = static_cast<std::int64_t>(std::ldexp(double{payment}, -step));
    return static_cast<Integer>(std::min<std::int64_t>((b + p - 1) / p, max_remaining_payments));
}

std::optional<Integer> remaining_payments_found(Single balance, Single payment, Single rate) {
    if (rate == 0) {
        if (const std::optional<Integer> exact = interest_free_payments(balance, payment)) return exact;
    }
    const double b0 = balance, p = payment, big = 1e30;
    if (!(b0 > 0) || !(rate >= 0) || !(rate <= 1200) || !(b0 < big) || !(std::fabs(p) < big)) return std::nullopt;
    const double r = double{rate} / 1200;
    const double log_growth = std::log1p(r);
    // (1+r)^k - 1, and its share of the payments, without losing small rates.
    const auto growth_less_one = [&](int k) { return std::expm1(k * log_growth); };
    const auto paid_factor = [&](int k) { return r == 0 ? double(k) : growth_less_one(k) / r; };
    const auto owed = [&](int k) { return b0 + b0 * growth_less_one(k) - p * paid_factor(k); };
    const int last = max_remaining_payments;
    const double net = p - r * b0;  // the first payment's principal
    if (std::fabs(net) <= 1e-9 * (std::fabs(p) + r * b0)) return std::nullopt;
    const bool falls = net > 0;
    // The largest balance the walk meets: the first one when it falls, else
    // the last.
    const double largest = falls ? std::max(b0, std::fabs(p)) : owed(last);
    if (!(largest * (1 + double{rate}) < 1e36)) return std::nullopt;
    // Each payment rounds four times, each by at most half a Single's last
    // place of what it rounds (2^-24 relative): what one payment adds to the
    // drift, which the later payments then grow by (1+r) each.
    constexpr double unit = 1.0 / 16777216.0;
    const double per_payment = 1.001 * unit * ((largest + 1) * (1 + 4 * r) + 2 * std::fabs(p)) + 1e-30;
    const double grows = 1 + r + 1.001 * unit * (1 + 4 * r);
    const auto drift = [&](int k) {
        // Beside the walk's rounding, the formula's own in double precision.
        const double walked = per_payment * std::expm1(k * std::log(grows)) / (grows - 1);
        return 2 * walked + 1e-12 * (b0 * (1 + growth_less_one(k)) + std::fabs(p) * paid_factor(k)) + 1e-20;
    };
    if (!falls) {
        // The balance never falls: every payment of the walk is made.
        if (b0 - drift(last) > 0) return Integer{max_remaining_payments};
        return std::nullopt;
    }
    // The payment at which the exact balance reaches 0: (1+r)^k >= P / net.
    const double crossing = r == 0 ? b0 / p : std::log(p / net) / log_growth;
    if (!(crossing >= 0)) return std::nullopt;
    if (crossing >= last) {
        if (owed(last - 1) > drift(last - 1)) return Integer{max_remaining_payments};
        return std::nullopt;
    }
    const int k = std::max(1, static_cast<int>(std::ceil(crossing)));
    if (k >= last) {
        if (owed(last - 1) > drift(last - 1)) return Integer{max_remaining_payments};
        return std::nullopt;
    }
    // The balance falls at every payment, so before k it stays above 0.
    if (owed(k - 1) > drift(k - 1) && owed(k) < -drift(k)) return static_cast<Integer>(k);
    return std::nullopt;
}

}  // namespace

Integer remaining_payments(Single balance, Single payment, Single rate) {
    // Walking a loan payment by payment costs up to 720 steps; most loans
    // are decided by the formula, and the walk is left for those it cannot
    // decide.
    if (const std::optional<Integer> found = remaining_payments_found(balance, payment, rate)) return *found;
    return remaining_payments_walked(balance, payment, rate);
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
    rt::append_print_form(line, value);
}
void put(std::string& line, Integer value) {
    line += ' ';
    rt::append_print_form(line, value);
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
    std::string line;
    line.reserve(128);
    rt::append_fixed_width(line, loan.id, staged_loan_id_length);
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
