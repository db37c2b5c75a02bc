#pragma once
// Whether a number field of a CSV row is written as a number its format
// reads. The leading-number rule reads "$1000" as 0 and "1000 USD" as 1000
// without a word; the parsers refuse such a row instead, naming its column,
// so no figure is staged from a number that read wrong.
#include <string_view>

namespace tessaly::alm::import {

enum class NumberForm {
    // The leading-number rule: a sign, digits with one point, an exponent,
    // blanks anywhere; a "%" may close it (5.25% is 5.25).
    Plain,
    // As Plain, every "$" and "%" first left out: the rule of the formats
    // that read amounts ("$1000" is 1000).
    Amount,
};

// True when `text` is empty (it reads as 0, as the formats mean it) or,
// read by `form`, is wholly a number.
bool in_number_form(std::string_view text, NumberForm form);

}  // namespace tessaly::alm::import
