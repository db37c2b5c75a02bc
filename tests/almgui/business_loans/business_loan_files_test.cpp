// The business-loan files read as records: a value that does not fit the
// record's field is refused naming the file and line (never converted with
// undefined behaviour), and what the readers take is written back the same.
#include "almgui/business_loans/business_loan_files.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "platform/runtime/encoding.h"
#include "platform/runtime/errors.h"
#include "tests/support/test_support.h"

namespace tessaly::alm {
namespace {

using Kind = HoldingsField::Kind;

struct LoanLayout {
    const char* name;
    const HoldingsLayout& (*layout)();
    std::function<void(rt::TextReader&)> read;
};

const LoanLayout loan_layouts[] = {
    {"frmbls", frmbls_layout, [](rt::TextReader& in) { read_frmbls(in); }},
    {"vrmbls", vrmbls_layout, [](rt::TextReader& in) { read_vrmbls(in); }},
    {"ifrmbls", ifrmbls_layout, [](rt::TextReader& in) { read_ifrmbls(in); }},
    {"ivrmbls", ivrmbls_layout, [](rt::TextReader& in) { read_ivrmbls(in); }},
};

// A file of one record in the writers' form: texts padded, every number 1
// unless `fields` gives its text.
std::string one_record_file(const HoldingsLayout& layout, const std::map<std::string, std::string>& fields = {}) {
    std::string line;
    for (const HoldingsField& f : layout) {
        const auto it = fields.find(f.name);
        if (f.kind == Kind::Chars)
            line += rt::fixed_width(it == fields.end() ? f.name : it->second, static_cast<size_t>(f.width)) + " ";
        else if (it != fields.end())
            line += it->second + " ";
        else
            // A value text as the grid gives it, a number in its print form.
            line += f.kind == Kind::ValueText ? "1 " : " 1  ";
    }
    return "0\r\n 1 \r\n" + line + "\r\n";
}

std::string written_again(const HoldingsLayout& layout, const std::string& bytes) {
    rt::TextReader in = rt::TextReader::from_bytes(bytes, "loans.dat");
    const HoldingsFile file = read_holdings_file(in, layout, individual_loan_rows);
    test::TempDir dir;
    rt::TextWriter out((dir / "loans.dat").string());
    write_holdings_head(out, false, file.head.row_count);
    for (const HoldingsRecord& r : file.records) write_holdings_record(out, layout, r);
    out.close();
    return dir.read("loans.dat");
}

TEST(BusinessLoanFiles, WhatTheReadersTakeIsWrittenBackTheSame) {
    for (const LoanLayout& l : loan_layouts) {
        SCOPED_TRACE(l.name);
        // Value texts as a grid or an older writer left them.
        const std::string bytes = one_record_file(l.layout(), {{"rsf", ".5"}, {"balance", "1500.00"}});
        rt::TextReader in = rt::TextReader::from_bytes(bytes, "loans.dat");
        EXPECT_NO_THROW(l.read(in));
        EXPECT_BYTES_EQ(bytes, written_again(l.layout(), bytes));
    }
}

TEST(BusinessLoanFiles, AValueBeyondItsRecordFieldIsRefusedNamingFileAndLine) {
    struct Case {
        const char* name;
        int layout;
        const char* field;
        const char* value;
        int error;
    } cases[] = {
        // Read into a 16-bit field, these once wrapped with undefined behaviour.
        {"vrmbls_basis_code_1E30", 1, "basis_code", "1E+30", rt::err::overflow},
        {"vrmbls_interval_months_fraction", 1, "interval_months", "2.5", rt::err::overflow},
        {"frmbls_original_years_40000", 0, "original_years", "40000", rt::err::overflow},
        {"ifrmbls_originated_year_beyond_32_bits", 2, "originated_year", "99999999999", rt::err::overflow},
        {"ivrmbls_floor_beyond_a_single", 3, "floor", "1E+39", rt::err::overflow},
        {"ivrmbls_letters_in_the_rate", 3, "loan_rate", "6.5%", rt::err::type_mismatch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LoanLayout& l = loan_layouts[c.layout];
        rt::TextReader in = rt::TextReader::from_bytes(one_record_file(l.layout(), {{c.field, c.value}}),
                                                       std::string(l.name) + ".dat");
        try {
            l.read(in);
            ADD_FAILURE() << "read";
        } catch (const rt::RuntimeError& e) {
            EXPECT_EQ(e.number(), c.error) << e.what();
            EXPECT_NE(std::string(e.what()).find(std::string(l.name) + ".dat, line 3"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace tessaly::alm
