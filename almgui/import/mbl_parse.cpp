// The one parser of the business-loan formats: every rule it applies comes
// from the format's row in mbl_formats.cpp.
#include <algorithm>
#include <string>
#include <vector>

#include "almgui/core/program_state.h"
#include "almgui/import/date_form.h"
#include "almgui/import/field_refusal.h"
#include "almgui/import/mbl_formats.h"
#include "almgui/import/number_form.h"
#include "common/csv_text.h"
#include "common/data_files.h"
#include "platform/runtime/encoding.h"
#include "platform/runtime/errors.h"

namespace tessaly::alm::import {
namespace {

// Turns each CSV line of a business-loan export into a staged fixed or variable loan record, with
// the format row deciding every column and rule. parse_mbl_lines splits a line into fields,
// stage_row reads them through an MblRow, and the resulting RowKind says whether the record goes
// to the first list, the second, nowhere, or ends the reading. MblRow only refers to the line and
// its fields, so it must not outlive the callback that made it. Conversions that fail become row
// errors naming the column, while overflow in later arithmetic gets one general message.
class MblRow {
public:
    MblRow(const MblFormat& format, const std::string& line, const std::vector<std::string>& fields)
        : format_(format), line_(line), fields_(fields) {}

    // Columns count from 1, so column 3 is fields_[2]. Column 0 and columns beyond the row's
    // fields give the shared empty string instead of an index outside the vector, which lets
    // callers read a column the format lacks.
    const std::string& text(int column) const {
        static const std::string none;
        if (column < 1 || column > static_cast<int>(fields_.size())) return none;
        return fields_[static_cast<size_t>(column - 1)];
    }
    bool empty(int column) const { return rt::trim(text(column)).empty(); }
    // Nothing but blanks, commas and quotes: a spreadsheet's empty row.
    bool blank() const {
        return std::all_of(fields_.begin(), fields_.end(), [](const std::string& f) { return f.empty(); });
    }
    std::string upper(int column) const { return rt::ucase(rt::trim(text(column))); }

    // Money and percentages, by the format's number rule.
    Single value(int column) const {
        // The same rule picks both the conversion and the form the text is checked against below,
        // so the two must stay paired.
        const bool amount = format_.numbers == NumberRule::Amount;
        const Single v = converted(column, "the number", [&] {
            return amount ? common::parse_amount(text(column)) : rt::csng(common::leading_number(text(column)));
        });
        // The conversion goes by the leading part of a plain number and would let trailing text
        // through; this check on the whole field refuses the row instead of staging a partial
        // figure. It comes second, so a number out of range is reported as that first.
        refuse_unless_number(column, "the number", amount ? NumberForm::Amount : NumberForm::Plain);
        return v;
    }
    // Months and terms: a figure of the loan.
    Integer whole(int column) const {
        // Shares the conversion with marker and adds the form check, which marker leaves out on
        // purpose.
        const Integer v = marker(column);
        refuse_unless_number(column, "the whole number", NumberForm::Plain);
        return v;
    }
    // A flag or rate type read by number: a text there only sorts the row,
    // as it always has, and stages no figure of its own.
    Integer marker(int column) const {
        return converted(column, "the whole number", [&] { return common::leading_integer(text(column)); });
    }
    common::CsvDate date(int column, DateKind kind) const {
        const common::CsvDate date = converted(column, "the date", [&] {
            const std::string& t = text(column);
            switch (kind) {
                case DateKind::SlashFull: return common::parse_slash_date_full(t);
                case DateKind::SlashShort: return common::parse_slash_date(t);
                case DateKind::Dash: return common::parse_dash_date(t);
                case DateKind::DayMonYear: return common::parse_dd_mon_yy(t);
            }
            return common::CsvDate{};
        });
        // Checked against the raw text after converting, so a field that does not have the shape
        // of its date kind stops the parse rather than passing on whatever date the conversion
        // made of it.
        if (!in_date_form(text(column), form_of(kind))) throw not_a_date("the date", line_, column, form_of(kind));
        return date;
    }

private:
    void refuse_unless_number(int column, const char* what, NumberForm form) const {
        if (!in_number_form(text(column), form)) throw not_a_number(what, line_, column);
    }

    static DateForm form_of(DateKind kind) {
        switch (kind) {
            case DateKind::SlashFull:
            case DateKind::SlashShort: return DateForm::MonthDayYear;
            case DateKind::Dash: return DateForm::MonthDayYearDash;
            case DateKind::DayMonYear: return DateForm::DayMonthNameYear;
        }
        return DateForm::MonthDayYear;
    }

