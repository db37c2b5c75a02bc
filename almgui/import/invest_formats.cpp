/*
 * Turns the rows of an investment CSV file into staging records for Parts 1A to 1D, driven by
 * tables of columns and rules. Each parse function passes its code to stage_code, which looks up
 * the format's layout and runs stage_invest_lines over the file. There each line is split into a
 * Row, part_of sorts it into a Part or leaves it out, and staged_of reads the columns that Part
 * stages. A field that fails its check throws a RowError, which parse_rows turns into a failed
 * outcome for the whole file.
 */
#include "almgui/import/invest_formats.h"

#include <optional>

#include "almgui/import/date_form.h"
#include "almgui/import/field_refusal.h"
#include "almgui/import/number_form.h"
#include "common/csv_text.h"
#include "platform/runtime/errors.h"

namespace tessaly::alm::import {

// Column numbers count from 1, and members not set for a format keep the defaults of InvestFormat.
// In each entry `columns` equals the highest column the entry names (FinSer: 94, its reset date).
// It is the count given to the line splitter, so a new column beyond it needs a higher count too.
const std::vector<InvestFormat>& invest_formats() {
    using R = InvestClassRule;
    static const std::vector<InvestFormat> formats = [] {
        std::vector<InvestFormat> f;
        InvestFormat finser;  // FinSer
        finser.code = 1, finser.columns = 94;
        finser.id_column = 1, finser.description_column = 3, finser.par_column = 46, finser.book_column = 7;
        finser.maturity_column = 16, finser.coupon_column = 13, finser.yield_column = 14;
        finser.cpr_column = 52, finser.average_life_column = 56;
        finser.window_start_column = 49, finser.window_end_column = 50;
        finser.origination_column = 15, finser.reset_column = 94, finser.spare_column = 78;
        // The two markers are compared as numbers: 0 in column 67 means a bond and 0 in column 80
        // a fixed rate, so 0 and 0 give Part 1A.
        finser.mortgage_column = 67, finser.rate_column = 80, finser.rule = R::NumberMarkers;
        f.push_back(finser);

        InvestFormat rj;  // Raymond James
        rj.code = 2, rj.columns = 175;
        rj.id_column = 1, rj.description_column = 54, rj.par_column = 64, rj.book_column = 63;
        rj.maturity_column = 99, rj.coupon_column = 46, rj.yield_column = 31;
        rj.cpr_column = 158, rj.average_life_column = 22;
        rj.window_start_column = 73, rj.window_end_column = 90;
        rj.origination_column = 87, rj.reset_column = 105, rj.spare_column = 92;
        // The mortgage marker runs the other way round from FinSer's: 1 or more in column 47 means
        // a bond, anything lower a mortgage-backed holding.
        rj.mortgage_column = 47, rj.rate_column = 175, rj.rule = R::RateTextMortgageAtLeastOne;
        rj.fixed_text = "F", rj.variable_text = "V";
        f.push_back(rj);

        InvestFormat alloya;  // Alloya Corporate FCU
        alloya.code = 3, alloya.columns = 72;
        alloya.id_column = 2, alloya.description_column = 6, alloya.par_column = 17, alloya.book_column = 16;
        alloya.maturity_column = 8, alloya.coupon_column = 7, alloya.yield_column = 27;
        alloya.cpr_column = 44, alloya.average_life_column = 30;
        alloya.window_start_column = 72, alloya.window_end_column = 47;
        alloya.origination_column = 56, alloya.reset_column = 39, alloya.spare_column = 62;
        alloya.mortgage_column = 48, alloya.rate_column = 34, alloya.rule = R::RateTextMortgageAtLeastOne;
        alloya.fixed_text = "Fixed", alloya.variable_text = "Variable";
        f.push_back(alloya);

        InvestFormat vining;  // Vining Sparks; column 12 is the rate marker and the reset date
        vining.code = 4, vining.columns = 14;
        vining.id_column = 1, vining.description_column = 2, vining.par_column = 3, vining.book_column = 4;
        vining.maturity_column = 5, vining.coupon_column = 6, vining.yield_column = 7;
        vining.cpr_column = 8, vining.average_life_column = 9;
        vining.origination_column = 10, vining.reset_column = 12, vining.spare_column = 14;
        // A date in column 12 moves the row to Part 1C or 1D, and of these only 1D goes on to read
        // it as the reset date. In a 1C row it is a marker and nothing more, so its form is not
        // checked.
        vining.mortgage_column = 11, vining.rate_column = 12, vining.rule = R::RateFilledMortgageAboveZero;
        f.push_back(vining);

        InvestFormat amherst;  // Amherst Securities; column 23 is the rate marker and the reset date
        amherst.code = 5, amherst.columns = 46;
        amherst.id_column = 2, amherst.description_column = 46, amherst.par_column = 5, amherst.book_column = 8;
        amherst.maturity_column = 9, amherst.coupon_column = 6, amherst.yield_column = 35;
        amherst.cpr_column = 31, amherst.average_life_column = 25;
        amherst.window_start_column = 43, amherst.window_end_column = 44;
        amherst.origination_column = 24, amherst.reset_column = 23, amherst.spare_column = 20;
        amherst.mortgage_column = 45, amherst.rate_column = 23, amherst.rule = R::RateFilledMortgageAtLeastOne;
        f.push_back(amherst);

        InvestFormat ftn;  // FTN Financial; column 13 is the rate marker and the reset date
        ftn.code = 6, ftn.leading_lines = 3, ftn.columns = 18;
        ftn.id_column = 1, ftn.description_column = 2, ftn.par_column = 4, ftn.book_column = 5;
        ftn.maturity_column = 6, ftn.coupon_column = 7, ftn.yield_column = 9;
        ftn.cpr_column = 10, ftn.average_life_column = 11;
        ftn.origination_column = 18, ftn.reset_column = 13;
        ftn.mortgage_column = 12, ftn.rate_column = 13, ftn.rule = R::FilledMarkers;
        // Needed where text follows the holdings: a row whose id starts with nine equals signs
        // ends the reading, so nothing below it can be refused as a bad row.
        ftn.stops_at_rule_line = true;
        f.push_back(ftn);

        InvestFormat fimac;  // FIMAC Solutions; its "Median CPR" (column 8) is not read
        fimac.code = 7, fimac.columns = 12;
        fimac.id_column = 1, fimac.description_column = 2, fimac.par_column = 3, fimac.book_column = 4;
        fimac.maturity_column = 5, fimac.coupon_column = 6, fimac.yield_column = 7;
        // With no CPR column set, Parts 1B and 1D of this format stage the -1 that staged_of puts
        // in first.
        fimac.average_life_column = 9;
        fimac.origination_column = 12, fimac.reset_column = 11;
        fimac.mortgage_column = 10, fimac.rate_column = 11, fimac.rule = R::FilledMarkers;
        f.push_back(fimac);

        InvestFormat empire;  // First Empire: mortgage-backed holdings only
        empire.code = 8, empire.columns = 56;
        empire.id_column = 1, empire.description_column = 3, empire.par_column = 18, empire.book_column = 41;
        empire.maturity_column = 6, empire.coupon_column = 8, empire.yield_column = 50;
        empire.cpr_column = 56, empire.average_life_column = 51;
        empire.origination_column = 5, empire.reset_column = 13;
        // A row with column 54 empty is left out, so this format fills Parts 1B and 1D only.
        empire.mortgage_column = 54, empire.rate_column = 7, empire.rule = R::MortgageFilledRateText;
        empire.fixed_text = "Fixed", empire.variable_text = "Variable";
        f.push_back(empire);

        InvestFormat trust;  // Performance Trust
        trust.code = 9, trust.leading_lines = 5, trust.columns = 91;
        trust.id_column = 3, trust.description_column = 4, trust.par_column = 59, trust.book_column = 24;
        trust.maturity_column = 91, trust.coupon_column = 30, trust.yield_column = 25;
        trust.cpr_column = 65, trust.average_life_column = 20;
        trust.origination_column = 39, trust.reset_column = 52;
        trust.mortgage_column = 37, trust.rate_column = 76, trust.rule = R::MortgageTextRateText;
        // These texts must match the field exactly, case included. Any mortgage text other than
        // "BUL", an empty one too, sorts the row as mortgage-backed.
        trust.bond_text = "BUL", trust.fixed_text = "Fixed Rate", trust.variable_text = "Floating Rate";
        f.push_back(trust);
        return f;
    }();
    return formats;
}

// Gives nullptr for a code without a layout, the business-loan codes from 11 up among them.
const InvestFormat* invest_format(Integer code) {
    for (const InvestFormat& f : invest_formats())
        if (f.code == code) return &f;
    return nullptr;
}

namespace {

// The columns of one row, with the conversions the staging file needs. A
// field that is no number or no date, or is out of range, becomes a RowError
// that names the column and quotes the field as the file holds it.
class Row {
public:
    // `fields` is the reader's, reused from line to line.
    Row(const std::string& line, int count, std::vector<std::string>& fields) : line_(line), fields_(fields) {
        // Overwrites the vector shared by all rows of the parse. A Row is therefore good only
        // until the next line is split, and must not be kept.
        common::split_csv_fields(line, count, fields);
    }

