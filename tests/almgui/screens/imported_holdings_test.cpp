// A broker's CSV export through to the holdings screens: each investment
// format's fixture staged by the one parser and taken in by the Update with
// Imported Data of the four screens of the program's list; and one import
// walked through the program's own menus, merged on the Part 1B screen,
// completed by the user and saved.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "almgui/bonds/bond_tables.h"
#include "almgui/bonds/fixed_rate_bonds.h"
#include "almgui/bonds/variable_rate_bonds.h"
#include "almgui/bonds/vr_bond_tables.h"
#include "almgui/holdings/grid_screen.h"
#include "almgui/import/invest_formats.h"
#include "almgui/mbs_borrowed/fixed_rate_mbs.h"
#include "almgui/mbs_borrowed/variable_rate_mbs.h"
#include "almgui/screens/screen_list.h"
#include "almgui/shell/main_menu.h"
#include "almgui/shell/main_window_commands.h"
#include "common/csv_text.h"
#include "platform/forms/forms.h"
#include "tests/almgui/bonds/statement_fixture.h"
#include "tests/almgui/import/import_rig.h"
#include "tests/almgui/mbs_borrowed/part1b_rig.h"

namespace tessaly::alm {
namespace {

using dialogs::Answer;
using import::InvestPart;

const char* const offer_text = "Imported Investment updates are available";
const char* const magenta_text =
    "Lines in Magenta were already in the ALM database, but not in the imported investment file.";

ScreenModule imported_module_of(const std::string& window) {
    for (const ScreenModule& m : screen_modules())
        if (m.window == window) return m;
    throw std::out_of_range(window);
}

// The import rig's scenario, with what the holdings screens read when they
// open: a statement date of 12-31-05, the statement and its titles, the line
// data and the index rates.
class ImportedHoldings : public test_rig::ImportRig {
protected:
    void SetUp() override {
        ImportRig::SetUp();
        clear_screen_modules();
        set_menu_enabler([](const std::string&, bool) {});
        forms::screen().set_size(24000, 18000);
        scenario_file("almdates.dat", " 12 \r\n 31 \r\n 5 \r\n");
        scenario_file("financex.ttl", part1b_rig::finance_titles());
        scenario_file("finance.dat", test_rig::finance_file());
        scenario_file("fmvinc.dat", test_rig::fmvinc_file());
        scenario_file("index.dat", "Cost of Funds\r\nHouse Index\r\n 5 \r\n 4.5 \r\n 4 \r\n 3.5 \r\n 4 \r\n 4.25 \r\n"
                                   " 4.5 \r\n 1 \r\n 2 \r\n");
    }
    void TearDown() override {
        set_menu_enabler(nullptr);
        clear_screen_modules();
        ImportRig::TearDown();
    }
};

// ---- Every format into every Part ------------------------------------------------------

// What a screen shows of one imported holding. The amounts are thousands in
// whole numbers and the CPR and average life have one decimal, as the
// screens' cells keep them; a date that was not month/day/year shows empty.
struct Shown {
    const char* id;
    const char* issuer;
    const char* par;
    const char* book;
    const char* maturity;
    const char* coupon;
    const char* yield;
    // The mortgage Parts.
    const char* cpr = "";
    const char* average_life = "";
    const char* window = "";
    const char* dated = "";  // 1B the origination, 1D the reset
};

Shown mbs(Shown h, const char* cpr, const char* average_life, const char* window, const char* dated) {
    h.cpr = cpr, h.average_life = average_life, h.window = window, h.dated = dated;
    return h;
}

// The holdings the fixtures share, each in the place its markers send it to
// in most formats. The formats differ in what they carry of the mortgage
// values and in the extra rows some of them have.
// "12345", "SMITH, JOHN" in quotes, "1,234,567.89" in quotes.
const Shown smith{"000012345", "SMITH JOHN", "250", "1235", "06-15-31", "4.25", "4.5"};
// "1234567890ABCDE", an empty yield.
const Shown gnma{"1234567890AB", "GNMA II", "100", "99", "06-15-31", "6", "0"};
const Shown fhlmc{"3137EAEN1", "FHLMC POOL 12345678901234", "500", "501", "02-01-30", "0.125", "0.25"};
// "12/31/2025 0:00": the time of day is no part of the year.
const Shown treasury{"912828ABC", "US TREASURY N/B", "1000", "999", "12-31-25", "5", "5.1"};
// "  31418CXY2  ", "3.5%".
const Shown home_loan{"31418CXY2", "FED HOME LN BK", "75", "74", "11-15-44", "3.5", "3.75"};
constexpr const char* no_window = "00-00 to 00-00";
// An average life of 3.25 in the one-decimal cell: halves round away from zero.
const Shown treasury_b = mbs(treasury, "8.5", "3.3", no_window, "07-19");
// A window start month of 0 is no window: the screen keeps its own text
// ("00-00 to 00-00" on a new row).
Shown home_loan_d(const char* window, const char* reset, const char* cpr = "15") {
    return mbs(home_loan, cpr, "0.8", window, reset);
}

struct FormatCase {
    Integer code;
    const char* name;
    std::array<std::vector<Shown>, 4> parts;  // 1A, 1B, 1C, 1D
};
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

const FormatCase kFormats[] = {
    {1, "finser", {{{smith}, {treasury_b}, {fhlmc}, {home_loan_d("06-27 to 06-32", "08-26")}}}},
    {2, "raymond_james", {{{smith}, {treasury_b}, {fhlmc}, {home_loan_d("06-27 to 06-32", "08-26")}}}},
    {3, "alloya", {{{smith}, {treasury_b}, {fhlmc}, {home_loan_d("06-27 to 06-32", "08-26")}}}},
    {4, "vining_sparks", {{{smith}, {treasury_b}, {fhlmc}, {home_loan_d(no_window, "06-26")}}}},
    {5,
     "amherst",
     {{{smith, gnma}, {treasury_b}, {fhlmc},
       {home_loan_d("06-27 to 06-32", "03-27")}}}},
    {6, "ftn", {{{smith, gnma}, {treasury_b}, {fhlmc}, {home_loan_d(no_window, "07-26")}}}},
    // No CPR in the format: a new row starts with the usual 10.
    {7,
     "fimac",
     {{{smith, gnma}, {mbs(treasury, "10", "3.3", no_window, "07-19")}, {fhlmc},
       {home_loan_d(no_window, "11-26", "10")}}}},
    {8,
     "first_empire",
     {{{}, {mbs(smith, "12", "5.5", no_window, "03-20"), treasury_b}, {},
       {mbs(fhlmc, "0", "7", no_window, "04-26"), home_loan_d(no_window, "08-26")}}}},
    {9, "performance_trust", {{{smith}, {treasury_b}, {fhlmc}, {home_loan_d(no_window, "08-26")}}}},
};

// The columns a Part's screen shows the staged values in.
struct PartCase {
    const char* window;
    InvestPart staging;
    const char* status_file;
    int id, issuer, par, book, maturity, coupon, yield;
    int cpr = 0, average_life = 0, pay_window = 0, dated = 0, type = 0;  // the mortgage Parts
};

namespace a = part1a_col;
namespace b = part1b_col;
namespace cc = part1c_col;
namespace d = part1d_col;
const PartCase kParts[] = {
    {"Fixed_Rate_Bonds", InvestPart::Part1A, "Part1A_update_status.dat", a::id, a::issuer, a::par, a::book,
     a::maturity, a::coupon, a::yield},
    {"Fixed_Rate_MBS", InvestPart::Part1B, "Part1B_update_status.dat", b::id, b::issuer, b::par, b::book, b::maturity,
     b::coupon, b::yield, b::cpr, b::average_life, b::window, b::origination, b::type},
    {"Variable_Rate_Bonds", InvestPart::Part1C, "Part1C_update_status.dat", cc::id, cc::issuer, cc::par, cc::book,
     cc::maturity, cc::coupon, cc::yield},
    {"Variable_Rate_MBS", InvestPart::Part1D, "Part1D_update_status.dat", d::id, d::issuer, d::face, d::book,
     d::maturity, d::coupon, d::yield, d::cpr, d::average_life, d::window, d::reset, d::type},
};

class EveryFormatIntoTheScreens : public ImportedHoldings, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(EveryFormatIntoTheScreens, AnEmptyGridTakesOneRowPerStagedHoldingWithTheExportsValues) {
    const FormatCase& f = GetParam();
    const import::ParseOutcome out = import::stage_invest_lines(
        *import::invest_format(f.code),
        common::csv_lines(test::read_bytes(test::fixture("import/invest/" + std::string(f.name) + ".csv"))));
    ASSERT_FALSE(out.failed()) << out.failure;
    ASSERT_EQ(out.records.size(), 4u);

