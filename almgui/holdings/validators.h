#pragma once
// Text and date helpers of the holdings writers and grid screens: they read
// fields of grid cell texts (dates mm-dd-yy, terms yy-mm, payment windows
// "mm-yy to mm-yy", combo texts) and test a bond's par against its book value.
// One implementation for every holdings grid; they keep no state, show
// nothing and never fail - the callers check the values.
//
// A field is the substring at fixed character positions, read as the runtime
// reads a leading number (blanks ignored, no number reads 0); whole-number
// fields are rounded half to even.
#include <string>
#include <vector>

#include "almgui/core/program_state.h"

namespace tessaly::alm {

// A program-wide list behind a combo cell: items in order; their positions,
// as the data files store them, run from 1.
using TextList = std::vector<std::string>;

// The interest-paid combo of the bond and borrowed-funds grids, filled by each
// of those screens when it opens: "D     Daily" ... "Mat   At Maturity".
extern TextList interest_paid_list;
const TextList& interest_paid_items();

// Characters 1-2, 4-5 and 7-8.
void split_mm_dd_yy(const std::string& text, Long& month, Long& day, Long& year);
// Characters 4-5 and 7-8.
void split_fields_2_3(const std::string& text, Long& second, Long& third);
// Characters 1-2 and 4-5 (years and months of a term).
void split_yy_mm(const std::string& text, Long& first, Long& second);
// Character 1 (whole number) and characters 4-7 (the rate, not rounded).
void split_cap_header(const std::string& text, Long& structure, Single& rate);
// Characters 1-2, 4-5, 10-11 and 13-14.
void split_pay_window(const std::string& text, Long& start_month, Long& start_year, Long& end_month,
                      Long& end_year);

// 1-based position of the first item equal to the text (case and blanks
// count); 0 for "" or " ", and 0 when no item matches, so a caller that
// indexes a table by the result never reaches past it.
Integer list_index(const std::string& text, const TextList& list);
// The same, comparing only the first four characters (statement-line texts:
// the number and two blanks).
Integer list_index_by_prefix(const std::string& text, const TextList& list);

// The three date fields are present and the month is 1-12 (day and year are
// not range-checked).
bool is_valid_mm_dd_yy(const std::string& text);
// Par and book lie within 15% of par of each other (par 0 with a book value
// above 0 is not close; any other par not above 0 is).
bool par_book_close(Single par, Single book);
// yyyymm00 and yyyymmdd with the two-digit year widened (0-69 -> 20yy).
Long month_key(const std::string& text);
Long date_key(const std::string& text);
Long date_key(Long month, Long day, Long year_2digit);

}  // namespace tessaly::alm
