#include "platform/grid/cell.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/numbers.h"

namespace tessaly::grid {
namespace {

struct FloatCase {
    const char* name;
    int decimals;
    const char* given;
    const char* text;
    const char* value;
};

TEST(FloatCell, TextIsRoundedToDecimalsAndValueIsTheHeldNumber) {
    const FloatCase cases[] = {
        {"whole", 0, "1234.6", "1235", "1235"},
        {"three_decimals", 3, "5.25", "5.250", "5.25"},
        {"plus_sign_and_blanks", 2, "  +2 ", "2.00", "2"},
        {"tiny_negative_is_zero", 2, "-0.001", "0.00", "0"},
        {"trailing_point", 0, "9999999.", "9999999", "9999999"},
        // Halves round away from zero, on the digits as given.
        {"half_up", 2, "0.125", "0.13", "0.13"},
        {"negative_half_away", 2, "-0.125", "-0.13", "-0.13"},
        {"half_carries", 2, "9.995", "10.00", "10"},
        {"decimal_half_of_an_inexact_binary", 2, "2.675", "2.68", "2.68"},
        {"below_half_down", 2, "0.1249", "0.12", "0.12"},
        {"whole_half", 0, "2.5", "3", "3"},
        {"not_a_number_empties", 2, "12abc", "", ""},
        {"blank_empties", 2, " ", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Cell cell;
        cell.make_float(c.decimals, "-999999999", "999999999");
        cell.set_text(c.given);
        EXPECT_EQ(cell.text(), c.text);
        EXPECT_EQ(cell.value(), c.value);
    }
}

// A number handed to a cell as a number leaves it as the same number given
// as its text does: the rounding to the decimals shown (halves away from
// zero, on the digits), a percentage's fraction as given, an integer's whole
// number, an empty cell for what is not finite; bit for bit, over numbers of
// every kind.
TEST(NumberCell, ANumberGivenAsANumberIsHeldAsItsTextWouldBe) {
    const std::function<void(Cell&)> kinds[] = {
        [](Cell& c) { c.make_float(0, "0", "999999999"); },
        [](Cell& c) { c.make_float(2, "-999999999", "999999999"); },
        [](Cell& c) { c.make_float(3, "0", "100"); },
        [](Cell& c) { c.make_percent(2, "0", "100"); },
        [](Cell& c) { c.make_integer(-1000000, 1000000); },
    };
    std::vector<double> numbers = {0,     -0.0,   1235,   1234.6, 0.125, -0.125, 9.995, 2.675, 0.1249,
                                   2.5,   85.1,   1e-7,   5.25,   7.125, 1e15,   -3.5,  0.3,   123456800,
                                   1e300, -1e-300, 0.05234, std::nan(""), std::numeric_limits<double>::infinity()};
    std::uint64_t bits = 987654321;
    for (int i = 0; i < 4000; ++i) {
        bits = bits * 6364136223846793005ull + 1442695040888963407ull;
        // Figures of a few decimals and of many, small and large.
        const double scale = std::pow(10.0, static_cast<int>(bits >> 60) - 6);
        numbers.push_back(static_cast<double>(static_cast<std::int64_t>(bits >> 20) % 100000000) * scale);
    }
    for (size_t k = 0; k < std::size(kinds); ++k) {
        for (double v : numbers) {
            SCOPED_TRACE(testing::Message() << "kind " << k << ", number " << v);
            Cell by_number, by_text;
            kinds[k](by_number);
            kinds[k](by_text);
            by_number.set_number(v);
            char text[400] = "";
            if (std::isfinite(v)) *std::to_chars(text, text + sizeof text - 1, v).ptr = '\0';
            by_text.set_value(text);
            EXPECT_EQ(by_number.is_empty(), by_text.is_empty());
            const double a = by_number.number(), b = by_text.number();
            EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << a << " against " << b;
            EXPECT_EQ(by_number.text(), by_text.text());
            EXPECT_EQ(by_number.value(), by_text.value());
        }
    }
}

// What the holdings loaders do with a figure read from a file (a Single): the
// number of its value text, handed over, holds what the text itself would.
TEST(NumberCell, ASingleHandedOverAsItsValueTextsNumberIsHeldAsThatText) {
    std::vector<float> singles = {0.0f, 85.1f, 3.125f, 2.675f, 0.005f, 999999999.0f, 123456789.0f, 1e-6f, 5.0e-3f};
    std::uint32_t bits = 424242;
    for (int i = 0; i < 4000; ++i) {
        bits = bits * 1664525u + 1013904223u;
        // Within the grids' bounds: below a billion, of a few decimals or many.
        singles.push_back(static_cast<float>(bits % 1000000000u) / std::pow(10.0f, static_cast<float>(bits >> 29)));
    }
    for (int decimals : {0, 2, 3}) {
        for (float f : singles) {
            SCOPED_TRACE(testing::Message() << decimals << " decimals, " << rt::cstr(f));
            Cell by_number, by_text;
            by_number.make_float(decimals, "0", "999999999");
            by_text.make_float(decimals, "0", "999999999");
            by_number.set_number(rt::cstr_value(f));
            by_text.set_value(rt::cstr(f));
            const double a = by_number.number(), b = by_text.number();
            EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
            EXPECT_EQ(by_number.text(), by_text.text());
        }
    }
}

// A percent cell holds the fraction exactly as given and shows the
// percentage rounded to its decimals; what code sets as text and what the
// user types is the percentage.
TEST(PercentCell, HoldsTheFractionShowsThePercentageAndTakesTypedPercentages) {
    Cell cell;
    cell.make_percent(1, "-1000000", "1000000");
    cell.set_value("0.05234");
    EXPECT_EQ(cell.text(), "5.2%");
    EXPECT_EQ(cell.entry_text(), "5.2");
    EXPECT_EQ(cell.value(), "0.05234");  // not rounded to what is shown
    EXPECT_DOUBLE_EQ(cell.number(), 0.05234);
    cell.set_text("-0.8%");
    EXPECT_DOUBLE_EQ(cell.number(), -0.008);
    cell.set_text("12.5");
    EXPECT_DOUBLE_EQ(cell.number(), 0.125);
    std::string shown;
    ASSERT_TRUE(cell.accepts_entry("7.3", shown));
    EXPECT_EQ(shown, "7.3%");
    EXPECT_FALSE(cell.accepts_entry("1000001", shown));  // the bounds are of the percentage
    EXPECT_TRUE(cell.accepts_entry("999999", shown));
    // A plain float again rounds what it holds.
    cell.make_float(2, "-100", "100");
    cell.set_value("0.05234");
    EXPECT_EQ(cell.value(), "0.05");
}

TEST(DateCell, ValueIsMmddyyyyAndTextIsMonthDayTwoDigitYear) {
    Cell cell;
    cell.make_date("12311959", "01012070");
    cell.set_value("12312025");
    EXPECT_EQ(cell.text(), "12-31-25");
    EXPECT_EQ(cell.value(), "12312025");

    // Two-digit years 0-69 are 20yy, 70-99 are 19yy.
    cell.set_text("01-02-69");
    EXPECT_EQ(cell.value(), "01022069");
    cell.set_text("01-02-70");
    EXPECT_EQ(cell.value(), "01021970");

    cell.set_text("02-30-20");  // no such day
    EXPECT_EQ(cell.text(), "");
    EXPECT_TRUE(cell.is_empty());
}

struct EntryCase {
    const char* name;
    const char* entry;
    bool accepted;
    const char* shown;
};

TEST(CellEntry, FloatBoundsGivenAsTextsAreEnforced) {
    Cell cell;
    cell.make_float(2, "-2", "+2");
    const EntryCase cases[] = {
        {"upper_bound", "2", true, "2.00"},  {"lower_bound", "-2", true, "-2.00"},
        {"above", "2.01", false, ""},        {"below", "-2.5", false, ""},
        {"empty_allowed", "", true, ""},     {"letters", "x", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out;
        EXPECT_EQ(cell.accepts_entry(c.entry, out), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(out, c.shown);
        }
    }
}

TEST(CellEntry, DateBoundsAreEnforcedOnTheFullDate) {
    Cell cell;
    cell.make_date("12311959", "01012070");
    const EntryCase cases[] = {
        {"earliest", "12-31-1959", true, "12-31-59"},
        {"before_earliest", "12-30-1959", false, ""},
        {"latest", "01-01-2070", true, "01-01-70"},
        {"after_latest", "01-02-2070", false, ""},
        {"two_digit_year", "06-30-05", true, "06-30-05"},
        {"bad_month", "13-01-05", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out;
        EXPECT_EQ(cell.accepts_entry(c.entry, out), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(out, c.shown);
        }
    }
}

TEST(CellTyping, EachTypeFiltersWhatCanBeTyped) {
    auto typed = [](const Cell& cell, const std::string& keys) {
        std::string so_far, out;
        for (char k : keys)
            if (cell.accepts_char(so_far, k, out)) so_far = out;
        return so_far;
    };
    Cell amount;
    amount.make_float(2, "0", "999999999");
    EXPECT_EQ(typed(amount, "-12a.3.456"), "12.34");  // no sign below 0, one point, two decimals

    Cell rsf;
    rsf.make_float(2, "-2", "+2");
    EXPECT_EQ(typed(rsf, "-1.5"), "-1.5");

    Cell id;
    id.make_edit(3);
    EXPECT_EQ(typed(id, "ABCDE"), "ABC");

    Cell term;
    term.make_picture("99-99");
    EXPECT_EQ(typed(term, "20.00"), "20-00");  // the mask adds its dash, refuses "."
    EXPECT_EQ(typed(term, "2-"), "2");         // a literal only where the mask has one
}

TEST(CellType, ChangingTypeKeepsWhatTheNewTypeCanHold) {
    Cell c;
    c.make_static();
    c.set_text("N/A");
    c.make_float(2, "0", "99");
    EXPECT_EQ(c.text(), "");  // "N/A" is no number

    c.set_text("12.5");
    c.make_static();
    EXPECT_EQ(c.text(), "12.50");

    c.make_combo("Y\tN");
    EXPECT_EQ(c.combo_index(), -1);
    c.set_text("N");
    EXPECT_EQ(c.combo_index(), 1);
    c.set_text("Maybe");
    EXPECT_EQ(c.combo_index(), -1);
    EXPECT_EQ(c.text(), "");
}

// A picture cell keeps the numbers its text was made from while the text is
// theirs: copied and moved with the cell, let go by any new text or type.
TEST(PictureCell, KeepsTheFieldsOfItsTextUntilTheTextChanges) {
    auto fields = [](const Cell& c) {
        int f[4] = {-1, -1, -1, -1};
        if (!c.picture_fields(f)) return std::vector<int>{};
        return std::vector<int>(std::begin(f), std::end(f));
    };
    Cell c;
    c.make_picture("99-99");
    c.set_picture_text("20-05", {20, 5});
    EXPECT_EQ(c.text(), "20-05");
    EXPECT_EQ(fields(c), (std::vector<int>{20, 5, 0, 0}));
    const Cell copy = c;
    EXPECT_EQ(fields(copy), fields(c));
    Cell from = c;
    const Cell moved = std::move(from);
    EXPECT_EQ(fields(moved), fields(c));

    Cell window;
    window.make_picture("99-99 to 99-99");
    window.set_picture_text("01-05 to 12-99", {1, 5, 12, 99});
    EXPECT_EQ(fields(window), (std::vector<int>{1, 5, 12, 99}));
    window.set_picture_text("00-00 to 00-00", {0, 0, 999, 0});
    EXPECT_EQ(fields(window), (std::vector<int>{0, 0, 999, 0}));

    const struct {
        const char* name;
        std::function<void(Cell&)> change;
    } drops[] = {
        {"new_text", [](Cell& x) { x.set_text("21-00"); }},
        {"same_text_again", [](Cell& x) { x.set_text("20-05"); }},
        {"value", [](Cell& x) { x.set_value("20-05"); }},
        {"other_type", [](Cell& x) { x.make_edit(); }},
        {"field_out_of_range", [](Cell& x) { x.set_picture_text("20-05", {20, 1000}); }},
        {"negative_field", [](Cell& x) { x.set_picture_text("20-05", {-1, 5}); }},
    };
    for (const auto& d : drops) {
        SCOPED_TRACE(d.name);
        Cell x = c;
        d.change(x);
        EXPECT_EQ(fields(x), std::vector<int>{});
    }
    // Only a picture cell keeps them.
    Cell edit;
    edit.make_edit();
    edit.set_picture_text("20-05", {20, 5});
    EXPECT_EQ(edit.text(), "20-05");
    EXPECT_EQ(fields(edit), std::vector<int>{});
}

TEST(ComboCell, ItemsAreTabJoinedAndAListChangeKeepsTheChosenText) {
    Cell c;
    c.make_combo("D     Daily\tM     Monthly\tQ     Quarterly");
    ASSERT_EQ(c.items().size(), 3u);
    c.set_combo_index(2);
    EXPECT_EQ(c.text(), "Q     Quarterly");
    c.make_combo("A\tQ     Quarterly");
    EXPECT_EQ(c.combo_index(), 1);
    c.set_combo_index(7);
    EXPECT_EQ(c.combo_index(), -1);
}

TEST(CheckBoxCell, ValueIsTheTickAndTextIsTheCaption) {
    Cell c;
    c.make_check_box();
    EXPECT_EQ(c.value(), "0");
    c.set_value("1");
    c.set_text("Yes");
    EXPECT_EQ(c.value(), "1");
    EXPECT_EQ(c.text(), "Yes");
    c.set_value("0");
    EXPECT_FALSE(c.checked());
}

// Cells with the same settings share them; changing one cell's settings must
// leave every other cell's as they were.
TEST(CellSettings, ChangingOneCellLeavesTheCellsThatSharedItsSettingsAlone) {
    Cell a, b;
    a.make_combo("A\tB\tC");
    b.make_combo("A\tB\tC");
    EXPECT_EQ(&a.items(), &b.items());  // one list, not one per cell
    b.set_combo_index(1);
    a.set_items("X\tY");
    a.set_max_length(3);
    EXPECT_EQ(b.items(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(b.text(), "B");
    EXPECT_EQ(b.max_length(), 60);
    EXPECT_EQ(a.max_length(), 3);

    Cell x, y;
    x.make_button("YES");
    y.make_button("YES");
    y.set_text("NO");  // a button's text is its own, even when shared before
    EXPECT_EQ(x.text(), "YES");
    EXPECT_EQ(y.text(), "NO");
    EXPECT_FALSE(x == y);
    y.set_text("YES");
    EXPECT_TRUE(x == y);
}

// A change of settings made again is taken from the changes made before:
// it must give what the change says, for cells that started from other
// settings (each keeps its own) and for changes whose texts differ only where
// one ends and the next begins, the first time and every time after.
TEST(CellSettings, AChangeMadeAgainGivesWhatTheChangeSays) {
    struct Case {
        const char* name;
        std::function<void(Cell&)> before;  // the settings the cell starts from
        std::function<void(Cell&)> change;
        std::function<void(const Cell&)> expect;
    };
    const Case cases[] = {
        {"float_after_edit_keeps_the_length", [](Cell& c) { c.make_edit(12); },
         [](Cell& c) { c.make_float(2, "0", "100"); },
         [](const Cell& c) {
             EXPECT_EQ(c.type(), CellType::Float);
             EXPECT_EQ(c.max_length(), 12);
             EXPECT_EQ(c.min_text() + "|" + c.max_text(), "0|100");
             EXPECT_FALSE(c.percent());
         }},
        {"float_after_other_length", [](Cell& c) { c.make_edit(30); }, [](Cell& c) { c.make_float(2, "0", "100"); },
         [](const Cell& c) { EXPECT_EQ(c.max_length(), 30); }},
        {"float_bounds_split_elsewhere", [](Cell& c) { c.make_edit(12); },
         [](Cell& c) { c.make_float(2, "01", "00"); },
         [](const Cell& c) { EXPECT_EQ(c.min_text() + "|" + c.max_text(), "01|00"); }},
        {"float_bounds", [](Cell& c) { c.make_edit(12); }, [](Cell& c) { c.make_float(2, "0", "100"); },
         [](const Cell& c) { EXPECT_EQ(c.min_text() + "|" + c.max_text(), "0|100"); }},
        {"float_other_decimals", [](Cell& c) { c.make_edit(12); }, [](Cell& c) { c.make_float(3, "0", "100"); },
         [](const Cell& c) { EXPECT_EQ(c.decimals(), 3); }},
        {"percent_not_float", [](Cell& c) { c.make_edit(12); }, [](Cell& c) { c.make_percent(2, "0", "100"); },
         [](const Cell& c) { EXPECT_TRUE(c.percent()); }},
        {"combo_after_mask", [](Cell& c) { c.make_picture("99-99"); }, [](Cell& c) { c.make_combo("A\tB"); },
         [](const Cell& c) {
             EXPECT_EQ(c.mask(), "99-99");
             EXPECT_EQ(c.items(), (std::vector<std::string>{"A", "B"}));
         }},
        {"combo_after_other_mask", [](Cell& c) { c.make_picture("99/99"); }, [](Cell& c) { c.make_combo("A\tB"); },
         [](const Cell& c) { EXPECT_EQ(c.mask(), "99/99"); }},
        {"combo_items_split_elsewhere", [](Cell& c) { c.make_picture("99-99"); },
         [](Cell& c) { c.make_combo("A\tBC"); },
         [](const Cell& c) { EXPECT_EQ(c.items(), (std::vector<std::string>{"A", "BC"})); }},
        {"date_bounds", [](Cell&) {}, [](Cell& c) { c.make_date("12", "3"); },
         [](const Cell& c) { EXPECT_EQ(c.date_min() + "|" + c.date_max(), "12|3"); }},
        {"date_bounds_split_elsewhere", [](Cell&) {}, [](Cell& c) { c.make_date("1", "23"); },
         [](const Cell& c) { EXPECT_EQ(c.date_min() + "|" + c.date_max(), "1|23"); }},
        {"button_colour", [](Cell& c) { c.make_combo("A"); }, [](Cell& c) { c.make_button("YES", 7); },
         [](const Cell& c) {
             EXPECT_EQ(c.button_color(), 7);
             EXPECT_EQ(c.items(), std::vector<std::string>{"A"});
         }},
        {"button_other_colour", [](Cell& c) { c.make_combo("A"); }, [](Cell& c) { c.make_button("YES", 8); },
         [](const Cell& c) { EXPECT_EQ(c.button_color(), 8); }},
    };
    for (int pass = 1; pass <= 2; ++pass)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", pass " + std::to_string(pass));
            Cell cell;
            c.before(cell);
            c.change(cell);
            c.expect(cell);
        }
}

// A cell holds a text of up to seven bytes in place and a longer one apart:
// texts on both sides of that line, and with any byte, must come back as
// given through a copy, a move, a replacement and the look set beside them.
TEST(CellText, TextsOfEveryLengthAndByteSurviveCopyMoveAndReplacement) {
    const std::string texts[] = {
        "",          " ",         "N/A",      std::string("\0x\0", 3), "1234567", "12345678",
        "\xFF\x80\x01", "Issuer of holding 12345", std::string(300, 'w'),
    };
    for (const auto& t : texts) {
        for (const auto& before : texts) {
            SCOPED_TRACE("\"" + before + "\" then \"" + t + "\"");
            Cell cell;
            cell.make_edit(0);
            cell.set_text(before);
            cell.set_text(t);
            cell.lock = true;
            cell.back_color = kRed;
            cell.h_align = HAlign::Right;
            EXPECT_EQ(cell.text(), t);
            EXPECT_EQ(cell.is_empty(), t.find_first_not_of(' ') == std::string::npos);
            Cell copy = cell;
            Cell moved = std::move(cell);
            EXPECT_EQ(copy.text(), t);
            EXPECT_EQ(moved.text(), t);
            EXPECT_TRUE(copy == moved);
            copy.set_text(copy.text() + "!");
            EXPECT_EQ(moved.text(), t);
            EXPECT_FALSE(copy == moved);
            moved = copy;
            EXPECT_EQ(moved.text(), t + "!");
            moved = moved;
            EXPECT_EQ(moved.text(), t + "!");
            EXPECT_TRUE(moved.lock);
            EXPECT_EQ(moved.back_color, kRed);
            EXPECT_EQ(moved.h_align, HAlign::Right);
        }
    }
}

// A grid row of the holdings screens (18 cells and more) must stay within 2 KB.
static_assert(sizeof(Cell) <= 40, "a cell holds its content and look, its settings are shared");

}  // namespace
}  // namespace tessaly::grid
