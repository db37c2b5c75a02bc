/*
 * Holds the table that ties each import format code to its kind, header, help topic and parser,
 * the file set of each kind, and the row loop behind the parsers. A caller finds the format by its
 * code, takes the file set from kind_info by the format's kind and calls the format's parser,
 * which hands parse_rows a function for one row. The tables are built on first use and not changed
 * afterwards, so the pointers and references handed out stay valid while the program runs.
 */
#include "almgui/import/import_formats.h"

#include "almgui/import/invest_formats.h"
#include "almgui/import/mbl_formats.h"
#include "platform/runtime/errors.h"

namespace tessaly::alm::import {

std::string_view part_label(ImportPart part) {
    switch (part) {
        case ImportPart::P1A: return "1A";
        case ImportPart::P1B: return "1B";
        case ImportPart::P1C: return "1C";
        case ImportPart::P1D: return "1D";
        case ImportPart::P1G: return "1G";
        case ImportPart::P1H: return "1H";
    }
    // Reached only by a value that is none of the enumerators.
    return "";
}

std::string update_status_file(ImportPart part) {
    return "Part" + std::string(part_label(part)) + "_update_status.dat";
}

// staging_files and parts run in step: index 0 of the business loans is Part 1G with
// Part1GMBLS.dat, although the value of P1G is 5. The import run picks the staging file, the
// status line and the Part's label by this one index, so both lists need the same length and
// order.
const ImportKindInfo& kind_info(ImportKind kind) {
    static const ImportKindInfo investments{
        ImportKind::Investments,
        "InvestFile.csv",
        {"Part1AInvest.dat", "Part1BInvest.dat", "Part1CInvest.dat", "Part1DInvest.dat"},
        "InvestImportStatus.dat",
        {ImportPart::P1A, ImportPart::P1B, ImportPart::P1C, ImportPart::P1D},
        "In order to complete the Investment Import Process,",
        "No Investments were Imported.",
        " Investment file.",
    };
    static const ImportKindInfo business_loans{
        ImportKind::BusinessLoans,
        "MblsFile.csv",
        {"Part1GMBLS.dat", "Part1HMBLS.dat"},
        "MBLSImportStatus.dat",
        {ImportPart::P1G, ImportPart::P1H},
        "In order to complete the MBL Import Process,",
        "No MBLs were Imported.",
        " MBLs file.",
    };
    return kind == ImportKind::Investments ? investments : business_loans;
}

ParseOutcome parse_rows(CsvLines& lines, int skip, size_t part_count, const RowReader& row, const RecordSink& sink) {
    ParseOutcome outcome;
    outcome.records.resize(part_count);
    std::string line;
    int number = 0;
    while (number < skip && lines.next(line)) ++number;
    while (lines.next(line)) {
        ++number;
        std::string reason;
        try {
            const bool more = row(line, outcome);
            if (sink) {
                // The lists are emptied after each row, so the next pass hands over new records
                // only and memory does not grow with the file.
                for (size_t p = 0; p < part_count; ++p) {
                    for (const std::string& r : outcome.records[p]) sink(p, r);
                    outcome.records[p].clear();
                }
            }
            // Tested after the hand-over, so a record added by the very row that ends the reading
            // still reaches the sink.
            if (!more) break;
            continue;
        } catch (const RowError& e) {
            reason = e.what();
        } catch (const rt::RuntimeError& e) {
            reason = e.description();
        }
        // A fresh outcome drops the records gathered so far but keeps one empty list per Part:
        // run_import compares the number of lists with the kind's Parts before it asks whether the
        // parse failed.
        ParseOutcome failed;
        failed.records.resize(part_count);
        failed.failed_line = number;
        failed.failure = reason;
        return failed;
    }
    return outcome;
}

ParseOutcome parse_rows(const std::vector<std::string>& lines, int skip, size_t part_count, const RowReader& row) {
    CsvLinesOf in(lines);
    return parse_rows(in, skip, part_count, row);
}

const std::vector<ImportFormat>& import_formats() {
    constexpr ImportKind I = ImportKind::Investments;
    constexpr ImportKind M = ImportKind::BusinessLoans;
    // code, menu item, format name, kind, lines before the header,
    // expected header (first 100 characters), help topic, parser
    static const std::vector<ImportFormat> formats{
        {1, "import_finser_investments", "FinSer", I, 0,
         "CUSIP,Record ID,Description,Major Code,Minor Code,Par at Purchase,Book Value,Fair Value,Fair Value P",
         90, parse_invest_finser},
        {2, "import_raymond_james_investments", "Raymond James", I, 0,
         "Cusip,ABS RF,Acc Am2,Accretion for Month,Previous Month Accrued Interest,Accretion Remaining,Accrual",
         91, parse_invest_raymond_james},
        {3, "import_alloya_investments", "Alloya Corporate FCU", I, 0,
         "Institution,Cusip,Transaction Number,FASB Intent,Security Type,Issuer,Coupon,Maturity,Trade Date,Set",
         94, parse_invest_alloya},
        {4, "import_vining_sparks_investments", "Vining Sparks", I, 0,
         "CUSIP,Issuer,CurParValue,CurBookValue,MaturityDa,CouponRate,BookYie,3 Mth CPR,WAL,IssueDate,Factor,R",
         92, parse_invest_vining_sparks},
        {5, "import_amherst_investments", "Amherst Securities", I, 0,
         "SecurityID,Cusip,Payment,NextIntPayment,ParValue,CouponRate,HoldingTypeDesc,BookValue,MaturityDate,I",
         93, parse_invest_amherst},
        {6, "import_ftn_investments", "FTN Financial", I, 1,
         "CUSIP,Description,Minor Type,Current Face,Book Value,Maturity,Coupon,3 Mth,Worst,3 Mth,3 Mth,Factor,",
         95, parse_invest_ftn},
        {7, "import_fimac_investments", "FIMAC Solutions", I, 0,
         "CUSIP,Customer's Security Name,Par Value,Calculated Book Value,Maturity Date,Coupon Rate,Yield,Media",
         99, parse_invest_fimac},
        {8, "import_first_empire", "First Empire", I, 0,
         "Cusip,AbsoluteReferenceCode,CusipDescription,IssuerName,IssueDate,StatedMaturityDate,RateType,Coupon",
         102, parse_invest_first_empire},
        {9, "import_performance_trust", "Performance Trust", I, 4,
         "CustAcctNum,PosID,Cusip,CusipDescription,ARC,AcctMthdDesc,AccrIntAOD,AccrIntMTD,AccrIntYTD,ActualDel",
         105, parse_invest_performance_trust},
        {11, "import_cuso_mbls", "Business Lending Solutions CUSO (ME)", M, 0,
         "RecordCode,LoanID,PoolGroupNumber,B1CUAcctNumber,B2CUAcctNumber,Name,MailingAddress,City,MailState,Z",
         96, parse_mbls_bls},
        {12, "import_cuso_ohio", "Cooperative Business Services CUSO (OH)", M, 1,
         "Participant ID,Borrower Name,Loan Number,Product Number,Payment Type,Principal Balance,Risk Rating,D",
         97, parse_mbls_cbs},
        {13, "import_cuso_MBC", "MI Business Connection CUSO", M, 0,
         "Borrower Name,Note Number,Active Principal Balance,Credit Union,Regular Payment P&I Amount,Original ",
         98, parse_mbls_mbc},
        {14, "import_cuso_generic", "Generic", M, 0,
         "LoanID,Amortizing/Balloon,PrincipalBal,LoanCloseDate,MaturityDate,InterestRate,PIPmt,Fix/Var,Next ra",
         100, parse_mbls_generic},
        {15, "import_cuso_centennial", "Centennial Lending", M, 1,
         "Investor,Full Account Number,Loan Group,Property Classification,Principal Balance (UPB),Current Inte",
         101, parse_mbls_centennial},
        {16, "import_cuso_MBFS", "Member Business Financial Services CUSO (PA)", M, 0,
         "BANK,LOAN_NBR,LOANTYPE,PRIN_BAL,RET_BAL,NOTE_DATE,MATUR_DATE,INT_RATE,FIX_OR_VAR,LST_INTDTE,FREQ_COD",
         103, parse_mbls_mbfs},
        {17, "import_cuso_commercial", "Commercial Alliance CUSO (MI)", M, 0,
         "NOTE NUM,NAME,CLASS,PRINCIPAL BALANCE,ORIG NOTE DATE,MATURITY DATE,RATE, P&I PAYMENT ,LOAN RATE CD,N",
         104, parse_mbls_commercial_alliance},
    };
    return formats;
}

const ImportFormat* import_format(Integer code) {
    for (const ImportFormat& f : import_formats())
        if (f.code == code) return &f;
    return nullptr;
}

int import_help_topic(Integer code) {
    const ImportFormat* f = import_format(code);
    // Code 4 gives topic 92; code 10 has no row and gets the default.
    return f ? f->help_topic : default_import_help_topic;
}

}  // namespace tessaly::alm::import
