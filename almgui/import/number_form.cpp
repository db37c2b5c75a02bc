#include "almgui/import/number_form.h"

#include "common/csv_text.h"
#include "platform/runtime/numbers.h"

namespace tessaly::alm::import {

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
    return rt::is_numeric(std::string_view(kept, n));
}

}  // namespace tessaly::alm::import
