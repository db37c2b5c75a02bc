/*
 * Cuts fixed character positions out of grid texts and reads them as numbers, from which the date
 * keys are built. All the splitters go through the same two field helpers, which turn absent text
 * into 0 instead of failing. Separators are skipped without being looked at, so a text must be
 * padded to its full width to read correctly.
 */
#include "almgui/holdings/validators.h"

#include <cmath>

#include "common/data_files.h"
#include "platform/runtime/numbers.h"

namespace tessaly::alm {

TextList interest_paid_list;

const TextList& interest_paid_items() {
    // The order fixes the stored positions, Daily 1 to At Maturity 6, so moving an item changes
    // what saved numbers mean.
    static const TextList items = {"D     Daily",         "M     Monthly",  "Q     Quarterly",
                                   "S     Semi-Annually", "A     Annually", "Mat   At Maturity"};
    return items;
}

namespace {

// Characters start..start+length-1 (1-based); shorter or empty near the end.
std::string field(const std::string& text, size_t start, size_t length) {
    // substr throws when its start lies beyond the end of the text; a short tail is merely
    // clipped.
    if (text.size() < start) return {};
    return text.substr(start - 1, length);
}

Long whole_field(const std::string& text, size_t start, size_t length) {
    return rt::clng(rt::val(field(text, start, length)));
}

// Only a single blank counts as empty; two blanks go on to the list search.
bool blank_or_empty(const std::string& text) { return text.empty() || text == " "; }

}  // namespace

void split_mm_dd_yy(const std::string& text, Long& month, Long& day, Long& year) {
    month = whole_field(text, 1, 2);
    day = whole_field(text, 4, 2);
    year = whole_field(text, 7, 2);
}

void split_fields_2_3(const std::string& text, Long& second, Long& third) {
    second = whole_field(text, 4, 2);
    third = whole_field(text, 7, 2);
}

// The outputs are named by position because the same split also serves mm-yy texts.
void split_yy_mm(const std::string& text, Long& first, Long& second) {
    first = whole_field(text, 1, 2);
    second = whole_field(text, 4, 2);
}

void split_cap_header(const std::string& text, Long& structure, Single& rate) {
    structure = whole_field(text, 1, 1);
    rate = rt::csng(rt::val(field(text, 4, 4)));
}

void split_pay_window(const std::string& text, Long& start_month, Long& start_year, Long& end_month,
                      Long& end_year) {
    start_month = whole_field(text, 1, 2);
    start_year = whole_field(text, 4, 2);
    end_month = whole_field(text, 10, 2);
    end_year = whole_field(text, 13, 2);
}

Integer list_index(const std::string& text, const TextList& list) {
    if (blank_or_empty(text)) return 0;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == text) return static_cast<Integer>(i + 1);
    return 0;
}

// A text shorter than four characters matches only an item that is exactly that text.
Integer list_index_by_prefix(const std::string& text, const TextList& list) {
    if (blank_or_empty(text)) return 0;
    const std::string key = text.substr(0, 4);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].substr(0, 4) == key) return static_cast<Integer>(i + 1);
    return 0;
}

// A year field must have at least one character, so 06-15- is refused.
bool is_valid_mm_dd_yy(const std::string& text) {
    if (field(text, 1, 2).empty() || field(text, 4, 2).empty() || field(text, 7, 2).empty()) return false;
    const Long month = whole_field(text, 1, 2);
    return month >= 1 && month <= 12;
}

bool par_book_close(Single par, Single book) {
    if (par == 0 && book > 0) return false;
    // Also keeps a par of 0 away from the division below.
    if (par <= 0) return true;
    const Single d = rt::sng_div(rt::sng_mul(std::fabs(rt::sng_sub(par, book)), 100.0f), par);
    // The limit itself fails: par 100 with book 85 gives 15 and is not close, while book 86 gives
    // 14 and is.
    return d < 15.0f;
}

Long month_key(const std::string& text) {
    return common::expand_year(whole_field(text, 7, 2)) * 10000 + whole_field(text, 1, 2) * 100;
}

// For 06-15-31 this gives 20310615. An empty text gives 20000000, not 0, because year 0 widens to
// 2000.
Long date_key(const std::string& text) {
    Long month, day, year;
    split_mm_dd_yy(text, month, day, year);
    return date_key(month, day, year);
}

Long date_key(Long month, Long day, Long year_2digit) {
    return common::expand_year(year_2digit) * 10000 + month * 100 + day;
}

}  // namespace tessaly::alm