    // A column of 0 or past the last field gives the shared empty string, which must be static
    // because a reference to it is returned.
    const std::string& text(int column) const {
        static const std::string empty;
        return column >= 1 && column <= static_cast<int>(fields_.size()) ? fields_[static_cast<size_t>(column - 1)]
                                                                          : empty;
    }
    // The lenient reading, with no check of the field's form. It is enough for a marker; a staged
    // figure goes through single or thousands, which add the check.
    double number(int column) const { return common::leading_number(text(column)); }

    // The conversion runs before the check of the form, so a field that fails both is refused as
    // out of range, not as no number.
    Single single(int column, const char* what) const {
        const Single value = guarded(column, what, [&] { return rt::csng(number(column)); });
        refuse_unless_number(column, what);
        return value;
    }
    Single thousands(int column, const char* what) const {
        // Divides as a double and narrows afterwards, so the range check applies to the staged
        // figure: 250000 in the file becomes 250.
        const Single value = guarded(column, what, [&] { return rt::csng(number(column) / 1000); });
        refuse_unless_number(column, what);
        return value;
    }
    common::CsvDate date(int column, const char* what) const {
        // A part of the date that the parse cannot hold is refused here as out of range, as with
        // 40000/1/2031. A text that parses but is not month/day/year is refused by the test below.
        const common::CsvDate date = guarded(column, what, [&] { return common::parse_slash_date(text(column)); });
        if (!in_date_form(text(column), DateForm::MonthDayYear))
            throw not_a_date(what, line_, column, DateForm::MonthDayYear);
        return date;
    }
    MonthYear month_year(int column, const char* what) const {
        const common::CsvDate d = date(column, what);
        // The day is dropped after the whole date was checked, so a bad day still refuses the row.
        return {d.month, d.year2};
    }
    // Nothing but blanks, commas and quotes: a spreadsheet's empty row.
    bool blank() const {
        for (const std::string& f : fields_)
            if (!f.empty()) return false;
        return true;
    }

private:
    void refuse_unless_number(int column, const char* what) const {
        if (!in_number_form(text(column), NumberForm::Plain)) throw not_a_number(what, line_, column);
    }

