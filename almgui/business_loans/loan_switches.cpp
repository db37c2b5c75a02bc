/*
 * Runs the screen that picks which Part feeds each business-loan line, and saves the choice
 * together with the statement lines it affects. set_data_fields keeps a snapshot of the loaded
 * boxes and of the lines with an amount, and tick_allowed judges a click by that snapshot. write
 * puts the new switches in memory first, because the four rebuilds work from them there, and only
 * then goes to disk. The grid row order is held in three places that must agree:
 * mbls_switches_spec, loan_switch_rows and switch_number_of_row.
 */
#include "almgui/business_loans/loan_switches.h"

#include "almgui/business_loans/part1e_writer.h"
#include "almgui/business_loans/part1f_writer.h"
#include "almgui/business_loans/part1g_writer.h"
#include "almgui/business_loans/part1h_writer.h"
#include "almgui/holdings/holdings_writer.h"
#include "almgui/statement/line_data.h"
#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/runtime/errors.h"

namespace tessaly::alm {

namespace {

// The grid rows of switch numbers 0-8; row 5 heads the variable-rate lines.
constexpr std::array<int, 9> loan_switch_rows = {1, 2, 3, 4, 6, 7, 8, 9, 10};

// The inverse of loan_switch_rows: row 4 gives 3 and row 6 gives 4. The heading, row 5, must not
// be passed, as it would give 3 as well.
int switch_number_of_row(int row) { return row <= 4 ? row - 1 : row - 2; }

constexpr const char* loan_switches_window = "MBLsSwitches";

}  // namespace

const SwitchGridSpec& mbls_switches_spec() {
    // Built on the first call and kept, so the returned reference stays valid; later calls only
    // renew the edition's wording in it.
    static SwitchGridSpec spec = [] {
        SwitchGridSpec g;
        g.screen = switch_screen(Screen::MBLsSwitches, loan_switches_window, "Switches for Member Business Loans",
                                 "mbllines.dat", "Member Business Loan Switches");
        g.screen.prompt = PromptForm::TrailingBlank;
        g.screen.save = SaveRule::StatusDecides;
        g.screen.change_by_handler_only = true;
        for (int line : {22, 23, 24, 25}) g.rows.push_back({line});
        g.rows.push_back({0, "Variable-Rate Categories", true, {"Use Part 1F", "Use Part 1H", "Use Part 7"}});
        for (int line : {37, 38, 39, 40, 44}) g.rows.push_back({line});
        g.cols = 3;
        g.title_width = 28, g.switch_width = 12, g.header_height = 20, g.section_height = 20;
        g.headers = {"Fixed-Rate Categories", "Use Part 1E", "Use Part 1G", "Use Part 6"};
        g.form = SwitchFileForm::EveryBox;
        g.layout = SwitchLayout::LoanLines;
        return g;
    }();
    // The edition may change between openings.
    spec.screen.caption = bank_edition ? "Switches for Commercial Loans" : "Switches for Member Business Loans";
    spec.screen.prompt_title = bank_edition ? "Switches for Commercial Loans" : "Member Business Loan Switches";
    return spec;
}

MblsSwitches::MblsSwitches() : SwitchGridScreen(mbls_switches_spec()) {
    forms::Font bold;
    bold.bold = true;
    note().set_font(bold);
}

std::string MblsSwitches::set_data_fields() {
    const std::string problem = SwitchGridScreen::set_data_fields();
    if (!problem.empty()) {
        // The base class returns a problem as text; here it becomes an error, 53 when the file is
        // missing and 62 for anything else, with the text added.
        if (!common::data_file_exists(spec().data_file)) throw rt::RuntimeError(53, spec().data_file);
        throw rt::RuntimeError(62, spec().data_file + ": " + problem);
    }
    // Has to follow the base call, which loads the boxes. Columns count from 1 on the grid and
    // from 0 in saved_choice.
    for (size_t k = 0; k < loan_switch_rows.size(); ++k) {
        for (int c = 1; c <= 3; ++c) saved_choice[k][static_cast<size_t>(c - 1)] = ticked(c, loan_switch_rows[k]);
        line_has_amount[k] = finance_amount[static_cast<size_t>(mbl_switch_lines[k])] != 0;
    }
    return {};
}

// The column the file held when the screen opened, or any column of a line
// that was $0 then.
bool MblsSwitches::tick_allowed(int col, int row) {
    // Row 6, column 2 reads saved_choice[4][1]. On a line with an amount, only a click on the
    // column that was loaded passes.
    const auto k = static_cast<size_t>(switch_number_of_row(row));
    return saved_choice[k][static_cast<size_t>(col - 1)] || !line_has_amount[k];
}

void MblsSwitches::tick_refused(int, int row) {
    dialogs::msgbox("Amount entered on Line# " + grid().text(0, row) +
                        "\n in Part 4--Financial Statement must be $0 before\n"
                        "selecting a different screen for that line to utilize.",
                    dialogs::Buttons::OK, dialogs::Icon::None, app_title);
}

std::string MblsSwitches::closing_question() const { return closing_question_of(mbls_switches_spec().screen); }

void MblsSwitches::set_labels() {
    form().set_caption(mbls_switches_spec().screen.caption);
    // The line numbers in the heading are plain text and have to be kept in step with the rows of
    // mbls_switches_spec.
    heading()->set_caption(bank_edition ? "Switches for Commercial Loans: Lines 22-25, 37-40 and 44"
                                        : "Switches for Member Business Loans: Lines 22-25, 37-40 and 44");
    note().set_caption(
        std::string(bank_edition
                        ? "If the Commercial Loan Screens in Parts 1E, 1F, 1G or 1H are selected below for any \n"
                        : "If the Member Business Loan Screens in Parts 1E, 1F, 1G or 1H are selected below for any ") +
        "categories, the data for those loan categories must be entered in Parts 1E, 1F, 1G or 1H " +
        "rather than in Part 4, Part 6, or Part 7 of the Program. ");
}

void MblsSwitches::write(const std::string& file_name, Integer& status) {
    // The same boxes in two forms: 1 or 0 by switch number and column for memory, and text lines
    // for the file.
    std::array<std::array<Integer, 3>, 9> records{};
    for (size_t k = 0; k < loan_switch_rows.size(); ++k)
        for (int c = 1; c <= 3; ++c) records[k][static_cast<size_t>(c - 1)] = ticked(c, loan_switch_rows[k]) ? 1 : 0;
    const std::vector<std::string> lines = file_lines();

    // The rebuilds see the new switches, in memory until the unit is in
    // place: a save that fails puts the old ones back.
    const auto before = line_switch;
    // Whatever throws from here on, a rebuild that cannot read its file included, ends in the
    // catch below, so line_switch does not stay ahead of the files.
    try {
        set_mbls_switches(records);
        std::vector<LineSums> parts;
        // A Part whose rebuild returns no sums is left out of `parts`.
        for (auto rebuilt : {rebuilt_lines_pt_1e, rebuilt_lines_pt_1f, rebuilt_lines_pt_1g, rebuilt_lines_pt_1h})
            if (std::optional<LineSums> sums = rebuilt()) parts.push_back(std::move(*sums));
        const bool saved = save_with_statement_lines(
            [&](rt::SaveUnit& unit) {
                rt::TextWriter& out = unit.add(common::open_data_file_out(file_name));
                for (const std::string& line : lines) out.write_line(line);
            },
            parts);
        // False is a refusal, not an error: the old switches come back and the caller gets -1. On
        // success status is left as it came in.
        if (!saved) {
            line_switch = before;
            status = -1;
        }
    } catch (...) {
        line_switch = before;
        throw;
    }
}

void save_mbls_switches(const std::string& file_name) {
    Integer status = 0;
    // The status goes no further: by the time write sets it to -1, the user has had the message
    // and the old switches are back.
    if (ParamScreen* s = open_param_screen(loan_switches_window)) s->write(file_name, status);
}

// Only the screen's Save and its closing prompt write the switches: the
// save-all, the run and Print Data pass them by.
ScreenModule mbls_switches_module() {
    ScreenModule m = param_screen_module(mbls_switches_spec().screen, [] { return std::make_unique<MblsSwitches>(); });
    m.writer = [](const std::string& file_name, Integer&) { save_mbls_switches(file_name); };
    m.print_writer = nullptr;
    return m;
}

}  // namespace tessaly::alm