    // Runs a conversion and replaces a runtime error from it with one that names the line and
    // column. Only the conversion belongs inside: the form checks throw their own errors and stay
    // outside.
    template <class F>
    auto converted(int column, const char* what, F&& convert) const -> decltype(convert()) {
        try {
            return convert();
        } catch (const rt::RuntimeError&) {
            throw out_of_range(what, line_, column);
        }
    }

    const MblFormat& format_;
    const std::string& line_;
    const std::vector<std::string>& fields_;
};

// Sums and products of field values stay numbers: beyond the Single range is
// an overflow, as a field beyond it is.
Single checked_add(Single a, Single b) { return rt::csng(double{a} + double{b}); }
// Multiplies before dividing, and the product itself must fit a Single even when the quotient
// would be smaller. A payment of 2000 at 50 percent is 2000 * 50 / 100 = 1000.
Single checked_scale(Single value, Single multiply, Single divide) {
    return rt::sng_div(rt::csng(double{value} * double{multiply}), divide);
}

// Skipped stages nothing and goes on to the next line; Stop ends the reading of the file.
enum class RowKind { Fixed, Variable, Skipped, Stop };

// FixedWhenZero goes by number, the other two rules by text. The text is compared without trimming
// here, unlike the payment-type word, which goes through upper.
RowKind rate_type_of(const MblFormat& f, const MblRow& row) {
    const RateType& r = f.rate_type;
    if (r.rule == RateTypeRule::FixedWhenZero) return row.marker(r.column) == 0 ? RowKind::Fixed : RowKind::Variable;
    const std::string t = r.upper_case ? rt::ucase(row.text(r.column)) : row.text(r.column);
    if (t == r.fixed_text) return RowKind::Fixed;
    // Only this rule can skip a row that holds a loan: a text that is neither of the two words is
    // passed over without an error.
    if (r.rule == RateTypeRule::FixedOrVariable) return t == r.variable_text ? RowKind::Variable : RowKind::Skipped;
    return RowKind::Variable;
}

// The line-of-credit flag is tested first and so overrides the type word. Among the words the
// first match wins; a word not in the list, or a format without a type column, gets other_type.
LoanAction action_of(const MblFormat& f, const MblRow& row) {
    if (f.line_of_credit_flag_column && row.marker(f.line_of_credit_flag_column) > 0) return LoanAction::LineOfCredit;
    if (f.type_column) {
        const std::string type = row.upper(f.type_column);
        for (const auto& w : f.type_words) {
            if (type == w.text) return w.action;
        }
    }
    return f.other_type;
}

// The percentage is applied before the frequency factor. A frequency code missing from the list
// leaves the payment as it is, so it is then taken as monthly.
Single monthly_payment(const MblFormat& f, const MblRow& row) {
    Single payment = row.value(f.payment_column);
    if (f.payment_percent_column)
        payment = checked_scale(payment, row.value(f.payment_percent_column), 100);
    if (f.payment_frequency_column) {
        const std::string code = rt::trim(row.text(f.payment_frequency_column));
        for (const auto& q : f.frequencies) {
            if (code == q.code) return checked_scale(payment, q.multiply, q.divide);
        }
    }
    return payment;
}

Integer interval_months(const RepricingInterval& r, const MblRow& row) {
    switch (r.rule) {
        case IntervalRule::Months: return row.whole(r.column);
        case IntervalRule::MonthsAtLeastOne: return std::max<Integer>(row.whole(r.column), 1);
        case IntervalRule::Codes: {
            const std::string code = row.upper(r.column);
            for (const auto& c : r.codes) {
                if (code != c.text) continue;
                // The months column is read only for a code that asks for it, so bad text there
                // does not refuse rows with other codes. A 0 in it becomes 1.
                return c.from_column ? std::max<Integer>(row.whole(r.months_column), 1) : c.months;
            }
            return r.other_months;
        }
    }
    return 0;
}

struct Staged {
    RowKind kind = RowKind::Stop;
    StagedLoan loan;
};

Staged stage_row(const MblFormat& f, const MblRow& row, StatementDate statement) {
    // Must come before the blank test: an empty line in a format with a stop column has to end the
    // reading, not be skipped.
    if (f.stop_column && row.empty(f.stop_column)) return {RowKind::Stop, {}};
    // An empty line is no loan (a file often ends with a few); where an empty
    // column ends the reading, the line above has ended it already.
    if (row.blank()) return {RowKind::Skipped, {}};
    // Settled before any figure is read, so a skipped row cannot fail the parse through a bad
    // amount or date.
    const RowKind kind = rate_type_of(f, row);
    if (kind == RowKind::Skipped) return {kind, {}};
    const bool variable = kind == RowKind::Variable;

    StagedLoan loan;
    loan.id = row.text(f.id_column);
    const Single balance = row.value(f.balance_column);
    // Staged in thousands: 250000 dollars becomes 250. The unscaled balance is kept for the
    // amortization, which needs it in the same dollars as the payment.
    loan.balance = rt::sng_div(balance, 1000);
    loan.rate = row.value(f.rate_column);
    common::CsvDate origination = row.date(f.origination_column, f.origination_kind);
    const common::CsvDate maturity =
        f.maturity_column ? row.date(f.maturity_column, f.maturity_kind) : common::CsvDate{};
    // Captures the dates by reference and counts with four-digit years: 3/2020 to 9/2025 is 5 * 12
    // + 6 = 66 months.
    auto months_to_maturity = [&] {
        return months_between(origination.month, origination.year4, maturity.month, maturity.year4);
    };

    Integer original = 0;
    // Stays 0 in every case that finds no balloon.
    Integer balloon = 0;
    switch (action_of(f, row)) {
        case LoanAction::Derive: {
            if (f.replacement_origination_column) {
                const auto replacement = row.date(f.replacement_origination_column, f.origination_kind);
                // A replacement without a month leaves the first origination in place. When taken,
                // it changes both the age used in the derivation and the origination staged below.
                if (replacement.month >= 1) origination = replacement;
            }
            AmortizedLoan a;
            a.balance = f.amortized_balance_column ? row.value(f.amortized_balance_column) : balance;
            if (f.added_balance_column) a.balance = checked_add(a.balance, row.value(f.added_balance_column));
            a.payment = monthly_payment(f, row);
            a.rate = loan.rate;
            a.origination_month = origination.month;
            a.origination_year = origination.year4;
            a.maturity_month = maturity.month;
            a.maturity_year = maturity.year4;
            // Originated 1/2020, statement 1/2024, maturity 1/2030: the age is 48 months. With 190
            // payments left, 238 months round to an original term of 240, and the balloon term is
            // 72 + 48 = 120; being shorter than 240, it makes the loan a balloon. With a term
            // column, that column replaces the 120 and the maturity date plays no part.
            const DerivedTerms d = f.term_months_column
                                       ? derive_amortized_terms(a, row.whole(f.term_months_column), statement)
                                       : derive_amortized_terms(a, statement);
            loan.method = d.method;
            original = d.original_months;
            balloon = d.balloon_months;
            break;
        }
        case LoanAction::LineOfCredit:
            loan.method = mbl_method::line_of_credit;
            original = f.term_months_column ? row.whole(f.term_months_column) : months_to_maturity();
            break;
        case LoanAction::InterestOnlyToEndDate: {
            const auto end = row.date(f.interest_only_end_column, f.origination_kind);
            // The month of the end date sorts the row: 0 makes it a line of credit, below 0
            // unrecognised, and above 0 a loan with an interest-only period.
            if (end.month == 0) {
                loan.method = mbl_method::line_of_credit;
                original = months_to_maturity();
            } else if (end.month < 0) {
                loan.method = mbl_method::unrecognised;
                original = months_to_maturity();
            } else {
                loan.interest_only_term = YearsMonths::of_months(
                    months_between(origination.month, origination.year4, end.month, end.year4));
                original = row.whole(f.amortization_term_column);
                const Integer to_maturity = months_to_maturity();
                // Originated 1/2020 and maturing 1/2030 with an amortization term of 360 months,
                // the loan has 120 months to maturity, so it balloons at 120. At equal or longer
                // maturity there is no balloon. This is the one case where the method depends on
                // fixed or variable.
                if (to_maturity < original) {
                    balloon = to_maturity;
                    loan.method = variable ? mbl_method::interest_only_balloon_variable
                                           : mbl_method::interest_only_balloon_fixed;
                } else {
                    loan.method = mbl_method::interest_only;
                }
            }
            break;
        }
        case LoanAction::Unrecognised:
            loan.method = mbl_method::unrecognised;
            original = months_to_maturity();
            break;
    }
    loan.origination_month = origination.month;
    loan.origination_year = origination.year2;
    // Terms are staged as whole years and odd months: 66 becomes 5 and 6.
    loan.original_term = YearsMonths::of_months(original);
    loan.balloon_term = YearsMonths::of_months(balloon);

    // Fixed rows never read these columns, so bad text in them does not refuse a fixed loan, and
    // the Part1G line leaves the fields out.
    if (variable) {
        const auto repricing = row.date(f.repricing_date_column, f.repricing_kind);
        if (f.repricing_defaults_to_origination && repricing.day == 0) {
            loan.repricing_month = origination.month;
            loan.repricing_year = origination.year2;
        } else {
            loan.repricing_month = repricing.month;
            loan.repricing_year = repricing.year2;
        }
        loan.repricing_interval = YearsMonths::of_months(interval_months(f.interval, row));
        loan.annual_cap = default_annual_cap;
        if (f.annual_cap_column) {
            const Single cap = row.value(f.annual_cap_column);
            // A cap of 0 or below keeps the default of 9.
            if (cap > 0) loan.annual_cap = cap;
        }
        if (f.lifetime_increase_column) {
            const Single increase = row.value(f.lifetime_increase_column);
            // A lifetime column of 6 with an increase of 5 gives 11. Without a positive increase
            // the lifetime column is not read at all.
            loan.lifetime_max =
                increase > 0 ? checked_add(row.value(f.lifetime_column), increase) : default_lifetime_max;
        } else {
            const Single lifetime = row.value(f.lifetime_column);
            loan.lifetime_max = lifetime == 0 ? default_lifetime_max : lifetime;
        }
        loan.floor = row.value(f.floor_column);
    }
    return {kind, std::move(loan)};
}

}  // namespace

ParseOutcome parse_mbl_lines(const MblFormat& format, CsvLines& lines, StatementDate statement,
                             const RecordSink& sink) {
    // Kept outside the callback so the strings are reused from line to line; each split must
    // finish before the row is staged from them.
    std::vector<std::string> fields;  // each line's, in the same strings
    return parse_rows(
        lines, format.leading_lines, 2,
        [&](const std::string& line, ParseOutcome& outcome) {
            Staged s;
            try {
                common::split_csv_fields(line, format.columns, fields);
                // Staged completely before anything is added to the outcome, so a row that throws
                // leaves no partial record.
                s = stage_row(format, MblRow(format, line, fields), statement);
            } catch (const RowError&) {
                throw;
            } catch (const rt::RuntimeError&) {
                // Every field read, but a month count or amount worked out from them does not fit.
                throw RowError("a term or amount worked out from its values is out of range");
            }
            // False tells parse_rows to stop; the true below, also reached for skipped rows, asks
            // for the next line.
            if (s.kind == RowKind::Stop) return false;
            if (s.kind == RowKind::Fixed) outcome.records[0].push_back(staged_loan_line(s.loan, StagingPart::Part1G));
            if (s.kind == RowKind::Variable)
                outcome.records[1].push_back(staged_loan_line(s.loan, StagingPart::Part1H));
            return true;
        },
        sink);
}

ParseOutcome parse_mbl_lines(const MblFormat& format, const std::vector<std::string>& lines,
                             StatementDate statement) {
    CsvLinesOf in(lines);
    return parse_mbl_lines(format, in, statement);
}

namespace {

// The code must have a row in the format table, since the pointer is used without a null check;
// the callers below pass 11 to 17. The statement date is taken from program state at the time of
// the call, so the scenario has to be open before.
ParseOutcome parse_for_scenario(Integer code, CsvLines& lines, const RecordSink& sink) {
    return parse_mbl_lines(*mbl_format(code), lines, StatementDate{statement_month, statement_year}, sink);
}

}  // namespace

// These wrappers differ only in the format code they pass, which must match the format their name
// stands for in the import table.
ParseOutcome parse_mbls_bls(CsvLines& l, const RecordSink& s) { return parse_for_scenario(11, l, s); }
ParseOutcome parse_mbls_cbs(CsvLines& l, const RecordSink& s) { return parse_for_scenario(12, l, s); }
ParseOutcome parse_mbls_mbc(CsvLines& l, const RecordSink& s) { return parse_for_scenario(13, l, s); }
ParseOutcome parse_mbls_generic(CsvLines& l, const RecordSink& s) { return parse_for_scenario(14, l, s); }
ParseOutcome parse_mbls_centennial(CsvLines& l, const RecordSink& s) { return parse_for_scenario(15, l, s); }
ParseOutcome parse_mbls_mbfs(CsvLines& l, const RecordSink& s) { return parse_for_scenario(16, l, s); }
ParseOutcome parse_mbls_commercial_alliance(CsvLines& l, const RecordSink& s) { return parse_for_scenario(17, l, s); }

}  // namespace tessaly::alm::import
