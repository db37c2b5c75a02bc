// Which date texts the parsers take: no date at all, or month, day and year
// in the format's own form; a date in another form is refused.
#include "almgui/import/date_form.h"

#include <gtest/gtest.h>

namespace tessaly::alm::import {
namespace {

TEST(DateForm, TakesNoDateOrTheFormatsOwnFormAndRefusesAnother) {
    constexpr DateForm slash = DateForm::MonthDayYear, dash = DateForm::MonthDayYearDash,
                       named = DateForm::DayMonthNameYear;
    const struct {
        const char* text;
        DateForm form;
        bool taken;
    } cases[] = {
        {"", slash, true},           {"   ", slash, true},          {"0/0/0", slash, true},
        {"00/00/0000", slash, true}, {"3/15", slash, false},        {"0315", slash, false},
        {"1/5/99", slash, true},     {" 12 / 31 / 2025", slash, true}, {"12/31/2025 0:00", slash, true},
        {"12/31/2025 12:00:00 AM", slash, true}, {"06/0/12", slash, true},
        {"2031/06/15", slash, false}, {"15/06/2031", slash, false}, {"13/1/2020", slash, false},
        {"1/32/2020", slash, false}, {"0/5/2020", slash, false},    {"-1/1/2000", slash, false},
        {"1/1/20301", slash, false}, {"6/15/31x", slash, false},    {"Jun/15/2031", slash, false},
        {"06-15-2031", dash, true},  {"2031-06-15", dash, false},   {"15-06-2031", dash, false},
        // Spreadsheets' and brokers' other forms, which read as no date at all.
        {"2031-06-15", slash, false}, {"15.01.2031", slash, false}, {"June 15 2031", slash, false},
        {"20310615", slash, false},   {"0", slash, false},          {"6/1/2021", dash, false},
        {"12/31/2025 noon", slash, false}, {"2031-01-15 00:00:00", slash, false},
        {"0-0-0", dash, true},       {"6-1-21", dash, true},        {"12-31-2025 0:00", dash, true},
        {"15-MAR-07", named, true},  {"15-mar-2007", named, true},  {"32-MAR-07", named, false},
        {"15-Sept-07", named, false},  // an unknown month name would read as January
        {"15-March-07", named, false}, {"0-0-0", named, false},
        {"15-03-07", named, false},  {"MAR-15-07", named, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.taken, in_date_form(c.text, c.form));
    }
}

}  // namespace
}  // namespace tessaly::alm::import