    for (size_t p = 0; p < 4; ++p) {
        const PartCase& part = kParts[p];
        const std::vector<Shown>& want = f.parts[p];
        SCOPED_TRACE(part.window);
        // The files as the import run leaves them.
        std::string staged;
        for (const std::string& record : out.records[p]) staged += record + "\r\n";
        scenario_file(import::invest_staging_name(part.staging), staged);
        scenario_file(part.status_file, out.records[p].empty() ? "0\r\n" : "1\r\n");

        const ScreenModule module = imported_module_of(part.window);
        clear_screen_modules();
        install_screen_module(module);
        std::unique_ptr<GridScreen> screen = module.grid_screen();
        scenario_file(screen->spec().data_file, " 0 \r\n 0 \r\n");
        user.clear_log();
        if (!want.empty()) user.answer_when(offer_text, Answer::OK);
        screen->open();
        ASSERT_TRUE(screen->is_open());
        forms::CommandButton& update = screen->button(ButtonRole::Update);
        EXPECT_EQ(update.enabled(), !want.empty()) << "the offer follows the status file";
        if (want.empty()) {
            EXPECT_TRUE(screen->close());
            continue;
        }
        user.clear_log();
        ASSERT_TRUE(update.user_click());
        EXPECT_TRUE(user.boxes().empty()) << "an empty grid has no row the import lacks";

        grid::Sheet& g = screen->grid();
        ASSERT_EQ(screen->row_count(), static_cast<int>(want.size()));
        for (size_t i = 0; i < want.size(); ++i) {
            const Shown& h = want[i];
            const int r = static_cast<int>(i) + 1;
            SCOPED_TRACE(h.id);
            EXPECT_EQ(g.text(part.id, r), h.id);
            EXPECT_EQ(g.text(part.issuer, r), h.issuer);
            EXPECT_EQ(g.value(part.par, r), h.par);
            EXPECT_EQ(g.value(part.book, r), h.book);
            EXPECT_EQ(g.text(part.maturity, r), h.maturity);
            EXPECT_EQ(g.value(part.coupon, r), h.coupon);
            EXPECT_EQ(g.value(part.yield, r), h.yield);
            // What the import filled is not left red for the user to retype:
            // yellow on the current row 1, white below it. (A blank issuer or
            // maturity is still to be entered.)
            const struct {
                int col;
                bool filled;
            } imported[] = {{part.id, true},     {part.issuer, *h.issuer != '\0'},
                            {part.par, true},    {part.book, true},
                            {part.maturity, *h.maturity != '\0'},
                            {part.coupon, true}, {part.yield, true}};
            for (const auto& c : imported) {
                if (!c.filled) continue;
                EXPECT_EQ(g.back_color(c.col, r), r == 1 ? grid::kYellow : grid::kWhite) << "column " << c.col;
            }
            if (!part.cpr) continue;
            EXPECT_EQ(g.value(part.cpr, r), h.cpr);
            EXPECT_EQ(g.value(part.average_life, r), h.average_life);
            EXPECT_EQ(g.text(part.pay_window, r), h.window);
            EXPECT_EQ(g.text(part.dated, r), h.dated);
            // The security type is the user's to choose.
            EXPECT_EQ(g.back_color(part.type, r), grid::kRed);
        }
        EXPECT_TRUE(screen->changed());
        EXPECT_FALSE(update.enabled());
        user.answer_when("Do you wish to save the changes in", Answer::No);
        EXPECT_TRUE(screen->close());
        EXPECT_EQ(scenario_bytes(part.status_file), "0\r\n") << "a merged offer is withdrawn on closing";
    }
}

INSTANTIATE_TEST_SUITE_P(InvestFormats, EveryFormatIntoTheScreens, ::testing::ValuesIn(kFormats),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- One import walked through the program's menus ----------------------------------------

// The main window as the program builds it, with every screen of the list.
class ImportThroughTheMenus : public ImportedHoldings {
protected:
    void SetUp() override {
        ImportedHoldings::SetUp();
        bank_edition = false;
        main = std::make_unique<forms::Form>("main", forms::FormKind::MdiMain);
        build_main_menu(main->menu(), bank_edition);
        install_screens();
        install_main_window_commands(*main);
        main->show();
    }
    void TearDown() override {
        if (FixedRateMbs* s = part1b_screen(); s && s->is_open()) {
            if (s->changed()) user.answer_when("Do you wish to save the changes in", Answer::No);
            s->close();
        }
        main.reset();
        set_import_investments_driver(nullptr);
        set_import_mbls_driver(nullptr);
        ImportedHoldings::TearDown();
    }
    forms::MenuItem& item(const char* name) { return main->menu().item(name); }

    std::unique_ptr<forms::Form> main;
};

// A First Empire export sends two holdings to Part 1B: "12345", which the
// screen holds as a Passthrough, and a Treasury-coded CMO it does not hold.
// Its SBA pool is not in the export.
TEST_F(ImportThroughTheMenus, FirstEmpireExportMergedIntoPartOneBCompletedAndSaved) {
    std::vector<part1b_rig::Mbs> held = part1b_rig::every_class();
    held.resize(2);
    held[0].id = "12345";
    held[0].issuer = "Smith Pool";
    scenario_file("frmbs.dat", part1b_rig::frmbs(held));
    scenario_file("Part1B_update_status.dat", "0\r\n");
    export_file("first_empire.csv", test::read_bytes(test::fixture("import/invest/first_empire.csv")));

    // Import > First Empire Format, the file chosen in the exports folder.
    choose("first_empire.csv");
    user.answer_when("REMINDER MESSAGE!", Answer::OK);
    ASSERT_TRUE(item(import::import_format(8)->menu_item).user_click());
    EXPECT_EQ(user.texts(), (std::vector<std::string>{
                                "REMINDER MESSAGE!\n\nIn order to complete the Investment Import Process,\n"
                                "activate the Enter Data screens for Parts 1B and 1D\n"
                                "and click the Update with Imported Data Commands."}));
    EXPECT_EQ(scenario_bytes("InvestFile.csv"), test::read_bytes(test::fixture("import/invest/first_empire.csv")));
    EXPECT_EQ(scenario_bytes("Part1B_update_status.dat"), "1\r\n");

    // Enter Data > 1B offers the import; the user takes it.
    user.clear_log();
    user.answer_when(offer_text, Answer::OK);
    ASSERT_TRUE(item("enter_part1b").user_click());
    FixedRateMbs* s = part1b_screen();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->is_open());
    user.answer_when(magenta_text, Answer::OK);
    ASSERT_TRUE(s->button(ButtonRole::Update).user_click());
    ASSERT_EQ(user.boxes().size(), 2u);

    namespace c = part1b_col;
    grid::Sheet& g = s->grid();
    ASSERT_EQ(s->row_count(), 3);
    // "12345" is the staged "000012345": the export's values, the screen's
    // identification, type and line.
    EXPECT_EQ(g.text(c::id, 1), part1b_rig::pad("12345", 12));
    EXPECT_EQ(g.text(c::issuer, 1), part1b_rig::pad("Smith Pool", 25));
    EXPECT_EQ(g.text(c::type, 1), "Passthrough");
    EXPECT_EQ(g.value(c::par, 1), "250");
    EXPECT_EQ(g.text(c::maturity, 1), "06-15-31");
    EXPECT_EQ(g.value(c::cpr, 1), "12");
    EXPECT_EQ(g.back_color(c::id, 2), grid::kMagenta);  // the SBA pool
    EXPECT_EQ(g.text(c::id, 3), "912828ABC");
    EXPECT_EQ(g.text(c::issuer, 3), "US TREASURY N/B");

    auto red_cells = [&g](int row) {
        std::vector<int> cols;
        for (int col = 1; col <= c::risk_weight; ++col)
            if (g.back_color(col, row) == grid::kRed) cols.push_back(col);
        return cols;
    };
    // Issued 07-19, after the statement date: the origination's own rule
    // leaves it red, as it would a typed one.
    EXPECT_EQ(red_cells(3), (std::vector<int>{c::line, c::type, c::window, c::origination}));

    // The user gives the new holding its type, statement line and original
    // term (21 years: it matures in 2025), and saves; the writer asks to
    // confirm the first holding's par and book.
    g.user_pick(c::type, 3, 0);  // Passthrough: no window
    g.user_pick(c::line, 3, 1);  // line 56
    EXPECT_EQ(red_cells(3), std::vector<int>{c::term});
    g.user_enter(c::term, 3, "2100");
    EXPECT_EQ(red_cells(3), std::vector<int>{});
    EXPECT_EQ(g.value(c::cpr, 3), "8.5") << "the imported CPR outlives the type's rebuild";
    user.clear_log();
    user.answer_when("The Par Value and the Book Value for the following bonds differs by 15% or more", Answer::OK);
    ASSERT_TRUE(s->button(ButtonRole::Save).user_click());
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_NE(user.boxes()[0].box.text.find("12345"), std::string::npos);
    EXPECT_FALSE(s->changed());
    test_rig::expect_golden("frmbs_after_first_empire_import.dat", scenario_bytes("frmbs.dat"));
    // Part 1B's offer is withdrawn; Part 1D's still waits.
    EXPECT_EQ(scenario_bytes("Part1B_update_status.dat"), "0\r\n");
    EXPECT_EQ(scenario_bytes("Part1D_update_status.dat"), "1\r\n");
}

}  // namespace
}  // namespace tessaly::alm
