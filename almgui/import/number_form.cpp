#include "almgui/import/number_form.h"

#include <string>

#include "platform/runtime/numbers.h"

namespace tessaly::alm::import {

bool in_number_form(std::string_view text, NumberForm form) {
    // The usual short field is worked on the stack.
    char on_stack[64];
    std::string on_heap;
    char* kept = on_stack;
    if (text.size() > sizeof on_stack) {
        on_heap.resize(text.size());
        kept = on_heap.data();
    }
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