    // Runs one conversion and turns the runtime's error into a RowError with the column and the
    // runtime's own words. The return type follows the callable, so the same wrapper serves
    // figures and dates.
    template <class F>
    auto guarded(int column, const char* what, F read) const -> decltype(read()) {
        try {
            return read();
        } catch (const rt::RuntimeError& e) {
            throw out_of_range(what, line_, column, e.description());
        }
    }

    // Kept as the raw line because the refusals quote the field from it, not from the split
    // fields. Both members are references, so the line and the vector must outlive the Row.
    const std::string& line_;
    const std::vector<std::string>& fields_;
};

// The markers only sort the row: they are read by the leading-number rule or
// as texts and never refused, as a text there stages no figure.
std::optional<InvestPart> part_of(const InvestFormat& f, const Row& row) {
    using P = InvestPart;
    const std::string& rate = row.text(f.rate_column);
    const std::string& mortgage = row.text(f.mortgage_column);
    switch (f.rule) {
        case InvestClassRule::NumberMarkers: {
            const double m = row.number(f.mortgage_column), r = row.number(f.rate_column);
            // A negative marker puts the row in no Part, so it is skipped without an error.
            if (m < 0 || r < 0) return std::nullopt;
            if (r == 0) return m == 0 ? P::Part1A : P::Part1B;
            return m == 0 ? P::Part1C : P::Part1D;
        }
        case InvestClassRule::RateTextMortgageAtLeastOne: {
            // With a mortgage marker of 1, "F" gives Part 1A and "V" Part 1C for Raymond James;
            // with 0 they give 1B and 1D. Any other rate text leaves the row out.
            const bool bond = row.number(f.mortgage_column) >= 1;
            if (rate == f.fixed_text) return bond ? P::Part1A : P::Part1B;
            if (rate == f.variable_text) return bond ? P::Part1C : P::Part1D;
            return std::nullopt;
        }
        case InvestClassRule::RateFilledMortgageAboveZero: {
            const double m = row.number(f.mortgage_column);
            if (m < 0) return std::nullopt;
            // An empty rate field means a fixed rate: empty with 0 gives Part 1A, empty with 3
            // gives 1B, and a filled one with 3 gives 1D.
            if (rate.empty()) return m == 0 ? P::Part1A : P::Part1B;
            return m == 0 ? P::Part1C : P::Part1D;
        }
        case InvestClassRule::RateFilledMortgageAtLeastOne: {
            // No outcome here leaves a row out: a total line that is not blank would be sorted
            // into a Part and its figures checked.
            const bool bond = row.number(f.mortgage_column) >= 1;
            if (rate.empty()) return bond ? P::Part1A : P::Part1B;
            return bond ? P::Part1C : P::Part1D;
        }
        case InvestClassRule::FilledMarkers:
            // Only the presence of text counts, so a "0" in either column is a filled marker: an
            // empty rate with "0" as mortgage marker gives Part 1B.
            if (rate.empty()) return mortgage.empty() ? P::Part1A : P::Part1B;
            return mortgage.empty() ? P::Part1C : P::Part1D;
        case InvestClassRule::MortgageFilledRateText:
            if (mortgage.empty()) return std::nullopt;
            if (rate == f.fixed_text) return P::Part1B;
            if (rate == f.variable_text) return P::Part1D;
            return std::nullopt;
        case InvestClassRule::MortgageTextRateText: {
            const bool bond = mortgage == f.bond_text;
            if (rate == f.fixed_text) return bond ? P::Part1A : P::Part1B;
            if (rate == f.variable_text) return bond ? P::Part1C : P::Part1D;
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Gives each Part its own bit, so a set of Parts fits in one unsigned and membership is a single &
// test.
constexpr unsigned bit(InvestPart part) { return 1u << static_cast<unsigned>(part); }
constexpr unsigned kEveryPart = bit(InvestPart::Part1A) | bit(InvestPart::Part1B) | bit(InvestPart::Part1C) |
                                bit(InvestPart::Part1D);
constexpr unsigned kMortgageBacked = bit(InvestPart::Part1B) | bit(InvestPart::Part1D);

// One staged value of the records: the Parts whose record holds it, the
// format's column that feeds it, and how it is read into the holding. The
// record is built from these rows alone, so a column is read, and checked,
// only for a Part that stages it: a bond's CPR column, or a 1B row's spare
// value, may hold anything. A value whose column is 0 keeps the constant
// the holding starts with.
struct StagedValue {
    const char* what;  // as a refusal names it
    unsigned parts;
    // A pointer to the InvestFormat member that holds the column number, so one table row serves
    // every format.
    int InvestFormat::*column;
    void (*read)(StagedInvestment& h, const Row& row, int column, const char* what);
};

// The order of the rows is the order of the checks: where both the par value and the coupon are
// bad, the refusal names the par value. The origination and the reset date both go into `dated`,
// which works because one belongs to Part 1B alone and the other to 1D alone.
const StagedValue kStagedValues[] = {
    {"the par value", kEveryPart, &InvestFormat::par_column,
     [](StagedInvestment& h, const Row& r, int c, const char* w) { h.par = r.thousands(c, w); }},
    {"the book value", kEveryPart, &InvestFormat::book_column,
     [](StagedInvestment& h, const Row& r, int c, const char* w) { h.book = r.thousands(c, w); }},
    {"the maturity date", kEveryPart, &InvestFormat::maturity_column,
     [](StagedInvestment& h, const Row& r, int c, const char* w) {
         const common::CsvDate d = r.date(c, w);
         h.maturity_month = d.month, h.maturity_day = d.day, h.maturity_year = d.year2;
     }},
    {"the coupon", kEveryPart, &InvestFormat::coupon_column,
     [](StagedInvestment& h, const Row& r, int c, const char* w) { h.coupon = r.single(c, w); }},
    {"the yield", kEveryPart, &InvestFormat::yield_column,
     [](StagedInvestment& h, const Row& r, int c, const char* w) { h.yield = r.single(c, w); }},
    {"the CPR", kMortgageBacked, &InvestFormat::cpr_column,
     [](StagedInvestment& h, const Row& r, int c, const char* w) { h.cpr = r.single(c, w); }},
    {"the average life", kMortgageBacked, &InvestFormat::average_life_column,
     [](StagedInvestment& h, const Row& r, int c, const char* w) { h.average_life = r.single(c, w); }},
    {"the payment window start", kMortgageBacked, &InvestFormat::window_start_column,
     [](StagedInvestment& h, const Row& r, int c, const char* w) { h.window_start = r.month_year(c, w); }},
    {"the payment window end", kMortgageBacked, &InvestFormat::window_end_column,
     [](StagedInvestment& h, const Row& r, int c, const char* w) { h.window_end = r.month_year(c, w); }},
    {"the origination date", bit(InvestPart::Part1B), &InvestFormat::origination_column,
     [](StagedInvestment& h, const Row& r, int c, const char* w) { h.dated = r.month_year(c, w); }},
    {"the reset date", bit(InvestPart::Part1D), &InvestFormat::reset_column,
     [](StagedInvestment& h, const Row& r, int c, const char* w) { h.dated = r.month_year(c, w); }},
    {"the spare value", bit(InvestPart::Part1D), &InvestFormat::spare_column,
     [](StagedInvestment& h, const Row& r, int c, const char* w) { h.spare = r.single(c, w); }},
};

StagedInvestment staged_of(const InvestFormat& f, const Row& row, InvestPart part) {
    StagedInvestment h;
    // The id and the description are taken as text and cannot refuse a row.
    h.id = common::pad_security_id(row.text(f.id_column));
    h.description = row.text(f.description_column);
    // Must come before the loop, which overwrites it where the Part stages a CPR and the format
    // has a column for it. Bonds of Parts 1A and 1C keep the -1.
    h.cpr = -1;  // the format carries none
    for (const StagedValue& v : kStagedValues) {
        const int column = f.*v.column;
        if ((v.parts & bit(part)) && column != 0) v.read(h, row, column, v.what);
    }
    return h;
}

}  // namespace

// The 4 is the number of investment Parts and must agree with the list in kind_info, which
// run_import checks after the parse. `fields` lives here so that its storage is reused for every
// line; the row function may hold it by reference because parse_rows calls it only before
// returning.
ParseOutcome stage_invest_lines(const InvestFormat& f, CsvLines& lines, const RecordSink& sink) {
    std::vector<std::string> fields;
    return parse_rows(
        lines, f.leading_lines, 4,
        [&f, &fields](const std::string& line, ParseOutcome& out) {
            const Row row(line, f.columns, fields);
            // An empty line is no holding: a file often ends with a few.
            if (row.blank()) return true;
            // The rule line ends the reading before anything of it is read.
            if (f.stops_at_rule_line && common::pad_security_id(row.text(f.id_column)).rfind("=========", 0) == 0)
                return false;
            // A row of no Part (a total, another rate type) is read no further.
            const std::optional<InvestPart> part = part_of(f, row);
            // Returns true, so the reading goes on. Bad figures in such a row do no harm, as none
            // of them has been checked yet.
            if (!part) return true;
            // The value of the Part is the index of its list, so InvestPart must keep the Part
            // order of kind_info. The record is complete before push_back runs; a refused field
            // adds nothing.
            out.records[static_cast<size_t>(*part)].push_back(staged_investment_line(staged_of(f, row, *part), *part));
            return true;
        },
        sink);
}

ParseOutcome stage_invest_lines(const InvestFormat& f, const std::vector<std::string>& lines) {
    CsvLinesOf in(lines);
    return stage_invest_lines(f, in);
}

namespace {
// Dereferences the lookup directly, so the code must have an entry in invest_formats; the nine
// codes passed below do.
ParseOutcome stage_code(Integer code, CsvLines& lines, const RecordSink& sink) {
    return stage_invest_lines(*invest_format(code), lines, sink);
}
}  // namespace

// One function per format, because a Parser is a plain function pointer with no place for a code.
// Each number must be the code of the import_formats row that names the function, or the file
// would be read with another format's columns.
ParseOutcome parse_invest_finser(CsvLines& l, const RecordSink& s) { return stage_code(1, l, s); }
ParseOutcome parse_invest_raymond_james(CsvLines& l, const RecordSink& s) { return stage_code(2, l, s); }
ParseOutcome parse_invest_alloya(CsvLines& l, const RecordSink& s) { return stage_code(3, l, s); }
ParseOutcome parse_invest_vining_sparks(CsvLines& l, const RecordSink& s) { return stage_code(4, l, s); }
ParseOutcome parse_invest_amherst(CsvLines& l, const RecordSink& s) { return stage_code(5, l, s); }
ParseOutcome parse_invest_ftn(CsvLines& l, const RecordSink& s) { return stage_code(6, l, s); }
ParseOutcome parse_invest_fimac(CsvLines& l, const RecordSink& s) { return stage_code(7, l, s); }
ParseOutcome parse_invest_first_empire(CsvLines& l, const RecordSink& s) { return stage_code(8, l, s); }
ParseOutcome parse_invest_performance_trust(CsvLines& l, const RecordSink& s) { return stage_code(9, l, s); }

}  // namespace tessaly::alm::import
