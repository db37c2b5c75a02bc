/*
 * Describes four check-box screens as data and leaves drawing, ticking and writing to the shared
 * switch grid. Each spec function builds its description on the first call and returns the same
 * object afterwards; the screen, its module and its writer all go through that function and so
 * agree on window, file and rows. The offer-rate screen alone adds behaviour: a tick in column 2
 * first recomputes a section's offer rates and replaces fmvinc.dat, apart from the screen's own
 * file.
 */
#include "almgui/other_params/switch_screens.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "almgui/core/messages.h"
#include "almgui/param_frame/param_files.h"
#include "almgui/statement/finance_statement.h"
#include "almgui/statement/line_data.h"
#include "common/data_files.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/save_unit.h"

namespace tessaly::alm {

namespace {

// These rows are known by their line number: the title stays empty, and the last member, true for
// a section heading, is false.
std::vector<SwitchRow> line_rows(std::initializer_list<int> lines) {
    std::vector<SwitchRow> rows;
    for (int line : lines) rows.push_back({line, {}, false});
    return rows;
}

// The distressed grid's window is sized from its widths and heights.
const std::vector<OpeningStep> kCellsFirst = {OpeningStep::ReadFinanceTitles, OpeningStep::CellProperties,
                                              OpeningStep::LocateControls, OpeningStep::Headers,
                                              OpeningStep::DataFields};

}  // namespace

// ---- The offer rates of a section -------------------------------------------------------------

namespace {

// Inherits the grid's constructors and adds only the step before a tick.
class OfferRateScreen : public SwitchGridScreen {
public:
    using SwitchGridScreen::SwitchGridScreen;

private:
    // The row goes straight to seed_offer_rates, so grid rows and section records must be in the
    // same order. The hook returns nothing; a failure reaches the user through the message shown
    // there.
    void before_tick(int col, int row) override {
        if (col == 2) seed_offer_rates(row);
    }
};

// The fmvinc.dat records of each offer-rate row.
constexpr int kSectionRecords[6][2] = {{2, 25}, {26, 43}, {44, 53}, {54, 62}, {77, 82}, {83, 88}};

}  // namespace

// write_fmvinc puts out the whole file, so the file has to be read into the part5c arrays first;
// otherwise the records of the other sections would be written from whatever the arrays held. A
// row outside 1 to 6 returns false without a message. If the save fails after the loop, the arrays
// in memory keep the new offer rates.
bool seed_offer_rates(int row) {
    if (row < 1 || row > 6) return false;
    try {
        read_fmvinc();
    } catch (const rt::RuntimeError& e) {
        tell(param_file_message("fmvinc.dat", e.what()));
        return false;
    }
    // Both ends of the range belong to the section: row 3 covers records 44 to 53. A record with
    // rate mode 1 takes its market rate, one with another mode its yield.
    for (int rec = kSectionRecords[row - 1][0]; rec <= kSectionRecords[row - 1][1]; ++rec)
        part5c_offer_rate[rec] = part5c_rate_mode[rec] == 1 ? part5c_market_rate[rec] : part5c_yield[rec];
    try {
        // The commit comes last, so an error thrown while opening or writing skips it and goes to
        // the handler below.
        rt::SaveUnit unit;
        write_fmvinc(unit.add(common::open_data_file_out("fmvinc.dat")));
        unit.commit();
    } catch (const rt::RuntimeError& e) {
        tell("The offer rates could not be saved in fmvinc.dat:\n" + std::string(e.what()));
        return false;
    }
    return true;
}

// The static is not const because its prompt title is set again at every call. Callers hold a
// reference to this one object, so they see the title of the latest call; the other members stay
// as first built.
const SwitchGridSpec& allocation_spec() {
    static SwitchGridSpec spec = [] {
        SwitchGridSpec g;
        g.screen = switch_screen(Screen::Allocation_of_shares, "Allocation_of_shares", "Part 10:  OTHER PARAMETERS",
                                 "alloc.dat", "Part 10C - ALLOCATION OF SHARE DRAFTS AND SHARES");
        g.rows = line_rows({81, 82, 83, 84, 86, 87, 88, 89, 90});
        g.cols = 3;
        g.title_width = 28, g.switch_width = 12, g.header_height = 20;
        // The first heading belongs to the title column, so the list has one entry more than cols;
        // the other three specs keep to this as well.
        g.headers = {"", "Rate-Sensitive\nMonthly", "Rate-Sensitive\nQuarterly", "Non-Rate\nSensitive"};
        g.form = SwitchFileForm::EveryBox;
        g.layout = SwitchLayout::Allocation;
        g.centred_headers = false;
        return g;
    }();
    // The edition may change between openings.
    spec.screen.prompt_title = bank_edition ? "Part 10C - ALLOCATION OF CHECKING AND SAVINGS"
                                            : "Part 10C - ALLOCATION OF SHARE DRAFTS AND SHARES";
    return spec;
}

const SwitchGridSpec& distressed_spec() {
    static const SwitchGridSpec spec = [] {
        SwitchGridSpec g;
        g.screen = switch_screen(Screen::FMVInvestSwitches, "FMVInvestSwitches", "Distressed Investments",
                                 "fmvinvln.dat", "Distressed Investments");
        g.screen.opening = kCellsFirst;
        g.screen.first_row = 2;
        auto section = [](const char* t) { return SwitchRow{0, t, true}; };
        g.rows.push_back(section("A. FIXED-RATE BONDS & CDs"));
        for (int l = 48; l <= 54; ++l) g.rows.push_back({l, {}, false});
        g.rows.push_back(section("B. FIXED-RATE MORTGAGE-BACKED SECURITIES"));
        for (int l = 55; l <= 57; ++l) g.rows.push_back({l, {}, false});
        g.rows.push_back(section("C. VAR-RATE O/N, BONDS & CDS"));
        for (int l = 59; l <= 63; ++l) g.rows.push_back({l, {}, false});
        g.rows.push_back(section("D. VAR-RATE MORTGAGE-BACKED"));
        for (int l = 64; l <= 67; ++l) g.rows.push_back({l, {}, false});
        g.cols = 2;
        g.title_width = 28, g.switch_width = 20, g.header_height = 40, g.section_height = 20;
        g.headers = {" ", "Default:\nUse Either Current MKT Rate or % of Par", "Use Both\nMKT Rate and % Par"};
        g.form = SwitchFileForm::EveryBox;
        g.layout = SwitchLayout::Distressed;
        return g;
    }();
    return spec;
}

// The three columns are the states a loan category can be in, and the file form is TickedColumn
// where the two specs above use EveryBox. The rows cover two runs of lines, 2 to 6 and 22 to 25.
const SwitchGridSpec& convexity_spec() {
    static const SwitchGridSpec spec = [] {
        SwitchGridSpec g;
        g.screen = switch_screen(Screen::CONVEXSwitches, "CONVEXSwitches", "Switches for Loan Convexity",
                                 "convswch.dat", "Consumer Loan Convexity Switches");
        g.rows = line_rows({2, 3, 4, 5, 6, 22, 23, 24, 25});
        g.cols = 3;
        g.title_width = 28, g.switch_width = 12, g.header_height = 30;
        g.headers = {"Loan Categories", "Convexity\n is off", "Real Estate\nLoan Convexity\n is on",
                     "Consumer\nLoan Convexity\n is on"};
        g.form = SwitchFileForm::TickedColumn;
        g.layout = SwitchLayout::Convexity;
        return g;
    }();
    return spec;
}

const SwitchGridSpec& offer_rate_spec() {
    static const SwitchGridSpec spec = [] {
        SwitchGridSpec g;
        g.screen = switch_screen(Screen::OfferRate, "OfferRate", "Switches for Current Offer/Reinvestment Rates",
                                 "offer.dat", "Offer Rate Switches");
        for (const char* t : {"Fixed-Rate Loans", "Variable-Rate Loans", "Fixed-Rate Investments",
                              "Variable-Rate Investments", "Member Certificates", "Borrowed Funds"})
            g.rows.push_back({0, t, false});
        g.cols = 2;
        g.title_width = 28, g.switch_width = 17, g.header_height = 30;
        g.headers = {"Category", "Use Current\nMarket\nRates", "Use Current Offer/\nReinvestment\nRates"};
        g.form = SwitchFileForm::SecondColumn;
        g.layout = SwitchLayout::OfferRate;
        return g;
    }();
    return spec;
}

namespace {

// write wants a status by reference, but these writers have no caller to pass it to, so a local
// one is given and dropped.
void save_switches(const SwitchGridSpec& spec, const std::string& file_name) {
    Integer no_status = 0;
    if (ParamScreen* s = open_param_screen(spec.screen.window)) s->write(file_name, no_status);
}

}  // namespace

void save_pt_10c(const std::string& file_name) { save_switches(allocation_spec(), file_name); }
void save_fmv_invest_switches(const std::string& file_name) { save_switches(distressed_spec(), file_name); }
void save_convex_switches(const std::string& file_name) { save_switches(convexity_spec(), file_name); }
void save_offer_rate(const std::string& file_name) { save_switches(offer_rate_spec(), file_name); }

// The maker calls allocation_spec() again when it runs, so the prompt title is set for the edition
// in force at that moment. Saving and printing share one writer, which leaves the status
// untouched.
ScreenModule allocation_module() {
    ScreenModule m = param_screen_module(allocation_spec().screen, [] {
        auto s = std::make_unique<SwitchGridScreen>(allocation_spec());
        return std::unique_ptr<ParamScreen>(std::move(s));
    });
    m.writer = [](const std::string& f, Integer&) { save_pt_10c(f); };
    m.print_writer = m.writer;
    return m;
}

// The three option screens: Save and the closing prompt write them, the
// save-all, the run and Print Data pass them by.
namespace {
// Takes the print writer away and keeps the rest of what param_screen_module sets up; the three
// modules below differ only in spec and maker.
ScreenModule option_module(const SwitchGridSpec& spec, std::function<std::unique_ptr<ParamScreen>()> make) {
    ScreenModule m = param_screen_module(spec.screen, std::move(make));
    m.print_writer = nullptr;
    return m;
}
}  // namespace

ScreenModule distressed_module() {
    return option_module(distressed_spec(), [] { return std::make_unique<SwitchGridScreen>(distressed_spec()); });
}
ScreenModule convexity_module() {
    return option_module(convexity_spec(), [] { return std::make_unique<SwitchGridScreen>(convexity_spec()); });
}
// Must make an OfferRateScreen: a plain SwitchGridScreen would take the ticks without seeding the
// rates.
ScreenModule offer_rate_module() {
    return option_module(offer_rate_spec(), [] { return std::make_unique<OfferRateScreen>(offer_rate_spec()); });
}

}  // namespace tessaly::alm
