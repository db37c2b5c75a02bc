/*
 * Steps, stores and labels the program's quarter dates. The step functions work on copies and
 * assign the caller's date only once the new year has passed key_date_year_held, so a refused step
 * leaves it untouched. On disk a date is one text line: key_date_line builds it, read_key_date
 * takes it back through KeyFileReader in the same order of month, day and year, and the two file
 * functions do this for whole files.
 */
#include "keygui/core/key_dates.h"

#include <algorithm>

#include "common/data_files.h"
#include "platform/runtime/files.h"
#include "platform/runtime/numbers.h"

namespace tessaly::key {

namespace {

bool key_date_year_held(int year) { return year >= first_key_date_year && year <= last_key_date_year; }

// Takes the stepped date only when its year can be written and read back.
bool key_date_take(KeyDate& date, int year, int month, int day) {
    if (!key_date_year_held(year)) return false;
    date = {static_cast<Integer>(year), static_cast<Integer>(month), static_cast<Integer>(day)};
    return true;
}

// Keeps a month step inside the new month: 31 January stepped up gives 28 February in 2005 and 29
// February in 2004.
Integer key_date_clamped_day(Integer year, Integer month, Integer day) {
    const Integer last = month_length(year, month);
    return day > last ? last : day;
}

}  // namespace

Integer month_length(Integer year, Integer month) {
    switch (month) {
        case 2:
            return year % 4 == 0 ? 29 : 28;
        case 4:
        case 6:
        case 9:
        case 11:
            return 30;
        default:
            return 31;
    }
}

KeyDate to_quarter_end(KeyDate date) {
    // Integer division rounds the month up to a multiple of 3: 10 gives 12 / 3 * 3 = 12, and 3
    // gives 5 / 3 * 3 = 3. A month outside 1 to 12 passes unchanged and gets day 30.
    if (date.month >= 1 && date.month <= 12) date.month = static_cast<Integer>((date.month + 2) / 3 * 3);
    date.day = (date.month == 3 || date.month == 12) ? 31 : 30;
    return date;
}

bool step_quarter(KeyDate& date, bool up) {
    // Starting from the quarter end keeps the month at 3, 6, 9 or 12 for a valid date, so adding
    // or taking 3 lands on a quarter end again. February 2005 stepped down is first March 2005,
    // then December 2004.
    const KeyDate from = to_quarter_end(date);
    int year = from.year;
    int month = from.month;
    if (up) {
        if (month >= 12) {
            month = 3;
            ++year;
        } else {
            month += 3;
        }
    } else if (month > 3) {
        month -= 3;
    } else {
        --year;
        month = 12;
    }
    if (!key_date_year_held(year)) return false;
    // The day 1 is only a placeholder, since to_quarter_end sets the day from the month.
    date = to_quarter_end({static_cast<Integer>(year), static_cast<Integer>(month), 1});
    return true;
}

bool step_month(KeyDate& date, bool up) {
    int year = date.year;
    int month = date.month;
    if (up) {
        if (month >= 12) {
            month = 1;
            ++year;
        } else {
            ++month;
        }
    } else if (month <= 1) {
        month = 12;
        --year;
    } else {
        --month;
    }
    if (!key_date_year_held(year)) return false;
    return key_date_take(date, year, month,
                         key_date_clamped_day(static_cast<Integer>(year), static_cast<Integer>(month), date.day));
}

bool step_day(KeyDate& date, bool up) {
    int year = date.year;
    int month = date.month;
    int day = date.day;
    if (up) {
        // The length is that of the month being left: 28 February 2004 goes to the 29th, 28
        // February 2005 to 1 March.
        if (day + 1 <= month_length(date.year, date.month)) {
            ++day;
        } else {
            day = 1;
            if (month >= 12) {
                month = 1;
                ++year;
            } else {
                ++month;
            }
        }
    } else if (day <= 1) {
        if (month <= 1) {
            month = 12;
            --year;
        } else {
            --month;
        }
        // Must come after the month and year have moved, because the day is the last one of the
        // month stepped into: 1 March 2004 gives 29 February.
        day = month_length(static_cast<Integer>(year), static_cast<Integer>(month));
    } else {
        --day;
    }
    return key_date_take(date, year, month, day);
}

std::string key_date_line(const KeyDate& date) {
    auto zone_filled = [](std::string item) {
        // Pads to the next multiple of 14: " 3" gets 12 blanks. Two such zones take 28 columns,
        // which puts the year at column 29. A text of exactly 14 characters would get a whole
        // further zone.
        item.append(14 - item.size() % 14, ' ');
        return item;
    };
    return zone_filled(rt::print_form(date.month)) + zone_filled(rt::print_form(date.day)) +
           rt::format(static_cast<Long>(common::key_two_digit_year(date.year)), "00");
}

void write_key_date_line(rt::TextWriter& out, const KeyDate& date) { out.write_line(key_date_line(date)); }

KeyDate read_key_date(KeyFileReader& in) {
    KeyDate date;
    date.month = in.integer(1, 12);
    date.day = in.integer(1, 31);
    // Two digits are all the line keeps: a larger year would not be written
    // back as it was read.
    date.year = static_cast<Integer>(common::expand_key_year(in.integer(0, 99)));
    return date;
}

void write_key_date_file(const std::string& name, std::span<const KeyDate> dates) {
    rt::TextWriter out = common::open_data_file_out(name);
    for (const KeyDate& date : dates) write_key_date_line(out, date);
    out.close();
}

// The whole layout is read whatever count asks for, so that expect_end can check the file to its
// end.
std::vector<KeyDate> read_key_date_file(const std::string& name, int count) {
    KeyFileReader in = KeyFileReader::open(common::data_file_path(name), name);
    const int held = rt::same_name(name, "krdates.dat") ? 2 : 1;
    std::vector<KeyDate> dates;
    for (int i = 0; i < held; ++i) dates.push_back(read_key_date(in));
    in.expect_end();
    // The result can be shorter than count: asking for 2 from a file that holds one date gives 1,
    // so callers must go by the size of the vector.
    dates.resize(static_cast<size_t>(std::clamp(count, 0, held)));
    return dates;
}

std::string key_quarter_header(int quarter_index, Long year) {
    static const char* const month_texts[4] = {" Mar-", " Jun-", " Sep-", " Dec-"};
    // The remainder of a negative year is negative in C++; adding 100 and reducing again keeps
    // both digits in 0 to 9, so that -1 gives 99.
    const Long yy = ((year % 100) + 100) % 100;
    std::string text = month_texts[std::clamp(quarter_index, 0, 3)];
    text += static_cast<char>('0' + yy / 10);
    text += static_cast<char>('0' + yy % 10);
    return text;
}

std::vector<std::string> key_quarters_back(Integer month, Long year, int count) {
    // Truncation, not rounding: 3, 6, 9, 12 give 0 to 3, and so does any month
    // of the quarter's last two.
    int q = std::clamp(month / 4, 0, 3);
    std::vector<std::string> out;
    // A negative count would turn into a huge size here; as 0 it leads to an empty list.
    out.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        out.push_back(key_quarter_header(q, year));
        // Going below March wraps to December of the year before: month 3 of 2005 with a count of
        // 3 gives " Mar-05", " Dec-04", " Sep-04".
        if (--q < 0) {
            q = 3;
            --year;
        }
    }
    return out;
}

}  // namespace tessaly::key
