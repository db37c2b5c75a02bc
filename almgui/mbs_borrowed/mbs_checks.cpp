/*
 * Checks the saved files of Parts 1B, 1D and 2 before a run and shows an error box for each rule a
 * record breaks. Each check reads its file whole, gives up at once if it cannot be read or was
 * saved with errors, and then takes the records one by one. The flags passed and stop go by
 * reference through the helpers, and a check returns as soon as stop is set. Along the way the 1D
 * and Part 2 checks also mark the rate indexes that their records depend on.
 */
#include "almgui/mbs_borrowed/mbs_checks.h"

#include <string>
#include <vector>

#include "almgui/holdings/holdings_file.h"
#include "almgui/mbs_borrowed/mbs_types.h"
#include "almgui/core/check_vocabulary.h"
#include "almgui/statement/line_data.h"
#include "common/data_files.h"
#include "platform/runtime/errors.h"

namespace tessaly::alm {
namespace {

// The most rows any holdings grid keeps.
constexpr int max_holdings_rows = 1000;

// One record of a holdings file, its fields by name.
class Fields {
public:
    // Keeps references only, so the layout and the record must outlive it. In the checks below it
    // lasts for one turn of the loop over the records.
    Fields(const HoldingsLayout& layout, const HoldingsRecord& record) : layout_(layout), record_(record) {}
    // Fields are looked up by name at each call, so a name used here must be one the layout has.
    // The text and the number are two readings of the same item.
    const std::string& text(const char* name) const { return item(name).text; }
    double number(const char* name) const { return item(name).number; }
    // The cast drops any fraction, and a whole mark such as -99 comes through unchanged.
    Long whole(const char* name) const { return static_cast<Long>(item(name).number); }
    // Years and months of a term, in months.
    Long term(const char* years, const char* months) const { return whole(years) * 12 + whole(months); }
    // Counts by month and year alone; the day of the maturity date plays no part.
    Long months_to_maturity() const { return months_after_statement(whole("maturity_month"), whole("maturity_year")); }
    // Turns a month and year into one number, so that two dates can be compared with a single
    // greater-than. Two dates in the same month are equal.
    Long key(const char* month, const char* year) const { return month_key(whole(month), whole(year)); }

private:
    const HoldingsItem& item(const char* name) const { return record_.items[holdings_field(layout_, name)]; }
    const HoldingsLayout& layout_;
    const HoldingsRecord& record_;
};

// Reads the whole staged file; false (after the error box that names it)
// when it cannot be read.
bool read_staged(const char* part, const char* name, const HoldingsLayout& layout, HoldingsFile& file, bool& passed,
                 bool& stop) {
    try {
        auto in = common::open_data_file_in(name);
        // The file is assigned only when the whole read has succeeded; after an error it is still
        // as the caller made it.
        file = read_holdings_file(in, layout, max_holdings_rows);
        return true;
    } catch (const rt::RuntimeError& e) {
        raise_file_problem(part, name, e, passed, stop);
        return false;
    }
}

// A file saved with errors is reported once by its Part and not read further.
bool saved_with_errors(const HoldingsFile& file, const char* message, bool& passed, bool& stop) {
    // A validity of 1 is the mark for a file saved with errors, not for a good one. With any other
    // value the check goes on to the records.
    if (file.head.validity != 1) return false;
    raise_error_lines({message}, passed, stop);
    return true;
}

// One rule of a record: raises its error when it fails; true when the
// checking must end now.
bool fails(bool failed, const std::vector<std::string>& lines, bool& passed, bool& stop) {
    // Returns stop, not whether the rule failed. In the chains of rules below, a failure that
    // leaves stop false therefore goes on to the next rule, so one record can raise several boxes,
    // and the chain ends early only once stop is true.
    if (!failed) return false;
    raise_error_lines(lines, passed, stop);
    return stop;
}

// A row still marked by an upgrade whose model changed: the user must define
// it in the screen before any run, so no further check is worth a box.
void model_changed(const std::vector<std::string>& lines, bool& passed, bool& stop) {
    raise_error_lines(lines, passed, stop);
    // Set after the box, so the checking ends whatever the box left in stop.
    stop = true;
}

bool without_market_rate(Long line) {
    // A statement line is turned into its record number, and a rate mode of 0 there means no
    // market rate. The result is used directly as an index, so the line must be one that has a
    // record; callers test the type first and ask only for types that need a rate.
    return part5c_rate_mode[static_cast<size_t>(fmvinc_record_of_line(static_cast<int>(line)))] == 0;
}

const char* const market_rate_line = "Does not have a current market rate in Part 5C and it must have one.";

// The index flag of a Part 1D index code.
int vr_mbs_index_flag(Long code) {
    using namespace index_flag;
    // Entry 0 is a filler, so that codes 1 to 10 can be used as they are: code 1 is the one-year
    // Treasury and code 6 the three-month LIBOR.
    static constexpr int flags[] = {0,      treasury_1_year, libor_1_year,    prime,           libor_1_month, libor_6_month,
                                    libor_3_month, treasury_5_year, treasury_3_year, other_1,         other_2};
    // A code outside 1 to 10 gives 0. That includes the -99 left by an upgrade, which does get
    // here, because check_pt_1d marks the index before it tests for -99.
    return code >= 1 && code <= 10 ? flags[code] : 0;
}

}  // namespace

void check_pt_1b(bool& passed, bool& stop) {
    HoldingsFile file;
    if (!read_staged("Part 1B", "frmbs.dat", frmbs_layout(), file, passed, stop)) return;
    if (saved_with_errors(file, "Part 1B has input errors or is incomplete.", passed, stop)) return;
    for (const HoldingsRecord& record : file.records) {
        const Fields r(frmbs_layout(), record);
        const std::string id = r.text("id");
        // Tested ahead of the other rules, for any type. The comparison is exact because -99 is a
        // whole number that a double holds without rounding.
        if (r.number("average_life") == -99) {
            model_changed({"The CMO Models for Part 1B have changed.",
                           "The Average Life for CMOs must be defined before an analysis can be run."},
                          passed, stop);
            return;
        }
        const std::string bond = "In Part 1B, the Bond with ID: " + id;
        const Long months = r.months_to_maturity();
        check_maturity(bond, months, passed, stop);
        // check_maturity can set stop itself, and the chain below would notice that only after a
        // rule of its own had failed.
        if (stop) return;

        // The file holds the position in the type list, which has to be mapped to the class first.
        // The names that follow are classes, not list positions. A class 5 record meets none of
        // the rules in the chain and gets only the maturity check.
        const Integer cls = class_of_fr_mbs_index(static_cast<Integer>(r.whole("type")));
        constexpr Integer pass_through = 1, balloon = 2, dus = 3, cmo = 4;
        // In months: a term of 30-00 is 30 * 12 + 0 = 360.
        const Long term = r.term("term_years", "term_months");
        const Long maturity_key = r.key("maturity_month", "maturity_year");
        // Months from origination to maturity. The years are expanded before subtracting, so a
        // span across the turn of the century comes out right: from 11-1998 to 02-2005 is 7 * 12 +
        // 2 - 11 = 75. It is worked out for every record but used only for classes 2 and 3.
        const Long balloon_months =
            (common::expand_year(r.whole("maturity_year")) - common::expand_year(r.whole("origination_year"))) * 12 +
            r.whole("maturity_month") - r.whole("origination_month");
        // Each rule tests the class first, because the fields of a class that does not use them
        // mean nothing. The limits themselves pass: with a term of 360 months, 360 months to
        // maturity are accepted and 361 are not.
        if (fails((cls == pass_through || cls == balloon || cls == dus) && months > term,
                  {bond, "The number of months to maturity is greater than the original  term."}, passed, stop) ||
            fails((cls == balloon || cls == dus) && balloon_months > term,
                  {"In Part 1B, the Balloon Bond with ID: " + id,
                   "The Balloon Term is greater than the original amortization term."},
                  passed, stop) ||
            fails(cls == balloon && r.key("origination_month", "origination_year") > statement_date_key,
                  {bond, "The Bond Origination date is after the Financial Statement Date."}, passed, stop) ||
            fails(cls == dus && r.key("io_end_month", "io_end_year") > maturity_key,
                  {bond, "The Interest Only End Date is after the Maturity Date."}, passed, stop) ||
            fails(cls == dus && r.key("protect_end_month", "protect_end_year") > maturity_key,
                  {bond, "The Prepay Protect End Date is after the Maturity Date."}, passed, stop) ||
            fails(cls == cmo && without_market_rate(r.whole("line")),
                  {"In Part 1B, the CMO with ID: " + id, market_rate_line,
                   "Fixed-Rate CMOs require a current market rate."},
                  passed, stop))
            return;
    }
}

void check_pt_1d(bool& passed, bool& stop) {
    HoldingsFile file;
    if (!read_staged("Part 1D", "vrmbs.dat", vrmbs_layout(), file, passed, stop)) return;
    if (saved_with_errors(file, "Part 1D has input errors or is incomplete.", passed, stop)) return;
    for (const HoldingsRecord& record : file.records) {
        const Fields r(vrmbs_layout(), record);
        const std::string id = r.text("id");
        const Integer cls = class_of_vr_mbs_index(static_cast<Integer>(r.whole("type")));
        constexpr Integer arm = 1, cmo_pt = 2, inverse = 3, sba = 4, cmo = 5, inverse_pt = 6;
        // These two classes share the rules on margin, index and amortization term.
        const bool adjustable = cls == arm || cls == sba;
        // Only the types that reprice on an index mark it, whatever the
        // index cell of another type holds.
        if (adjustable || cls == inverse || cls == inverse_pt) mark_index_referenced(vr_mbs_index_flag(r.whole("index")));

        if (r.number("average_life") == -99) {
            model_changed({"The CMO Models for Part 1D have changed.",
                           "The Average Life for CMOs must be defined before an analysis can be run."},
                          passed, stop);
            return;
        }
        // Either mark alone is enough to end the check, since both values are needed to define the
        // security.
        if ((r.number("margin") == -99 || r.whole("index") == -99) && (adjustable || cls == inverse)) {
            model_changed({"The Investment Models for Part 1D have changed.",
                           "The Index and Margin for ARMs, SBAs and Inverse CMOs must be defined before an analysis "
                           "can be run."},
                          passed, stop);
            return;
        }
        const std::string bond = "In Part 1D, the Bond with ID: " + id;
        const Long months = r.months_to_maturity();
        check_maturity(bond, months, passed, stop);
        if (stop) return;
        // The floor and the coupon are compared as Singles, so a difference too small for single
        // precision does not count. Those last two rules, on the floor and the repricing term,
        // apply to every class; a repricing term of 00-06 is 6 months and passes, 00-00 fails.
        if (fails(adjustable && months > r.term("amort_years", "amort_months"),
                  {bond, "The number of months to maturity is greater than the original amortization term."}, passed,
                  stop) ||
            fails((cls == cmo || cls == cmo_pt || cls == inverse) && without_market_rate(r.whole("line")),
                  {"In Part 1D, the CMO with ID: " + id, market_rate_line, "CMOs require a current market rate."},
                  passed, stop) ||
            fails(static_cast<Single>(r.number("floor")) > static_cast<Single>(r.number("coupon")),
                  {bond, "The floor is greater than the coupon."}, passed, stop) ||
            fails(r.term("repricing_years", "repricing_months") <= 0, {bond, "The repricing term is 0."}, passed,
                  stop))
            return;
    }
}

void check_pt_2(bool& passed, bool& stop) {
    HoldingsFile file;
    if (!read_staged("Part 2", "borrow.dat", borrow_layout(), file, passed, stop)) return;
    if (saved_with_errors(file, "Part 2 has input errors or is incomplete.", passed, stop)) return;
    for (const HoldingsRecord& record : file.records) {
        const Fields r(borrow_layout(), record);
        // Positions in the Part 2 type list.
        constexpr Long vr_term = 1, fr_amort = 3, libor = 4, balloon = 8;
        // In Part 2 the saved position is the loan type itself, so no mapping to a class is
        // needed.
        const Long type = r.whole("loan_type");
        // The only Part 2 type that marks an index, the same three-month LIBOR that heads the
        // screen's strike column.
        if (type == libor) mark_index_referenced(index_flag::libor_3_month);

        const std::string fund = "In Part 2, the Borrowed Fund with ID: " + r.text("id");
        const Long months = r.months_to_maturity();
        check_maturity(fund, months, passed, stop);
        if (stop) return;
        // Above fr_amort lie types 4 to 9, so together with type 1 only the two fixed-rate types,
        // 2 and 3, and a row without a type can do without a market rate. For a balloon, a term of
        // 05-00 is 60 months: 60 months to maturity pass and 61 fail.
        if (fails((type == vr_term || type > fr_amort) && without_market_rate(r.whole("line")),
                  {fund, "Does not have a current market rate and it must have one.",
                   "Convertible loans and Variable Rate Term Loans Require a current market rate."},
                  passed, stop) ||
            fails(type == balloon && r.term("balloon_years", "balloon_months") < months,
                  {fund, "Has a balloon term less then the number of months to maturity."}, passed, stop))
            return;
    }
}

}  // namespace tessaly::alm
