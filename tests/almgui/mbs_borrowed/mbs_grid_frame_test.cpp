// The holdings frame on the 1B descriptor of the screen list's module: 17
// input columns, the risk weight in the bank edition, the type column whose
// classes show and hide columns 11-17, the payment window in column 14 with
// its hidden sort key in 19, positions in 20 and the record flag in 21,
// loaded from frmbs.dat records through the shared record description by a
// screen of this test's own (so no rule of the 1B screen's joins in).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "almgui/core/program_state.h"
#include "almgui/core/screen_writers.h"
#include "almgui/holdings/grid_screen.h"
#include "almgui/holdings/holdings_file.h"
#include "almgui/mbs_borrowed/fixed_rate_mbs.h"
#include "almgui/mbs_borrowed/mbs_types.h"
#include "almgui/statement/screen_rules.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/application.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/textfile.h"
#include "tests/support/test_support.h"

namespace tessaly::alm {
namespace {

using dialogs::Answer;

namespace col {
// Columns 4 to 9 have no name here; fill_row addresses them by number. The class-dependent columns
// run from term to protect_end without a gap, and shown_class_cols relies on that when it loops
// over them.
constexpr int id = 1, issuer = 2, line = 3, type = 10, term = 11, cpr = 12, life = 13, window = 14,
              origination = 15, io_end = 16, protect_end = 17, risk_weight = 18, key = 19, position = 20, flag = 21;
}

// Handed to the base class by each MbsShaped, so a screen that is reopened within a test gets the
// same variable as the one before it.
Integer mbs_rows = 0;

// The 1B descriptor as the screen list's module builds it.
GridScreenSpec mbs_shaped_spec() { return part1b_module().grid_screen()->spec(); }

// Cuts off the fraction and pads to two digits: 5 gives "05", 12 gives "12". Values of 100 and
// above keep all their digits, and a negative value would come out as "0-1", so callers pass
// months, years and terms.
std::string two(double v) {
    const int n = static_cast<int>(v);
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// Supplies the base class with what is particular to this sheet: read_data_file keeps the records,
// fill_row turns one of them into cells, and sort_key_col names the column a sort goes by.
class MbsShaped : public GridScreen {
public:
    explicit MbsShaped(GridScreenSpec spec = mbs_shaped_spec()) : GridScreen(std::move(spec), mbs_rows) {}

protected:
    // The records have to be stored here because fill_row gets nothing but a row number. Moving
    // them out of f leaves f.head intact, so the validity and row count can still be returned
    // afterwards.
    FileHead read_data_file(rt::TextReader& in) override {
        HoldingsFile f = read_holdings_file(in, frmbs_layout(), 1000);
        records_ = std::move(f.records);
        return {f.head.validity, f.head.row_count};
    }
    void D_set_list_values() override { mbs_tables().fr_mbs_type_list = fr_mbs_type_names(); }
    // The clicked column goes in as c. For the payment window the text "12-69 to 01-70" would sort
    // by month, so the order has to come from the key column instead.
    int sort_key_col(int c) override { return pay_window_sort_col(grid(), row_count(), c, col::window, col::key); }
    // Rows count from 1 and records_ from 0. The at() makes a row without a record throw instead
    // of reading past the end.
    void fill_row(int r) override {
        const HoldingsRecord& rec = records_.at(size_t(r - 1));
        auto item = [&](const char* name) -> const HoldingsItem& {
            return rec.items[holdings_field(frmbs_layout(), name)];
        };
        auto n = [&](const char* name) { return item(name).number; };
        put_text(col::flag, r, item("flag").text);
        put_text(col::id, r, item("id").text);
        put_text(col::issuer, r, item("issuer").text);
        // The file holds the line as a code and the cell takes a list position: the 55 that
        // write_frmbs stores becomes item 1.
        put_item(col::line, r, int(n("line")) - 54);
        put_number(4, r, Single(n("par")));
        put_number(5, r, Single(n("book")));
        put_date(6, r, Long(n("maturity_month")), Long(n("maturity_day")), Long(n("maturity_year")));
        put_number(7, r, Single(n("coupon")));
        put_number(8, r, Single(n("yield")));
        put_number(9, r, Single(n("rsf")));
        put_item(col::type, r, int(n("type")));
        // The class, not the type itself, decides which of columns 11 to 17 apply. Class 3, for
        // example, fills 11, 12, 15, 16 and 17 and marks 13 and 14 as not applicable, while class
        // 4 fills just 13 and 14.
        const int k = class_of_fr_mbs_index(Integer(n("type")));
        // Takes the value as text for both kinds of cell. A Float column gets it back as a number
        // through rt::val, the others get the text as it is. Where the class rules the column out,
        // the cell is marked and the text is ignored.
        auto applies = [&](int c, bool yes, const std::string& text) {
            if (!yes)
                put_not_applicable(c, r);
            else if (column(c).kind != CellKind::Float)
                put_text(c, r, text);
            else
                put_number(c, r, Single(rt::val(text)));
        };
        // 30 years and 0 months read "30-00".
        applies(col::term, k >= 1 && k <= 3, two(n("term_years")) + "-" + two(n("term_months")));
        applies(col::cpr, k != 0 && k != 4, rt::cstr(Single(n("cpr"))));
        applies(col::life, k == 4, rt::cstr(Single(n("average_life"))));
        // The default window of a Holding, {1, 5, 12, 10}, reads "01-05 to 12-10".
        applies(col::window, k == 4 || k == 5,
                two(n("window_begin_month")) + "-" + two(n("window_begin_year")) + " to " +
                    two(n("window_end_month")) + "-" + two(n("window_end_year")));
        // The three dates in columns 15 to 17 are fixed texts, not record values. The tests look
        // at whether these columns apply, not at what they contain.
        applies(col::origination, k == 2 || k == 3, "01-05");
        applies(col::io_end, k == 3, "01-06");
        applies(col::protect_end, k == 3, "01-07");
        put_number(col::risk_weight, r, Single(n("risk_weight")));
        // The key starts as the row number, which is just the load order. Sorting by payment
        // window puts date keys in its place, as the 20000000 in the sort test shows.
        put_number(col::key, r, Single(r));
        put_number(col::position, r, Single(r));
    }

private:
    std::vector<HoldingsRecord> records_;
};

// The tests build this with braces, as in {"A", 2, {1, 70, 12, 75}}, so the order of the members
// matters. Members left out keep the defaults.
struct Holding {
    std::string id;
    int type = 2;  // "Sequential"
    // Begin month, begin year, end month, end year, with two-digit years.
    int window[4] = {1, 5, 12, 10};
};

class MbsGridFrame : public ::testing::Test {
protected:
    void SetUp() override {
        // The resets come first, since they would otherwise wipe the folders and scenario number
        // set below.
        forms::app().reset();
        reset_program_state();
        program_folder = dir.path().string();
        scenario_folders[1] = "ALM01";
        current_scenario = 1;
        data_location = "alm";
        app_title = "CU/Tessaly";
        std::filesystem::create_directory(dir / "ALM01");
        scenario_file("almdates.dat", " 12 \r\n 31 \r\n 5 \r\n");
        // 0 means that no imported updates wait. A test that wants the reminder overwrites this
        // file before it opens the screen.
        scenario_file("Part1B_update_status.dat", " 0 \r\n");
        user.install();
        // A message box that no test has prepared an answer for becomes a test failure.
        user.on_unexpected([](const std::string& what) { ADD_FAILURE() << what; });
        set_menu_enabler([](const std::string&, bool) {});
        // Counts its calls and, with refuse set, reports status -1, which makes the screen ask
        // whether to save the data anyway. It captures this, so TearDown has to unregister it
        // before the fixture goes.
        register_screen_writer(Screen::Fixed_Rate_MBS, [this](const std::string&, Integer& status) {
            ++writes;
            if (refuse) status = -1;
        });
    }
    void TearDown() override {
        // The screen goes first, while the application and program state it was built on are still
        // in place.
        screen.reset();
        set_menu_enabler(nullptr);
        clear_screen_writers();
        reset_program_state();
        forms::app().reset();
    }
    void scenario_file(const std::string& name, const std::string& bytes) { dir.write("ALM01/" + name, bytes); }
    std::string scenario_bytes(const std::string& name) { return dir.read("ALM01/" + name); }

    // frmbs.dat of these holdings, written through the record description.
    void write_frmbs(const std::vector<Holding>& holdings) {
        const HoldingsLayout& layout = frmbs_layout();
        rt::TextWriter out((dir / "ALM01" / "frmbs.dat").string());
        write_holdings_head(out, false, int(holdings.size()));
        for (const Holding& h : holdings) {
            HoldingsRecord rec;
            // The setters below index into items by field position, so it needs its full size
            // beforehand.
            rec.items.resize(layout.size());
            auto set = [&](const char* name, double v) { rec.items[holdings_field(layout, name)].number = v; };
            // Gives the ValueText fields a filler. It has to run before the flag, id and issuer
            // are set, or it could overwrite them.
            for (size_t i = 0; i < layout.size(); ++i)
                if (layout[i].kind == HoldingsField::Kind::ValueText) rec.items[i].text = "1";
            rec.items[holdings_field(layout, "flag")].text = " ";
            rec.items[holdings_field(layout, "id")].text = h.id;
            rec.items[holdings_field(layout, "issuer")].text = "Issuer";
            set("line", 55);
            set("maturity_month", 6), set("maturity_day", 30), set("maturity_year", 30);
            set("type", h.type);
            set("term_years", 30), set("cpr", 6), set("average_life", 4);
            set("window_begin_month", h.window[0]), set("window_begin_year", h.window[1]);
            set("window_end_month", h.window[2]), set("window_end_year", h.window[3]);
            write_holdings_record(out, layout, rec);
        }
        out.close();
    }
    // Reads whatever is in the scenario folder, so a test can reopen what an earlier screen saved.
    // The old screen is destroyed first; without the reset, make_unique would build the new one
    // while the old still lived. References from an earlier open() are dead afterwards.
    MbsShaped& open(GridScreenSpec spec = mbs_shaped_spec()) {
        screen.reset();
        screen = std::make_unique<MbsShaped>(std::move(spec));
        screen->open();
        return *screen;
    }
    // Overwrites frmbs.dat first. To reopen saved data, call open() without holdings.
    MbsShaped& open(const std::vector<Holding>& holdings) {
        write_frmbs(holdings);
        return open();
    }
    grid::Sheet& g() { return screen->grid(); }
    // The row order as one string, built from the first letter of each id: rows A0000001 and
    // B0000001 give "AB". A row with an empty id adds nothing, so the string can be shorter than
    // the sheet.
    std::string ids() {
        std::string out;
        for (int r = 1; r <= g().max_rows(); ++r) out += g().text(col::id, r).substr(0, 1);
        return out;
    }
    // A hidden column is one of width 0.
    std::vector<int> shown_class_cols() {
        std::vector<int> out;
        for (int c = col::term; c <= col::protect_end; ++c)
            if (g().col_width(c) > 0) out.push_back(c);
        return out;
    }

    // Members are destroyed in reverse order, so the folder outlives the user and the screen.
    test::TempDir dir;
    dialogs::ScriptedUser user;
    std::unique_ptr<MbsShaped> screen;
    int writes = 0;
    bool refuse = false;
};

// "AB" gives the ids A0000001 and B0000001, both with the default type and window.
std::vector<Holding> named(const std::string& letters) {
    std::vector<Holding> out;
    for (char c : letters) out.push_back({std::string(1, c) + "0000001"});
    return out;
}

// With the writer refusing and the user saying Yes, the data file shrinks to a marker and the row
// count, and the rows themselves live on in frmbs.ss2.
TEST_F(MbsGridFrame, DraftMarker_OpensFromTheSheetWithItsRowCount) {
    MbsShaped& s = open(named("ABCDEFGHIJKL"));
    ASSERT_EQ(s.row_count(), 12);
    refuse = true;
    s.set_changed();
    user.answer_when("Part 1B input has errors or is incomplete.\nDo you wish to save the data anyway?", Answer::Yes);
    s.save();
    EXPECT_BYTES_EQ("1\r\n 12 \r\n", scenario_bytes("frmbs.dat"));
    ASSERT_TRUE(std::filesystem::exists(dir / "ALM01" / "frmbs.ss2"));
    ASSERT_TRUE(s.close());

    // Opened without holdings, so the draft stays on disk. The ids can now come from the saved
    // sheet alone, as frmbs.dat no longer has any records.
    MbsShaped& again = open();
    ASSERT_TRUE(again.is_open());
    EXPECT_EQ(again.row_count(), 12);
    EXPECT_EQ(ids(), "ABCDEFGHIJKL");
    // Shows that the count of 12 was really taken over: a new row becomes the 13th in both the
    // screen and the sheet.
    again.add_row();
    EXPECT_EQ(again.row_count(), 13);
    EXPECT_EQ(g().max_rows(), 13);
}

// The limit is inclusive: 1000 rows load, and the next one is refused with a reminder and without
// marking the screen as changed.
TEST_F(MbsGridFrame, AddRow_StopsAtAThousandRows) {
    MbsShaped& s = open(std::vector<Holding>(1000, Holding{"X"}));
    ASSERT_EQ(s.row_count(), 1000);
    user.answer(Answer::OK);
    s.add_row();
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text, "Number of bonds must be <= 1000.");
    EXPECT_EQ(user.boxes()[0].shown_title, "Reminder:");
    EXPECT_EQ(s.row_count(), 1000);
    EXPECT_EQ(g().max_rows(), 1000);
    EXPECT_FALSE(s.changed());

    // Deleting brings the count to 999, so the following add fits again and shows no second
    // reminder.
    user.answer(Answer::Yes);
    s.delete_row();
    s.add_row();
    EXPECT_EQ(s.row_count(), 1000);
    EXPECT_EQ(user.boxes().size(), 2u);  // only the delete question
}

// Expected order is C (not applicable), then E and B (both January 1970, in load order), D (1971)
// and A, whose 69 is read as 2069.
TEST_F(MbsGridFrame, PaymentWindowSort_ByTheWidenedStartWithDarkGreyFirst) {
    std::vector<Holding> rows = {
        {"A", 2, {12, 69, 1, 70}},  // 2069
        {"E", 2, {1, 70, 6, 80}},   // 1970, as B
        {"C", 1},                   // a pool: the window does not apply
        {"B", 2, {1, 70, 12, 75}},
        {"D", 2, {1, 71, 1, 72}},
    };
    open(rows);
    ASSERT_EQ(g().back_color(col::window, 3), grid::kDarkGrey);
    g().user_click(col::window, 0);
    EXPECT_EQ(ids(), "CEBDA");
    // A second left click sorts ascending again; it does not reverse the order.
    g().user_click(col::window, 0);
    EXPECT_EQ(ids(), "CEBDA");
    // Descending is not the plain mirror image of CEBDA, which would be ADBEC: E stays ahead of B
    // because equal keys keep their order.
    g().user_right_click(col::window, 0);
    EXPECT_EQ(ids(), "ADEBC");
    // The marks travel with their rows.
    EXPECT_EQ(g().back_color(col::window, 5), grid::kDarkGrey);
    // A window without digits reads as month 0 of 2000.
    screen->put_text(col::window, 1, "");
    // Row 1 is A after the descending sort. A would come last with its old 2069 too, so the order
    // alone proves little; the key of 20000000 shows that the blank was read, and it still lies
    // behind the 1971 of D.
    g().user_click(col::window, 0);
    EXPECT_EQ(ids(), "CEBDA");
    EXPECT_EQ(g().number(col::key, 5), 20000000);
    EXPECT_EQ(ids().back(), 'A');
}

// All holdings share the issuer "Issuer", so any change of order would come from the sort itself.
// The third pass checks ascending again after a descending sort.
TEST_F(MbsGridFrame, Sort_EqualValuesKeepTheirOrderBothWays) {
    open(named("QWERT"));
    for (bool ascending : {true, false, true}) {
        SCOPED_TRACE(ascending);
        if (ascending)
            g().user_click(col::issuer, 0);
        else
            g().user_right_click(col::issuer, 0);
        EXPECT_EQ(ids(), "QWERT");
    }
}

TEST_F(MbsGridFrame, Closing_AnswersDecideWhatIsWritten) {
    // The bytes are taken before a screen opens, as the reference for the closes that must leave
    // the file alone.
    const std::string stored = [&] {
        write_frmbs(named("AB"));
        return scenario_bytes("frmbs.dat");
    }();
    MbsShaped& s = open();
    refuse = true;

    // Cancel at the first question stops the close before the writer runs, and sets
    // close_cancelled.
    s.set_changed();
    user.answer(Answer::Cancel);
    EXPECT_FALSE(s.close());
    EXPECT_TRUE(close_cancelled);
    EXPECT_TRUE(s.is_open());
    EXPECT_EQ(writes, 0);

    // Cleared by hand so that the check below can tell that No to the second question does not set
    // it.
    close_cancelled = false;
    // Yes asks for a save, the writer refuses, and No then declines the draft. The file stays as
    // it was and the screen stays changed, which is why the next close asks again.
    user.answer(Answer::Yes).answer(Answer::No);
    EXPECT_FALSE(s.close());
    EXPECT_EQ(user.boxes().back().box.text,
              "Part 1B input has errors or is incomplete.\nDo you wish to save the data anyway?");
    EXPECT_FALSE(close_cancelled);
    EXPECT_TRUE(s.changed());
    EXPECT_EQ(scenario_bytes("frmbs.dat"), stored);

    user.answer(Answer::No);
    EXPECT_TRUE(s.close());
    EXPECT_EQ(scenario_bytes("frmbs.dat"), stored);
    EXPECT_FALSE(part_open[Screen::Fixed_Rate_MBS]);

    MbsShaped& again = open();
    again.set_changed();
    // Yes to both questions writes the draft and clears the changed mark, yet close() still
    // returns false.
    user.answer(Answer::Yes).answer(Answer::Yes);
    EXPECT_FALSE(again.close());  // the screen stays open after a refused check
    EXPECT_BYTES_EQ("1\r\n 2 \r\n", scenario_bytes("frmbs.dat"));
    EXPECT_TRUE(std::filesystem::exists(dir / "ALM01" / "frmbs.ss2"));
    EXPECT_FALSE(again.changed());
}

// Enter goes to the next column that applies and, past the last one, to column 1 of the next row.
// The yellow mark in the id column has to follow the active row.
TEST_F(MbsGridFrame, EnterWalk_EndsAtTheEditionsLastColumnAndSkipsDarkGrey) {
    struct Case {
        const char* name;
        bool bank;
        int type;  // of both rows
        int from_col, from_row, to_col, to_row;
    } cases[] = {
        {"credit union: past column 17", false, 8, col::protect_end, 1, 1, 2},
        {"bank: on to the risk weight", true, 8, col::protect_end, 1, col::risk_weight, 1},
        {"bank: past the risk weight", true, 8, col::risk_weight, 1, 1, 2},
        {"a CMO row skips term and CPR", false, 2, col::type, 1, col::life, 1},
        {"a pool row skips 13-17", false, 1, col::cpr, 1, 1, 2},
        {"the last row stays the last", false, 8, col::protect_end, 2, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to be set before open(), which fetches the descriptor and builds the screen from it.
        bank_edition = c.bank;
        open(std::vector<Holding>{{"A", c.type}, {"B", c.type}});
        g().set_active_cell(c.from_col, c.from_row);
        EXPECT_EQ(g().user_press_key(forms::keys::Return), 0);
        EXPECT_EQ(g().active_col(), c.to_col);
        EXPECT_EQ(g().active_row(), c.to_row);
        EXPECT_EQ(g().back_color(col::id, c.to_row), grid::kYellow);
    }
}

// Type 1 is a pool, to which both term and CPR apply, so both cells can be edited. The term cell
// refuses the full stop with a beep; the numeric CPR cell takes it silently.
TEST_F(MbsGridFrame, Keys_AFullStopInAPictureCellIsRefused) {
    open(std::vector<Holding>{{"A", 1}});
    // The application's counter runs on, so the test compares differences.
    const int beeps = forms::app().beeps();
    g().set_active_cell(col::term, 1);
    g().user_type("3.");
    EXPECT_EQ(forms::app().beeps() - beeps, 1);
    EXPECT_EQ(g().edit_text().find('.'), std::string::npos);
    g().user_cancel_edit();
    g().set_active_cell(col::cpr, 1);
    g().user_type("3.");
    EXPECT_EQ(g().edit_text(), "3.");
    EXPECT_EQ(forms::app().beeps() - beeps, 1);
}

// Typing 0 after "-0.00" either leaves the text alone or gives "-0.000". The dropped key makes no
// beep, unlike a refused one.
TEST_F(MbsGridFrame, Keys_AZeroAfterNegativeZeroIsDroppedWhereTheScreenSaysSo) {
    for (bool drops : {false, true}) {
        SCOPED_TRACE(drops);
        GridScreenSpec spec = mbs_shaped_spec();
        spec.drop_zero_after_negative_zero = drops;
        // The overload that takes holdings accepts no descriptor, so the file is written
        // separately before open(spec).
        write_frmbs(named("A"));
        open(spec);
        screen->put_text(col::issuer, 1, "-0.00");
        g().set_active_cell(col::issuer, 1);
        g().set_edit_mode(true);
        const int beeps = forms::app().beeps();
        g().user_type("0");
        EXPECT_EQ(g().edit_text(), drops ? "-0.00" : "-0.000");
        EXPECT_EQ(forms::app().beeps(), beeps);
        g().user_cancel_edit();
    }
}

// On the pool in row 2 the click still moves the active row but opens no editor. The term does
// apply to that row, yet a click there opens none either, so the single-click editor belongs to
// the window column.
TEST_F(MbsGridFrame, Click_OpensThePaymentWindowsEditorUnlessItDoesNotApply) {
    open(std::vector<Holding>{{"A", 2}, {"B", 1}});
    g().user_click(col::window, 1);
    EXPECT_TRUE(g().edit_mode());
    g().user_cancel_edit();
    g().user_click(col::window, 2);
    EXPECT_FALSE(g().edit_mode());
    EXPECT_EQ(g().active_row(), 2);
    g().user_click(col::term, 2);
    EXPECT_FALSE(g().edit_mode());
}

TEST_F(MbsGridFrame, ClassColumns_FollowLoadsEditsAndRowOperations) {
    MbsShaped& s = open(std::vector<Holding>{{"A", 2}, {"B", 3}, {"C", 9}});  // Sequential, PAC 1, HECM
    EXPECT_EQ(shown_class_cols(), (std::vector<int>{13, 14}));
    // The columns shown are the union over all rows: the bond adds 11, 12, 15, 16 and 17, and the
    // two remaining rows still need 13 and 14.
    g().user_pick(col::type, 2, 7);  // "DUS Bond"
    EXPECT_EQ(shown_class_cols(), (std::vector<int>{11, 12, 13, 14, 15, 16, 17}));
    EXPECT_EQ(g().col_width(col::window), 14);
    user.answer(Answer::Yes);
    // delete_row works on the active row, so this picks the bond. Without it the extra columns go
    // away again.
    g().set_active_cell(1, 2);
    s.delete_row();
    EXPECT_EQ(shown_class_cols(), (std::vector<int>{13, 14}));
    // A row without type yet shows 12 to 15 for its entry from Add Row on, so
    // the window has its width before the first entry.
    s.add_row();
    EXPECT_EQ(shown_class_cols(), (std::vector<int>{12, 13, 14, 15}));
    g().user_enter(col::id, 3, "N0000001");
    EXPECT_EQ(shown_class_cols(), (std::vector<int>{12, 13, 14, 15}));
    user.answer_when("Are you sure you want to delete ALL entries in this screen?", Answer::Yes);
    s.clear_all_rows();
    EXPECT_TRUE(shown_class_cols().empty());
}

TEST_F(MbsGridFrame, PendingImports_AreOfferedAndASaveBeforeTheUpdateKeepsThem) {
    scenario_file("Part1B_update_status.dat", " 1 \r\n");
    // The answer is queued before open(), because the reminder appears while the screen opens.
    user.answer(Answer::OK);
    MbsShaped& s = open(named("A"));
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text,
              "Imported Investment updates are available, select the \"Update with Imported Data\" button in the next "
              "screen.");
    EXPECT_EQ(user.boxes()[0].shown_title, "Reminder:");
    EXPECT_TRUE(s.button(ButtonRole::Update).enabled());
    EXPECT_TRUE(import_pending[2]);
    // A normal save calls the writer once but leaves the 1 in the status file, so the updates are
    // still on offer.
    s.set_changed();
    s.save();
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(scenario_bytes("Part1B_update_status.dat"), " 1 \r\n");

    // The test sets the status back itself. After the save nothing is unsaved, so close() asks
    // nothing and the box count stays at 1 through the reopening.
    scenario_file("Part1B_update_status.dat", " 0 \r\n");
    ASSERT_TRUE(s.close());
    MbsShaped& again = open();
    EXPECT_FALSE(again.button(ButtonRole::Update).enabled());
    EXPECT_EQ(user.boxes().size(), 1u);
}

// The yellow mark moves to the clicked row with either setting; what the setting decides is
// whether the active cell goes along.
TEST_F(MbsGridFrame, RightClick_MovesTheActiveCellOnlyWhereTheScreenSaysSo) {
    for (bool activates : {false, true}) {
        SCOPED_TRACE(activates);
        GridScreenSpec spec = mbs_shaped_spec();
        spec.right_click_activates = activates;
        write_frmbs(named("AB"));
        open(spec);
        g().set_active_cell(1, 1);
        g().user_right_click(col::cpr, 2);  // a column without a toggle
        EXPECT_EQ(g().active_col(), activates ? col::cpr : 1);
        EXPECT_EQ(g().back_color(col::id, 2), grid::kYellow);
        // A right click on the id toggles the column's width, here to 7, and moves the active cell
        // with either setting.
        g().user_right_click(col::id, 2);  // the toggle makes it active anyway
        EXPECT_EQ(g().col_width(col::id), 7);
        EXPECT_EQ(g().active_col(), col::id);
        EXPECT_EQ(g().active_row(), 2);
    }
}

}  // namespace
}  // namespace tessaly::alm
