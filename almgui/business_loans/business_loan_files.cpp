#include "almgui/business_loans/business_loan_files.h"

#include "platform/runtime/errors.h"

namespace tessaly::alm {
namespace {

LoanTerm term(rt::TextReader& in) {
    LoanTerm t;
    t.years = in.input_integer();
    t.months = in.input_integer();
    return t;
}

LoanMonth month(rt::TextReader& in) {
    LoanMonth m;
    m.month = in.input_integer();
    m.year = in.input_integer();
    return m;
}

// The 24-character text that opens a record and the blank after it.
std::string name(rt::TextReader& in) {
    std::string text = in.input_chars(24);
    in.input_chars(1);
    return text;
}

template <class Record, class ReadRecord>
BusinessLoanFile<Record> read_file(rt::TextReader& in, ReadRecord read_record) {
    BusinessLoanFile<Record> f;
    f.validity = in.input_integer();
    f.row_count = in.input_integer();
    if (f.row_count < 0)
        throw rt::RuntimeError(rt::err::type_mismatch, in.name() + ": row count " + std::to_string(f.row_count));
    if (f.validity == 1) return f;
    for (int r = 1; r <= f.row_count; ++r) f.records.push_back(read_record(in));
    return f;
}

}  // namespace

BusinessLoanFile<FrmblsRecord> read_frmbls(rt::TextReader& in) {
    return read_file<FrmblsRecord>(in, [](rt::TextReader& in) {
        FrmblsRecord r;
        r.loan_type = name(in);
        r.line = in.input_integer();
        r.balance = in.input_single();
        r.method = in.input_integer();
        r.per_100 = in.input_single();
        r.original_term = term(in);
        r.interest_only_term = term(in);
        r.balloon_term = term(in);
        r.average_yield = in.input_single();
        r.rsf = in.input_single();
        r.first_offered = month(in);
        r.prepayment = in.input_single();
        r.risk_weight = in.input_single();
        return r;
    });
}

BusinessLoanFile<VrmblsRecord> read_vrmbls(rt::TextReader& in) {
    return read_file<VrmblsRecord>(in, [](rt::TextReader& in) {
        VrmblsRecord r;
        r.loan_type = name(in);
        r.line = in.input_integer();
        r.balance = in.input_single();
        r.method = in.input_integer();
        r.per_100 = in.input_single();
        r.original_term = term(in);
        r.fixed_rate_term = term(in);
        r.interest_only_term = term(in);
        r.balloon_term = term(in);
        r.average_yield = in.input_single();
        r.rsf = in.input_single();
        r.first_offered = month(in);
        r.repricing_basis = in.input_integer();
        r.repricing_month = in.input_integer();
        r.repricing_interval = term(in);
        r.annual_cap = in.input_single();
        r.lifetime_rate = in.input_single();
        r.floor = in.input_single();
        r.prepayment = in.input_single();
        r.risk_weight = in.input_single();
        return r;
    });
}

BusinessLoanFile<IfrmblsRecord> read_ifrmbls(rt::TextReader& in) {
    return read_file<IfrmblsRecord>(in, [](rt::TextReader& in) {
        IfrmblsRecord r;
        r.loan_id = name(in);
        r.line = in.input_integer();
        r.balance = in.input_single();
        r.method = in.input_integer();
        r.per_100 = in.input_single();
        r.originated = month(in);
        r.original_term = term(in);
        r.interest_only_term = term(in);
        r.balloon_term = term(in);
        r.loan_rate = in.input_single();
        r.rsf = in.input_single();
        r.prepayment = in.input_single();
        r.risk_weight = in.input_single();
        return r;
    });
}

BusinessLoanFile<IvrmblsRecord> read_ivrmbls(rt::TextReader& in) {
    return read_file<IvrmblsRecord>(in, [](rt::TextReader& in) {
        IvrmblsRecord r;
        r.loan_id = name(in);
        r.line = in.input_integer();
        r.balance = in.input_single();
        r.method = in.input_integer();
        r.per_100 = in.input_single();
        r.originated = month(in);
        r.original_term = term(in);
        r.fixed_rate_term = term(in);
        r.interest_only_term = term(in);
        r.balloon_term = term(in);
        r.loan_rate = in.input_single();
        r.rsf = in.input_single();
        r.first_repricing = month(in);
        r.repricing_interval = term(in);
        r.annual_cap = in.input_single();
        r.lifetime_rate = in.input_single();
        r.floor = in.input_single();
        r.prepayment = in.input_single();
        r.risk_weight = in.input_single();
        return r;
    });
}

}  // namespace tessaly::alm
