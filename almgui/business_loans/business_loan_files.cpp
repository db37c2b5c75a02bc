#include "almgui/business_loans/business_loan_files.h"

#include <deque>
#include <utility>
#include <vector>

#include "platform/runtime/errors.h"
#include "platform/runtime/numbers.h"

namespace tessaly::alm {
namespace {

using Kind = HoldingsField::Kind;

// The most rows a portfolio screen holds (an individual-loan screen's is
// individual_loan_rows).
constexpr int portfolio_rows = 1000;

// The items of one record by field name.
class Fields {
public:
    Fields(const HoldingsLayout& layout, const HoldingsRecord& record)
        : layout_(layout), record_(record), asked_(names_asked_of(layout)) {}
    const std::string& text(const char* name) const { return item(name).text; }
    // A value text's number is held beside it, in a record read from a file
    // (read with it) as in one made from the grid (the cell's number): it is
    // never read from the text again.
    double number(const char* name) const { return item(name).number; }
    // A 16-bit field of the record: a value beyond it (a 32-bit field of the
    // layout, a grid's text) is refused, never wrapped.
    Integer integer(const char* name) const {
        const double v = number(name);
        if (!(v >= -32768 && v <= 32767))
            throw rt::RuntimeError(rt::err::overflow,
                                   std::string("the field ") + name + " holds " + rt::quote_for_message(rt::str(v)) +
                                       ", beyond a whole number of its kind");
        return static_cast<Integer>(v);
    }
    Single single(const char* name) const { return rt::csng(number(name)); }
    LoanTerm term(const char* years, const char* months) const { return {integer(years), integer(months)}; }
    LoanMonth month(const char* month, const char* year) const { return {integer(month), integer(year)}; }

private:
    // The records of a layout are taken apart by the same names in the same
    // order, row after row: the n-th name asked for is found in the layout
    // once, and after that only its spelling's address is compared. Another
    // name in that place is found again (and remembered instead).
    struct Asked {
        const char* name;
        size_t at;
    };
    static std::vector<Asked>& names_asked_of(const HoldingsLayout& layout) {
        thread_local std::deque<std::pair<const HoldingsLayout*, std::vector<Asked>>> of_layouts;
        for (auto& [l, asked] : of_layouts)
            if (l == &layout) return asked;
        return of_layouts.emplace_back(&layout, std::vector<Asked>{}).second;
    }
    const HoldingsItem& item(const char* name) const {
        const size_t n = next_++;
        if (n < asked_.size() && asked_[n].name == name) return record_.items.at(asked_[n].at);
        const size_t at = holdings_field(layout_, name);
        if (n < asked_.size())
            asked_[n] = {name, at};
        else if (n == asked_.size())
            asked_.push_back({name, at});
        return record_.items.at(at);
    }
    const HoldingsLayout& layout_;
    const HoldingsRecord& record_;
    std::vector<Asked>& asked_;
    mutable size_t next_ = 0;
};

using namespace layout_fields;

HoldingsLayout joined(std::initializer_list<HoldingsLayout> parts) {
    HoldingsLayout out;
    for (const HoldingsLayout& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Terms as the records hold them, years then months each: the three of the
// fixed-rate records (1E, 1G), the four of the variable-rate ones (1F, 1H).
HoldingsLayout terms(std::initializer_list<const char*> names) {
    HoldingsLayout out;
    for (const char* term : names) {
        out.push_back(whole((std::string(term) + "_years").c_str()));
        out.push_back(whole((std::string(term) + "_months").c_str()));
    }
    return out;
}

HoldingsLayout fixed_terms() { return terms({"original", "io", "balloon"}); }
HoldingsLayout variable_terms() { return terms({"original", "fixed", "io", "balloon"}); }

// What ends both variable-rate records.
HoldingsLayout cap_fields() {
    return {value_text("annual_cap"), value_text("lifetime_rate"), value_text("floor"), value_text("prepayment"),
            single("risk_weight")};
}

// What every business-loan record holds after its name: the statement line,
// the balance, the repayment method and the $-per-100 figure.
template <class Record>
void loan_head_of(const Fields& f, Record& r) {
    r.line = f.integer("line");
    r.balance = f.single("balance");
    r.method = f.integer("method");
    r.per_100 = f.single("per_100");
}

template <class Record>
void fixed_terms_of(const Fields& f, Record& r) {
    r.original_term = f.term("original_years", "original_months");
    r.interest_only_term = f.term("io_years", "io_months");
    r.balloon_term = f.term("balloon_years", "balloon_months");
}

template <class Record>
void variable_terms_of(const Fields& f, Record& r) {
    fixed_terms_of(f, r);
    r.fixed_rate_term = f.term("fixed_years", "fixed_months");
}

template <class Record>
void caps_of(const Fields& f, Record& r) {
    r.annual_cap = f.single("annual_cap");
    r.lifetime_rate = f.single("lifetime_rate");
    r.floor = f.single("floor");
    r.prepayment = f.single("prepayment");
    r.risk_weight = f.single("risk_weight");
}

template <class Record>
BusinessLoanFile<Record> read_by_layout(rt::TextReader& in, const HoldingsLayout& layout,
                                        Record (*convert)(const HoldingsRecord&), int max_rows = portfolio_rows) {
    BusinessLoanFile<Record> f;
    const HoldingsHead head = read_holdings_head(in, max_rows);
    f.validity = head.validity;
    f.row_count = head.row_count;
    if (head.validity != 0) return f;
    f.records.reserve(static_cast<size_t>(head.row_count));
    for (int r = 1; r <= head.row_count; ++r) {
        const int line = in.line_number();
        const HoldingsRecord record = read_holdings_record(in, layout);
        try {
            f.records.push_back(convert(record));
        } catch (const rt::RuntimeError& e) {
            throw rt::RuntimeError(e.number(), in.name() + ", line " + std::to_string(line) + ": " + e.detail());
        }
    }
    return f;
}

}  // namespace

const HoldingsLayout& frmbls_layout() {
    static const HoldingsLayout layout = joined({
        {chars("loan_type", 24), integer("line"), value_text("balance"), integer("method"), dbl("per_100")},
        fixed_terms(),
        {value_text("yield"), value_text("rsf"), whole("offered_month"), whole("offered_year"),
         value_text("prepayment"), single("risk_weight")},
    });
    return layout;
}

FrmblsRecord frmbls_record(const HoldingsRecord& record) {
    const Fields f(frmbls_layout(), record);
    FrmblsRecord r;
    r.loan_type = f.text("loan_type");
    loan_head_of(f, r);
    fixed_terms_of(f, r);
    r.average_yield = f.single("yield");
    r.rsf = f.single("rsf");
    r.first_offered = f.month("offered_month", "offered_year");
    r.prepayment = f.single("prepayment");
    r.risk_weight = f.single("risk_weight");
    return r;
}

BusinessLoanFile<FrmblsRecord> read_frmbls(rt::TextReader& in) {
    return read_by_layout(in, frmbls_layout(), frmbls_record);
}

const HoldingsLayout& vrmbls_layout() {
    static const HoldingsLayout layout = joined({
        {chars("loan_type", 24), integer("line"), value_text("balance"), integer("method"), dbl("per_100")},
        variable_terms(),
        {value_text("yield"),
        value_text("rsf"),
        whole("offered_month"),
        whole("offered_year"),
        // Written as the texts the basis gives ("1", "00" or "2", " 10 ").
        whole_text("basis_code"),
        whole_text("basis_month"),
        whole("interval_years"),
        // The print form without its trailing blank.
        whole_text("interval_months")},
        cap_fields(),
    });
    return layout;
}

VrmblsRecord vrmbls_record(const HoldingsRecord& record) {
    const Fields f(vrmbls_layout(), record);
    VrmblsRecord r;
    r.loan_type = f.text("loan_type");
    loan_head_of(f, r);
    variable_terms_of(f, r);
    r.average_yield = f.single("yield");
    r.rsf = f.single("rsf");
    r.first_offered = f.month("offered_month", "offered_year");
    r.repricing_basis = f.integer("basis_code");
    r.repricing_month = f.integer("basis_month");
    r.repricing_interval = f.term("interval_years", "interval_months");
    caps_of(f, r);
    return r;
}

BusinessLoanFile<VrmblsRecord> read_vrmbls(rt::TextReader& in) {
    return read_by_layout(in, vrmbls_layout(), vrmbls_record);
}

const HoldingsLayout& ifrmbls_layout() {
    static const HoldingsLayout layout = joined({
        {chars("loan_id", 24), integer("line"), value_text("balance"), integer("method"), dbl("per_100"),
         whole("originated_month"), whole("originated_year")},
        fixed_terms(),
        {value_text("loan_rate"), value_text("rsf"), value_text("prepayment"), single("risk_weight")},
    });
    return layout;
}

IfrmblsRecord ifrmbls_record(const HoldingsRecord& record) {
    const Fields f(ifrmbls_layout(), record);
    IfrmblsRecord r;
    r.loan_id = f.text("loan_id");
    loan_head_of(f, r);
    r.originated = f.month("originated_month", "originated_year");
    fixed_terms_of(f, r);
    r.loan_rate = f.single("loan_rate");
    r.rsf = f.single("rsf");
    r.prepayment = f.single("prepayment");
    r.risk_weight = f.single("risk_weight");
    return r;
}

BusinessLoanFile<IfrmblsRecord> read_ifrmbls(rt::TextReader& in) {
    return read_by_layout(in, ifrmbls_layout(), ifrmbls_record, individual_loan_rows);
}

const HoldingsLayout& ivrmbls_layout() {
    static const HoldingsLayout layout = joined({
        {chars("loan_id", 24), integer("line"), value_text("balance"), integer("method"), dbl("per_100"),
         whole("originated_month"), whole("originated_year")},
        variable_terms(),
        {value_text("loan_rate"), value_text("rsf"), whole("repricing_month"), whole("repricing_year"),
         whole("interval_years"), whole("interval_months")},
        cap_fields(),
    });
    return layout;
}

IvrmblsRecord ivrmbls_record(const HoldingsRecord& record) {
    const Fields f(ivrmbls_layout(), record);
    IvrmblsRecord r;
    r.loan_id = f.text("loan_id");
    loan_head_of(f, r);
    r.originated = f.month("originated_month", "originated_year");
    variable_terms_of(f, r);
    r.loan_rate = f.single("loan_rate");
    r.rsf = f.single("rsf");
    r.first_repricing = f.month("repricing_month", "repricing_year");
    r.repricing_interval = f.term("interval_years", "interval_months");
    caps_of(f, r);
    return r;
}

BusinessLoanFile<IvrmblsRecord> read_ivrmbls(rt::TextReader& in) {
    return read_by_layout(in, ivrmbls_layout(), ivrmbls_record, individual_loan_rows);
}

}  // namespace tessaly::alm
