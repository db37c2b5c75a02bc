// The Part 1B screen: what a stored file loads as, what Add Row starts with,
// and what each cell rule does with what the user types.
#include "almgui/mbs_borrowed/fixed_rate_mbs.h"
#include "almgui/mbs_borrowed/mbs_types.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>

#include "tests/almgui/mbs_borrowed/part1b_rig.h"

namespace tessaly::alm {
namespace {

using dialogs::Answer;
using part1b_rig::Mbs;
namespace c = part1b_col;

// Stands for the dark-grey colour in the expected tables, so one string per cell can state both
// colour and text. The grid itself is not expected to hold this text.
constexpr const char* kNa = "n/a";

// Adds three readers to the rig. The tests open a screen on staged rows, act through g(), and read
// the result back with these helpers and the rig's bg() and user.
class Part1bScreen : public part1b_rig::Part1bRig {
protected:
    // The text of a class-dependent cell, or "n/a" for the dark-grey cell.
    std::string shown(int col, int row) {
        // The colour is tested before the text, so whatever text a dark-grey cell still holds is
        // not compared. A test that cares about it has to read g().text() itself.
        if (bg(col, row) == grid::kDarkGrey) return kNa;
        return g().text(col, row);
    }
    // A column counts as shown when its width is above 0. The walk goes upward from column 11 to
    // 17, so the result can be compared with a plain ascending list.
    std::vector<int> shown_class_cols() {
        std::vector<int> out;
        for (int col = c::term; col <= c::protect_end; ++col)
            if (g().col_width(col) > 0) out.push_back(col);
        return out;
    }
    // This is the application's running count, so a test has to take it before the action and
    // compare the difference.
    int beeps() { return forms::app().beeps(); }
};

TEST_F(Part1bScreen, Load_EachClassFillsItsOwnColumnsAndDarkGreysTheRest) {
    FixedRateMbs& s = open(part1b_rig::every_class());
    ASSERT_TRUE(s.is_open());
    EXPECT_TRUE(user.boxes().empty());
    EXPECT_EQ(s.row_count(), 6);
    struct Row {
        const char* type;
        const char* cols[7];  // 11 .. 17
    } rows[] = {
        {"Passthrough", {"30-00", "6.0", kNa, kNa, kNa, kNa, kNa}},
        {"SBA (FR)", {"25-06", "12.5", kNa, kNa, kNa, kNa, kNa}},
        {"Balloon", {"07-00", "10.0", kNa, kNa, "06-05", kNa, kNa}},
        {"DUS Bond", {"10-06", "3.5", kNa, kNa, "01-05", "12-10", "06-14"}},
        {"Sequential", {kNa, kNa, "2.5", "01-06 to 12-10", kNa, kNa, kNa}},
        {"CMO-PT", {kNa, "8.5", kNa, "03-06 to 11-09", kNa, kNa, kNa}},
    };
    // Grid rows count from 1, because row 0 holds the captions, while the expected table counts
    // from 0.
    for (int r = 1; r <= 6; ++r) {
        SCOPED_TRACE(r);
        const Row& want = rows[r - 1];
        EXPECT_EQ(g().text(c::type, r), want.type);
        for (int col = c::term; col <= c::protect_end; ++col)
            EXPECT_EQ(shown(col, r), want.cols[col - c::term]) << "column " << col;
        // Loading numbers the rows in file order through the sort key and leaves the position at 0
        // and the record flag blank.
        EXPECT_EQ(g().number(c::sort_key, r), r);
        EXPECT_EQ(g().number(c::position, r), 0);
        EXPECT_EQ(g().text(c::record_flag, r), " ");
    }
    // Stored text keeps its padding in the cell: the identifier comes back at 12 characters,
    // blanks included.
    EXPECT_EQ(g().text(c::id, 1), "PT0000001   ");
    EXPECT_EQ(g().text(c::issuer, 1), "Pool Issuer              ");
    EXPECT_EQ(g().text(c::line, 1), "55  *" + part1b_rig::pad("Line title 55", 24));
    EXPECT_EQ(g().text(c::line, 2), "56  *" + part1b_rig::pad("Line title 56", 24));
    EXPECT_EQ(g().text(c::coupon, 5), "6.50");
    EXPECT_EQ(g().text(c::rsf, 5), "-0.25");
    EXPECT_EQ(mbs_tables().fr_mbs_line_list.size(), 3u);
    // A DUS bond among them: every class-dependent column is shown.
    EXPECT_EQ(shown_class_cols(), (std::vector<int>{11, 12, 13, 14, 15, 16, 17}));
    EXPECT_EQ(s.section_label().caption(), "B. FIXED-RATE MBS && CMOs");
    // Filling the cells at load must not count as an edit, or Save would be enabled on a file that
    // nobody has touched.
    EXPECT_FALSE(s.changed());
    EXPECT_FALSE(s.button(ButtonRole::Save).enabled());
}

// Marks in a stored row that are not real values must load as something the user can complete: a
// clamped type, an empty type or an empty red cell, but not the raw number.
TEST_F(Part1bScreen, Load_StoredPositionsOutsideTheListAndAnUndefinedAverageLife) {
    std::vector<Mbs> rows(4);
    rows[0].type = 15;  // beyond the list: the last type, a Balloon
    rows[1].type = -1;  // an imported row whose type is still to be chosen
    rows[2].type = 0;
    rows[3].type = 2;
    rows[3].life = -99;  // the import's mark for no value
    rows[3].window[0] = 1, rows[3].window[1] = 6, rows[3].window[2] = 1, rows[3].window[3] = 8;
    FixedRateMbs& s = open(rows);
    EXPECT_EQ(g().text(c::type, 1), "Balloon");
    // The clamped row behaves as a real Balloon. It has class 2, and its origination cell holds
    // text instead of being dark grey.
    EXPECT_EQ(s.class_of_row(1), 2);
    EXPECT_EQ(shown(c::origination, 1), "00-00");
    // Types -1 and 0 look the same on screen: no type text, class 0, and all seven class-dependent
    // cells dark grey.
    for (int r : {2, 3}) {
        SCOPED_TRACE(r);
        EXPECT_EQ(g().text(c::type, r), "");
        EXPECT_EQ(s.class_of_row(r), 0);
        for (int col = c::term; col <= c::protect_end; ++col) EXPECT_EQ(shown(col, r), kNa) << col;
    }
    // This is asked of the filled grid, so the import marks must still be recognisable there after
    // the load.
    EXPECT_TRUE(any_new_imports(g()));
    // The -99 is shown as an empty cell, and the red colour asks for the value.
    EXPECT_EQ(g().text(c::average_life, 4), "");
    EXPECT_EQ(bg(c::average_life, 4), grid::kRed);
}

// The statement date is 12-31-05, and a maturity has to be later than it: the same day is red,
// 01-01-06 is white. Two-digit years split between 69 and 70, so 70 is read as 1970 and is red,
// while 69 is read as 2069 and passes.
TEST_F(Part1bScreen, Load_AMaturityOnOrBeforeTheStatementDateIsRedWithOneReminder) {
    std::vector<Mbs> rows(4);
    rows[1].mm = 12, rows[1].dd = 31, rows[1].yy = 5;  // the statement date
    rows[2].mm = 1, rows[2].dd = 1, rows[2].yy = 6;    // the day after
    rows[3].mm = 6, rows[3].dd = 15, rows[3].yy = 70;  // 1970
    user.answer(Answer::OK);
    open(rows);
    // Rows 2 and 4 both fail, but the reminder belongs to the load and not to the row, so a single
    // queued answer is enough.
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text,
              "Maturity dates must be later than the Financial Statement Date.\n"
              "Maturity dates marked in red are before the Financial Statement Date.");
    EXPECT_EQ(user.boxes()[0].shown_title, "Reminder:");
    EXPECT_EQ(bg(c::maturity, 2), grid::kRed);
    EXPECT_EQ(bg(c::maturity, 3), grid::kWhite);
    EXPECT_EQ(bg(c::maturity, 4), grid::kRed);
    // value() gives the bare digits with a four-digit year, which shows the century chosen for the
    // two stored digits.
    EXPECT_EQ(g().value(c::maturity, 4), "06151970");

