#include "almgui/import/number_form.h"

#include <string>

#include "platform/runtime/numbers.h"

namespace tessaly::alm::import {

bool in_number_form(std::string_view text, NumberForm form) {
    std::string kept;
    kept.reserve(text.size());
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n') continue;
        if (form == NumberForm::Amount && (c == '$' || c == '%')) continue;
        kept += c;
    }
    if (kept.empty()) return true;
    // Only a closing "%" is the rate's own sign; "5%5" still reads as 5.
    if (form == NumberForm::Plain && kept.back() == '%') kept.pop_back();
    return rt::is_numeric(kept);
}

}  // namespace tessaly::alm::import
