#pragma once
// Whether a date field of a CSV row is written in the form its format reads.
// The date routines give zeros, or a wrong date, for a text in another form
// ("2031/06/15", as a spreadsheet writes a date, reads as month 2031 of the
// year 2015; "2031-01-15" and "June 15 2031" in a month/day/year column read
// as no date at all); the parsers refuse such a row instead, naming its
// column, so no figure is staged from a date that read wrong.
#include <string_view>

namespace tessaly::alm::import {

enum class DateForm {
    MonthDayYear,      // m/d/y
    MonthDayYearDash,  // m-d-y
    DayMonthNameYear,  // dd-MON-yy
};

// True when `text` is empty, is all zeros in a numeric form ("0/0/0",
// "00/00/0000": the exports' own way of writing no date, which reads as
// none), or reads as month, day and year in `form`: a month of 1 to 12 (in
// the named form one of JAN to DEC in any case), a day of 0 to 31 (0 is a
// date without its day; the named form wants 1 to 31), a year of up to four
// digits, each part digits with blanks around them; a time of day after a
// blank may follow. Anything else is a date in another form: any other
// separator, none, one only, a month name where numbers are read, a
// five-digit year.
bool in_date_form(std::string_view text, DateForm form);

// The form as a message names it: "month/day/year".
const char* date_form_name(DateForm form);

}  // namespace tessaly::alm::import