    rows = std::vector<Mbs>(1);
    rows[0].mm = 6, rows[0].dd = 15, rows[0].yy = 69;  // 2069
    open(rows);
    // The box log runs on from the first open, so a total that is still 1 means the second open
    // showed none.
    EXPECT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(g().value(c::maturity, 1), "06152069");
}

// The rows take the file's records one at a time; the whole file is read
// first, so a damage past the first rows still fails the open before any row
// is shown or reminded of (row 1 matures before the statement date).
TEST_F(Part1bScreen, Load_ADamagedLaterRecordIsReportedBeforeAnyRowIsFilled) {
    std::vector<Mbs> rows(3);
    rows[0].mm = 12, rows[0].dd = 31, rows[0].yy = 5;
    // One intact image is the source of both damaged files and of the final open, so only the
    // damage can explain a different outcome.
    const std::string whole = part1b_rig::frmbs(rows);
    // Both damages leave the first records readable. One drops the last 40 bytes. The other puts a
    // count of 4 over three records: the search starts at index 3, past the line feed of the
    // one-character first line, and so finds the end of the count line, after which the records
    // are kept.
    const struct {
        const char* name;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"last record cut short", whole.substr(0, whole.size() - 40), "Input past end of file"},
        {"a row count beyond the records", "0\r\n 4 \r\n" + whole.substr(whole.find('\n', 3) + 1),
         "Input past end of file"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        scenario_file("frmbs.dat", k.bytes);
        user.answer_when("frmbs.dat cannot be loaded", Answer::OK);
        // The log keeps the boxes of the earlier case, so each case is measured against the count
        // taken here.
        const size_t before = user.boxes().size();
        FixedRateMbs& s = open_existing();
        EXPECT_FALSE(s.is_open());
        // One box more means the load error alone. Had row 1 been filled first, its maturity would
        // have added the reminder.
        ASSERT_EQ(user.boxes().size(), before + 1);
        EXPECT_NE(user.boxes().back().box.text.find(k.error), std::string::npos) << user.boxes().back().box.text;
    }
    // The same file whole opens with its three rows and the one reminder.
    scenario_file("frmbs.dat", whole);
    // Row 1 is now filled, and its maturity on the statement date brings the reminder, which needs
    // an answer.
    user.answer(Answer::OK);
    FixedRateMbs& s = open_existing();
    EXPECT_TRUE(s.is_open());
    EXPECT_EQ(g().max_rows(), 3);
    EXPECT_EQ(bg(c::maturity, 1), grid::kRed);
    EXPECT_EQ(g().text(c::id, 3), "MBS000001   ");
}

// The edition changes the width of the risk weight column and the section caption, not the data:
// the cell holds 20.00 even while its column has width 0.
TEST_F(Part1bScreen, Load_TheRiskWeightIsShownOnlyInTheBankEdition) {
    std::vector<Mbs> rows(1);
    rows[0].risk_weight = 20;
    for (bool bank : {false, true}) {
        SCOPED_TRACE(bank);
        // Set before the open, because the width and the caption are checked directly after it.
        bank_edition = bank;
        FixedRateMbs& s = open(rows);
        EXPECT_EQ(g().col_width(c::risk_weight), bank ? 8 : 0);
        EXPECT_EQ(g().text(c::risk_weight, 1), "20.00");
        EXPECT_EQ(s.section_label().caption(), bank ? "B. FIXED-RATE MBS && ABS" : "B. FIXED-RATE MBS && CMOs");
    }
}

TEST_F(Part1bScreen, AddRow_StartsWithTheRequiredCellsRedInEitherEdition) {
    for (bool bank : {false, true}) {
        SCOPED_TRACE(bank);
        bank_edition = bank;
        FixedRateMbs& s = open({});
        s.add_row();
        ASSERT_EQ(s.row_count(), 1);
        EXPECT_TRUE(s.changed());
        // These eight cells have no default. They start empty and red, and the user has to fill
        // each of them.
        for (int col : {c::id, c::issuer, c::line, c::book, c::maturity, c::coupon, c::yield, c::type}) {
            EXPECT_EQ(bg(col, 1), grid::kRed) << col;
            EXPECT_EQ(g().text(col, 1), "") << col;
        }
        // Face value and factor start with values of their own, so they are not red like the
        // required cells.
        EXPECT_EQ(g().text(c::par, 1), "0");
        EXPECT_EQ(bg(c::par, 1), grid::kYellow);  // white, highlighted
        EXPECT_EQ(g().text(c::rsf, 1), "1.00");
        EXPECT_EQ(bg(c::rsf, 1), grid::kYellow);
        // Without a type the row has no class, so all seven cells are dark grey. Colour and width
        // are separate matters: columns 12 to 15 are nevertheless shown, as checked below.
        for (int col = c::term; col <= c::protect_end; ++col) EXPECT_EQ(shown(col, 1), kNa) << col;
        EXPECT_EQ(bg(c::risk_weight, 1), bank ? grid::kRed : grid::kDarkGrey);
        EXPECT_EQ(g().text(c::record_flag, 1), " ");
        // At most 24 characters of issuer on a new row.
        g().user_enter(c::issuer, 1, std::string(30, 'x'));
        EXPECT_EQ(g().text(c::issuer, 1), std::string(24, 'x'));
        // A row without type shows the columns its type may need.
        EXPECT_EQ(shown_class_cols(), (std::vector<int>{12, 13, 14, 15}));
    }
}

// One edit of one cell and all that must follow from it. Colour, beep and box are stated
// separately because they do not go together: a factor of 2.5 turns red and beeps without a box,
// and a blank identifier only turns red.
struct EditCase {
    const char* name;
    int row;  // of every_class(): 1 Passthrough, 3 Balloon, 4 DUS Bond, 5 Sequential
    int col;
    // For masked columns the table gives bare digits. masked_cases() turns them into the mask's
    // text before the test sees them.
    std::string typed;
    const char* message;  // nullptr: no box
    // False means that the cell must be yellow, the colour of an accepted edit.
    bool red;
    int beeps;
    // With nullptr the test makes no comparison of the text.
    const char* text_after;  // nullptr: as typed
};

// GoogleTest finds this by argument lookup and prints the case name on a failure instead of the
// bytes of the struct.
void PrintTo(const EditCase& e, std::ostream* os) { *os << e.name; }

// Limits come in pairs: 60-00 is accepted and 60-01 refused; origination 12-05 lies in the
// statement month and passes, 01-06 does not. The window 12-69 to 01-70 looks like one month, but
// 69 is read as 2069 and 70 as 1970, so its end lies before its begin. Messages are compared with
// their exact spacing.
const EditCase edit_cases[] = {
    {"term 60 years and a month", 1, c::term, "6001", "The Amortization Term must be <=  60 years.", true, 1, nullptr},
    {"term 61 years", 1, c::term, "6100", "The Amortization Term must be <=  60 years.", true, 1, nullptr},
    {"term 60 years", 1, c::term, "6000", nullptr, false, 0, "60-00"},
    {"term of nothing", 1, c::term, "0000", "The Amortization Term must be > 0.", true, 1, nullptr},
    {"term of 12 months", 1, c::term, "0512", "The number of months must be < 12", true, 1, nullptr},
    {"term of six months", 1, c::term, "0006", nullptr, false, 0, "00-06"},
    {"term of years alone", 1, c::term, "3", nullptr, false, 0, "03-00"},
    {"window into 1970", 5, c::window, "12690170", "Payment end date must be after the payment begin date.", true, 1,
     "12-69 to 01-70"},
    {"window of one month", 5, c::window, "03050305", nullptr, false, 0, "03-05 to 03-05"},
    {"window ending earlier", 5, c::window, "04050305", "Payment end date must be after the payment begin date.", true,
     1, nullptr},
    {"window begin month 13", 5, c::window, "13050106", "The begin month must be between 1 and 12", true, 1, nullptr},
    {"window end month 13", 5, c::window, "01051305", "The end month must be between 1 and 12", true, 1, nullptr},
    {"factor above 2", 1, c::rsf, "2.5", nullptr, true, 1, ""},
    {"factor of -2", 1, c::rsf, "-2", nullptr, false, 0, "-2.00"},
    {"average life .1", 5, c::average_life, "0.1", nullptr, false, 0, "0.1"},
    {"average life emptied", 5, c::average_life, "", "The Average Life must be >= .1", true, 1, nullptr},
    {"maturity on the statement date", 1, c::maturity, "12-31-05",
     "The Maturity Date must be after the Financial Statement Date.", true, 1, nullptr},
    {"maturity the day after", 1, c::maturity, "01-01-06", nullptr, false, 0, nullptr},
    {"origination in the statement month", 3, c::origination, "1205", nullptr, false, 0, "12-05"},
    {"origination the month after", 3, c::origination, "0106",
     "The Bond Origination Date must be on or before the Financial Statement Date.", true, 1, nullptr},
    {"origination month 13", 3, c::origination, "1304", "The number of months must be between 1 and 12", true, 1,
     nullptr},
    {"interest-only end month 13", 4, c::io_end, "1399", "The number of months must be between 1 and 12", true, 1,
     nullptr},
    {"interest-only end far out", 4, c::io_end, "0199", nullptr, false, 0, "01-99"},
    {"prepay-protect end month 0", 4, c::protect_end, "0014", "The number of months must be between 1 and 12", true, 1,
     nullptr},
    {"identifier of blanks", 1, c::id, "   ", nullptr, true, 0, nullptr},
    {"issuer", 1, c::issuer, "New Issuer", nullptr, false, 0, nullptr},
    {"coupon emptied", 1, c::coupon, "", nullptr, true, 0, ""},
};

class Part1bEditRule : public Part1bScreen, public ::testing::WithParamInterface<EditCase> {};

TEST_P(Part1bEditRule, ColoursTheCellAndSaysWhatIsWrong) {
    const EditCase& e = GetParam();
    FixedRateMbs& s = open(part1b_rig::every_class());
    // The answer is tied to the expected message. Cases without a message queue nothing, and the
    // box count below must then be 0.
    if (e.message) user.answer_when(e.message, Answer::OK);
    const int before = beeps();
    // The cell must be active and in edit mode before the edit can end. user_end_edit() is given
    // the finished text of the editor, so masked cells need their separators already in place.
    g().set_active_cell(e.col, e.row);
    g().set_edit_mode(true);
    g().user_end_edit(e.typed);
    EXPECT_EQ(bg(e.col, e.row), e.red ? grid::kRed : grid::kYellow);
    EXPECT_EQ(beeps() - before, e.beeps);
    EXPECT_EQ(user.boxes().size(), e.message ? 1u : 0u);
    if (e.message && !user.boxes().empty()) {
        EXPECT_EQ(user.boxes()[0].shown_title, "Reminder:");
    }
    if (e.text_after) {
        EXPECT_EQ(g().text(e.col, e.row), e.text_after);
    }
    // Refused or not, the edit counts.
    EXPECT_TRUE(s.changed());
    EXPECT_TRUE(s.button(ButtonRole::Save).enabled());
}

// Masked cells get what the mask makes of the digits typed.
std::string through_mask(const EditCase& e) {
    const bool masked = e.col == c::term || e.col == c::window || e.col == c::origination || e.col == c::io_end ||
                        e.col == c::protect_end;
    // Short input such as "3" passes unchanged, which tests a term typed as years alone. A window
    // case needs all eight digits, because substr(6, 2) throws on a text shorter than six.
    if (!masked || e.typed.size() < 4) return e.typed;
    // "0512" becomes "05-12", and for a window "12690170" becomes "12-69 to 01-70".
    std::string out = e.typed.substr(0, 2) + "-" + e.typed.substr(2, 2);
    if (e.col == c::window) out += " to " + e.typed.substr(4, 2) + "-" + e.typed.substr(6, 2);
    return out;
}

std::vector<EditCase> masked_cases() {
    std::vector<EditCase> out;
    // Taken by value, so the table keeps its bare digits and only the copy is rewritten.
    for (EditCase e : edit_cases) {
        e.typed = through_mask(e);
        out.push_back(e);
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Cases, Part1bEditRule, ::testing::ValuesIn(masked_cases()),
                         [](const ::testing::TestParamInfo<EditCase>& info) {
                             std::string name;
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // "factor of -2" becomes "factor_of__2". Names must stay distinct
                             // after this replacement.
                             for (char ch : std::string(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

// The edit rules hand over text that is already masked; here the digits themselves are entered, so
// the grid's own mask has to insert the hyphen.
TEST_F(Part1bScreen, TypedDigits_GoThroughTheMaskOfATerm) {
    open(part1b_rig::every_class());
    g().user_enter(c::term, 1, "1506");
    EXPECT_EQ(g().text(c::term, 1), "15-06");
    EXPECT_EQ(bg(c::term, 1), grid::kYellow);
}

TEST_F(Part1bScreen, FaceValue_ChangedTurnsTheBookValueRed) {
    open(part1b_rig::every_class());
    g().user_enter(c::par, 2, "900");
    // The new face value is accepted. The book value keeps its old 380 and only turns red, so the
    // user is asked to look at it again without losing it.
    EXPECT_EQ(bg(c::par, 2), grid::kYellow);
    EXPECT_EQ(bg(c::book, 2), grid::kRed);
    EXPECT_EQ(g().text(c::book, 2), "380");
}

struct TypeChange {
    const char* name;
    int row;
    // Counted from 1, whereas user_pick() counts from 0; hence the subtraction where it is used.
    int to;                    // list position
    const char* cols[7];       // 11 .. 17 afterwards
    bool red[7];               // which of them are red
    const char* factor_after;  // column 9
};

TEST_F(Part1bScreen, TypeChange_RebuildsTheCellsOfTheNewClass) {
    // Cells shared by both classes may keep their value, others are rebuilt. Balloon to DUS Bond:
    // the loaded term 07-00 becomes 30-00, 10.0 and the origination 06-05 stay, and the two end
    // dates appear as empty masks in red. Passthrough to SBA (FR): 6.0 stays, but the term is
    // emptied and red.
    const TypeChange cases[] = {
        {"Sequential to Balloon", 5, 14, {"30-00", "10.0", kNa, kNa, "", kNa, kNa}, {0, 0, 0, 0, 1, 0, 0}, "-0.25"},
        {"Balloon to DUS Bond", 3, 8, {"30-00", "10.0", kNa, kNa, "06-05", "  -  ", "  -  "}, {0, 0, 0, 0, 0, 1, 1},
         "1.00"},
        {"Passthrough to SBA (FR)", 1, 12, {"", "6.0", kNa, kNa, kNa, kNa, kNa}, {1, 0, 0, 0, 0, 0, 0}, "0.50"},
        {"Sequential to CMO-PT", 5, 7, {kNa, "10.0", kNa, "01-06 to 12-10", kNa, kNa, kNa}, {0, 0, 0, 0, 0, 0, 0},
         "-0.25"},
        {"DUS Bond to CMO-PT", 4, 7, {kNa, "3.5", kNa, "  -   to   -  ", kNa, kNa, kNa}, {0, 0, 0, 1, 0, 0, 0},
         "1.00"},
        {"CMO-PT to PAC 1", 6, 3, {kNa, kNa, "", "03-06 to 11-09", kNa, kNa, kNa}, {0, 0, 1, 0, 0, 0, 0}, "1.00"},
    };
    for (const TypeChange& t : cases) {
        SCOPED_TRACE(t.name);
        // Every case starts from a fresh load, so the change made by one case cannot reach the
        // next.
        FixedRateMbs& s = open(part1b_rig::every_class());
        g().user_pick(c::type, t.row, t.to - 1);
        ASSERT_EQ(g().text(c::type, t.row), fr_mbs_type_names()[size_t(t.to - 1)]);
        EXPECT_EQ(bg(c::type, t.row), grid::kYellow);
        for (int col = c::term; col <= c::protect_end; ++col) {
            const int i = col - c::term;
            EXPECT_EQ(shown(col, t.row), t.cols[i]) << "column " << col;
            // A cell expected as n/a needs no colour test here, since shown() has already found it
            // dark grey.
            if (t.red[i]) {
                EXPECT_EQ(bg(col, t.row), grid::kRed) << "column " << col;
            } else if (std::string(t.cols[i]) != kNa) {
                EXPECT_NE(bg(col, t.row), grid::kRed) << "column " << col;
            }
        }
        EXPECT_EQ(g().text(c::rsf, t.row), t.factor_after);
        EXPECT_TRUE(s.changed());
        // A class that lacks values after the change says so by red cells alone, without a box.
        EXPECT_TRUE(user.boxes().empty());
    }
}

// The columns shown are the union of what the rows need. Two Sequentials need 13 and 14; one
// Balloon beside a Sequential adds 11, 12 and 15; when the last Sequential goes, 13 and 14 are
// hidden again.
TEST_F(Part1bScreen, TypeChange_ShowsTheColumnsTheGridNowNeeds) {
    std::vector<Mbs> rows(2);
    for (Mbs& m : rows) {
        m.type = 2;  // Sequential
        m.life = 3;
        m.window[0] = 1, m.window[1] = 6, m.window[2] = 1, m.window[3] = 9;
    }
    open(rows);
    EXPECT_EQ(shown_class_cols(), (std::vector<int>{13, 14}));
    g().user_pick(c::type, 1, 13);  // "Balloon"
    EXPECT_EQ(shown_class_cols(), (std::vector<int>{11, 12, 13, 14, 15}));
    g().user_pick(c::type, 2, 13);
    EXPECT_EQ(shown_class_cols(), (std::vector<int>{11, 12, 15}));
    EXPECT_EQ(g().col_width(c::window), 0);
    // A hidden column keeps its cells.
    g().user_pick(c::type, 1, 7);  // "DUS Bond"
    EXPECT_EQ(shown_class_cols(), (std::vector<int>{11, 12, 15, 16, 17}));
}

}  // namespace
}  // namespace tessaly::alm
