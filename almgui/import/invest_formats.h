#pragma once
// The nine investment CSV formats as data: the lines before the holdings, the
// columns read, which column feeds each staged value, the values a format does
// not carry, its stop rule and how its two markers send a row to Part 1A, 1B,
// 1C or 1D. One parser (stage_invest_lines) reads every format through its
// row here; a broker that moves a column changes its row, not the parser.
//
// Column numbers count from 1; 0 means the format has no such column and the
// staged value is the format's constant.
#include <string>
#include <vector>

#include "almgui/import/import_formats.h"
#include "almgui/import/invest_staging.h"

namespace tessaly::alm::import {

// How the mortgage marker (bond or CD against mortgage-backed) and the
// rate-type marker (fixed against variable) decide a row's Part. Texts are
// compared exactly, case and all, after trimming.
enum class InvestClassRule {
    // Both markers numbers: mortgage = 0 / > 0, rate = 0 / > 0; below 0 nowhere.
    NumberMarkers,
    // Rate text fixed_text / variable_text (else nowhere); mortgage >= 1 a
    // bond, below 1 mortgage-backed.
    RateTextMortgageAtLeastOne,
    // Rate empty = fixed, filled = variable; mortgage = 0 a bond, > 0
    // mortgage-backed, below 0 nowhere.
    RateFilledMortgageAboveZero,
    // Rate empty = fixed, filled = variable; mortgage >= 1 a bond, below 1
    // mortgage-backed.
    RateFilledMortgageAtLeastOne,
    // Both texts: mortgage empty = a bond; rate empty = fixed.
    FilledMarkers,
    // Mortgage-backed only: mortgage filled and rate fixed_text (1B) or
    // variable_text (1D); every other row nowhere.
    MortgageFilledRateText,
    // Mortgage bond_text = a bond, any other text mortgage-backed; rate
    // fixed_text / variable_text, else nowhere.
    MortgageTextRateText,
};

struct InvestFormat {
    Integer code = 0;
    int leading_lines = 1;  // lines before the holdings (the header among them)
    int columns = 0;        // fields taken off each row; later ones are ignored
    int id_column = 0;
    int description_column = 0;
    int par_column = 0;   // dollars
    int book_column = 0;  // dollars
    int maturity_column = 0;
    int coupon_column = 0;
    int yield_column = 0;
    int cpr_column = 0;  // 0: the CPR is -1
    int average_life_column = 0;
    int window_start_column = 0;  // 0: the payment window is 0, 0
    int window_end_column = 0;
    int origination_column = 0;
    int reset_column = 0;
    int spare_column = 0;  // 0: the spare value is 0
    int mortgage_column = 0;
    int rate_column = 0;
    InvestClassRule rule = InvestClassRule::NumberMarkers;
    const char* fixed_text = "";
    const char* variable_text = "";
    const char* bond_text = "";
    // A row whose staged identifier begins with nine "=" ends the reading.
    bool stops_at_rule_line = false;
};

// The nine formats by code: 1 FinSer, 2 Raymond James, 3 Alloya Corporate
// FCU, 4 Vining Sparks, 5 Amherst Securities, 6 FTN Financial, 7 FIMAC
// Solutions, 8 First Empire, 9 Performance Trust.
const std::vector<InvestFormat>& invest_formats();
// The row of a code; nullptr when it is no investment format.
const InvestFormat* invest_format(Integer code);

// The one parser: the CSV file's lines (leading lines included) into the
// records of the four staging files, in CSV order. Each row is sorted first
// (the stop rule, then the class rules); only the values its Part's record
// holds are then read, and a row of no Part is read no further. A value
// that cannot be read (no number, a date in another form, out of range)
// ends the parse at its line.
ParseOutcome stage_invest_lines(const InvestFormat& format, CsvLines& lines, const RecordSink& sink = {});
ParseOutcome stage_invest_lines(const InvestFormat& format, const std::vector<std::string>& lines);

// The parsers of the import table, one per format.
ParseOutcome parse_invest_finser(CsvLines& lines, const RecordSink& sink);
ParseOutcome parse_invest_raymond_james(CsvLines& lines, const RecordSink& sink);
ParseOutcome parse_invest_alloya(CsvLines& lines, const RecordSink& sink);
ParseOutcome parse_invest_vining_sparks(CsvLines& lines, const RecordSink& sink);
ParseOutcome parse_invest_amherst(CsvLines& lines, const RecordSink& sink);
ParseOutcome parse_invest_ftn(CsvLines& lines, const RecordSink& sink);
ParseOutcome parse_invest_fimac(CsvLines& lines, const RecordSink& sink);
ParseOutcome parse_invest_first_empire(CsvLines& lines, const RecordSink& sink);
ParseOutcome parse_invest_performance_trust(CsvLines& lines, const RecordSink& sink);

}  // namespace tessaly::alm::import
