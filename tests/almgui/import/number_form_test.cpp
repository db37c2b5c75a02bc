// Which number texts the parsers take: nothing, or wholly a number as the
// format reads one; a number with anything else in it is refused.
#include "almgui/import/number_form.h"

#include <gtest/gtest.h>

namespace tessaly::alm::import {
namespace {

// Runs one table of texts through in_number_form under both forms and compares the answer with the
// expected one. Blanks may stand around or inside a number, and a closing point is taken after
// whole digits only: "1000." passes, "1.2." and "1e3." do not. The dollar sign separates the
// forms: "$1000" is refused as Plain and taken as Amount, where a lone "$" counts as nothing
// entered.
TEST(NumberForm, TakesNothingOrWhollyANumberAndRefusesTheRest) {
    constexpr NumberForm plain = NumberForm::Plain, amount = NumberForm::Amount;
    const struct {
        const char* text;
        NumberForm form;
        bool taken;
    } cases[] = {
        {"", plain, true},          {"  ", plain, true},         {"1000", plain, true},
        {"-42.25", plain, true},    {"+7", plain, true},         {".5", plain, true},
        {"5.25%", plain, true},     {" 1 000 ", plain, true},    {"1234567.89", plain, true},
        {"1E+3", plain, true},      {"-1", plain, true},         {"0", plain, true},
        {"$1000", plain, false},    {"1000 USD", plain, false},  {"N/A", plain, false},
        {"(1000)", plain, false},   {"5%5", plain, false},       {"12/31/2030", plain, false},
        {"1000.", plain, true},     {"-5.", plain, true},        {"$1000.", amount, true},
        {"1.2.", plain, false},     {"1e3.", plain, false},      {"..", plain, false},
        {"1.2.3", plain, false},    {"-", plain, false},         {"%", plain, false},
        {"$1000", amount, true},    {"-$42.25", amount, true},   {" 12.5% ", amount, true},
        {"$ 1 000", amount, true},  {"$", amount, true},         {"", amount, true},
        {"1000 USD", amount, false}, {"(1000)", amount, false},  {"12/31/2030", amount, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // EXPECT rather than ASSERT, so one wrong answer does not hide the cases after it.
        EXPECT_EQ(c.taken, in_number_form(c.text, c.form));
    }
}

}  // namespace
}  // namespace tessaly::alm::import
