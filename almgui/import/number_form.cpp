#include "almgui/import/number_form.h"

#include "common/csv_text.h"
#include "platform/runtime/numbers.h"

namespace tessaly::alm::import {

namespace {

// The leading-number rule reads a point after the digits as the number's
// own ("1000." is 1000), where the runtime's test for a whole number stops
// before it.
bool wholly_a_number(std::string_view kept) {
    if (rt::is_numeric(kept)) return true;
    if (kept.size() < 2 || kept.back() != '.') return false;
    const std::string_view digits = kept.substr(0, kept.size() - 1);
    for (char c : digits)
        if (c == '.' || c == 'e' || c == 'E' || c == 'd' || c == 'D') return false;
    return rt::is_numeric(digits);
}

}  // namespace

bool in_number_form(std::string_view text, NumberForm form) {
    common::FieldBuffer room(text.size());
    char* const kept = room.data();
    size_t n = 0;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n') continue;
        if (form == NumberForm::Amount && (c == '$' || c == '%')) continue;
        kept[n++] = c;
    }
    if (n == 0) return true;
    // Only a closing "%" is the rate's own sign; "5%5" still reads as 5.
    if (form == NumberForm::Plain && kept[n - 1] == '%') --n;
    return wholly_a_number(std::string_view(kept, n));
}

}  // namespace tessaly::alm::import
