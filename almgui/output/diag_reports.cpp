/*
 * Lists diagnostic reports with tick boxes and prints the ticked ones as one packet. Loading the
 * form fills the title and file tables and resets the ticks. Printing then gathers the ticked
 * files into a temporary packet, counts its pages, asks first if there are many, and sends it to
 * the printer. Table index and grid row are the same number, which is how a tick finds its file.
 */
#include "almgui/output/diag_reports.h"

#include "almgui/core/program_state.h"
#include "almgui/output/packet_pdf.h"
#include "almgui/output/report_packet.h"
#include "almgui/output/report_printing.h"
#include "almgui/output/report_sets.h"
#include "common/work_lock.h"
#include "common/data_files.h"
#include "common/select_printer.h"
#include "platform/dialogs/dialogs.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

std::array<std::string, 21> diag_report_titles;
std::array<std::string, 21> diag_report_files;

namespace {

std::unique_ptr<DiagReportsScreen>& screen_slot() {
    static std::unique_ptr<DiagReportsScreen> screen;
    return screen;
}

}  // namespace

void fill_diag_report_tables(bool bank) {
    // Clearing both tables first leaves the entries beyond the eight filled below as empty
    // strings.
    diag_report_titles.fill("");
    diag_report_files.fill("");
    const char* rows[][2] = {{"invcash", "Investment Valuation & Cash Flow Report"},
                             {"invcashs", "Shocked Investment Valuation & Cash Flow Report"},
                             {"borrcash", "Borrowed Funds & Cash Flow Report"},
                             {"borrcshs", "Shocked Borrowed Funds & Cash Flow Report"},
                             {"convex", "Convexity Report"},
                             {"mblssw", bank ? "Commercial Loan Switches" : "Member Business Loan Switches"},
                             {"invint", "Investment Interest Report"},
                             {"invints", "Shocked investment Interest Report"}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        // Moves from the zero-based list to tables that start at 1: "invcash" goes to entry 1 and
        // so to grid row 1. Titles and files must stay in step, since the grid shows one and the
        // packet is built from the other.
        diag_report_files[i + 1] = rows[i][0];
        diag_report_titles[i + 1] = rows[i][1];
    }
}

std::string diag_pages_question(int pages) {
    // rt::str puts a blank before a number that is not negative, so 11 pages read "There are  11
    // pages" with two blanks.
    return "There are " + rt::str(static_cast<Long>(pages)) + " pages of Diagnostic Reports.\n" +
           "Do you still wish to print the Diagnostic Reports?";
}

int count_packet_pages(const std::string& packet_file_name) {
    int pages = 0;
    rt::TextReader in(rt::resolve(program_folder, packet_file_name));
    while (!in.eof()) {
        const std::string line = in.line_input();
        // The length test comes first so that an empty or one-character line is never indexed past
        // its end. The backslash must be the first character: a line starting "\F" or "\f" adds
        // one page, while an indented one adds none.
        if (line.size() >= 2 && line[0] == '\\' && (line[1] == 'F' || line[1] == 'f')) ++pages;
    }
    return pages;
}

DiagReportsScreen::DiagReportsScreen() : form_(std::make_unique<forms::Form>("DiagReports", forms::FormKind::MdiChild)) {
    forms::Form& f = *form_;
    f.set_link_topic(help_key_of("DiagReports"));
    grid1_ = &f.add<grid::Sheet>("Grid1");
    const char* buttons[][2] = {{"Command1", "&Print Reports"}, {"Command2", "Print to PD&F"}, {"Command3", "&Close"}};
    for (const auto& b : buttons) f.add<forms::CommandButton>(b[0]).set_caption(b[1]);
    button("Command1").on_click = [this] { print_reports(); };
    button("Command2").on_click = [] { show_diag_reports_pdf(); };
    button("Command3").on_click = [this] { form_->unload(); };
    grid1_->on_change = [this](int col, int row) {
        // Keeps the word beside the box in step with its value. The column and type tests leave
        // the headings and titles alone.
        if (col == 1 && grid1_->cell_type(col, row) == grid::CellType::CheckBox)
            grid1_->set_text(col, row, grid1_->value(col, row) != "0" ? "Yes" : "");
    };
    grid1_->on_key_up = [this](int& key, int) {
        // Return toggles the box of the active row, so the list can be worked from the keyboard;
        // other keys and columns are ignored.
        if (key != forms::keys::Return || grid1_->active_col() != 1) return;
        const int row = grid1_->active_row();
        grid1_->set_value(1, row, grid1_->value(1, row) == "1" ? "0" : "1");
    };
    // The "Print?" heading turns green while the grid has the focus and white when it loses it.
    grid1_->on_got_focus = [this] { grid1_->set_back_color(1, 0, grid::kGreen); };
    grid1_->on_lost_focus = [this] { grid1_->set_back_color(1, 0, grid::kWhite); };
    f.on_load = [this] { load(); };
    // Its PDF dialog prints these ticks: it goes with the screen.
    f.on_unload = [](bool&) { close_diag_reports_pdf(); };
}

void DiagReportsScreen::load() {
    form_->move((forms::screen().width() - 6800) / 2, 1000, 6800, 4000);
    grid1_->move(500, 100, 5800, 1925);
    // The buttons line up with the grid's left edge at 500, 2500 and 4500 and end at 6200, just
    // inside the grid's right edge at 6300.
    int left = grid1_->left();
    for (const char* name : {"Command1", "Command2", "Command3"}) {
        button(name).move(left, 100 + 1925 + 500, 1700, 400);
        left += 1700 + 300;
    }
    grid1_->set_max_cols(1);
    grid1_->set_max_rows(diag_report_rows);
    // Must run before the rows are written, because their titles come from this table.
    fill_diag_report_tables(bank_edition);
    grid1_->set_col_width(0, 40);
    grid1_->set_col_width(1, 8);
    grid1_->set_text(0, 0, "DIAGNOSTIC REPORTS");
    grid1_->set_text(1, 0, "    Print?");
    form_->set_caption("Diagnostic Reports ");
    for (int row = 1; row <= diag_report_rows; ++row) {
        grid1_->set_text(0, row, " " + diag_report_titles[static_cast<size_t>(row)]);
        grid1_->update(1, row, [](grid::Cell& c) {
            c.make_check_box();
            c.set_value("0");
            c.set_text("");
        });
    }
}

int DiagReportsScreen::get_reports(const std::string& packet_file_name) const {
    int count = 0;
    // The packet is created before any tick is looked at, so with nothing ticked, or with the form
    // not loaded, an empty file remains and the result is 0.
    rt::TextWriter packet(rt::resolve(program_folder, packet_file_name));
    if (form_->loaded()) {
        for (int row = 1; row <= diag_report_rows; ++row) {
            // Reads the value and not the "Yes" text; only exactly "1" counts as ticked.
            if (grid1_->cell_type(1, row) != grid::CellType::CheckBox || grid1_->value(1, row) != "1") continue;
            ++count;
            append_report_to_packet(packet, diag_report_files[static_cast<size_t>(row)] + ".rpt");
        }
    }
    // Closed before returning, because print_reports opens the same file next to count its pages.
    packet.close();
    return count;
}

void DiagReportsScreen::print_reports() {
    // Held until the method returns, so gathering, counting and printing run under one lock.
    // Without the lock nothing is done.
    const auto work = common::take_work_lock(app_title);
    if (!work) return;
    const std::string packet = common::next_temp_file_name();
    try {
        if (get_reports(packet) == 0) {
            dialogs::msgbox(no_reports_message, dialogs::Buttons::OK, dialogs::Icon::Exclamation, app_title);
            return;
        }
        const int pages = count_packet_pages(packet);
        // Ten pages print at once and eleven bring up the question. Any answer other than Yes ends
        // the print.
        if (pages > diag_pages_without_question &&
            dialogs::msgbox(diag_pages_question(pages), dialogs::Buttons::YesNo, dialogs::Icon::None, app_title) !=
                dialogs::Answer::Yes)
            return;
    } catch (const rt::RuntimeError& e) {
        dialogs::msgbox("The diagnostic reports could not be gathered.\n" + std::string(e.what()),
                        dialogs::Buttons::OK, dialogs::Icon::Exclamation, app_title);
        return;
    }
    // Stands outside the try block, so the message about gathering is not shown for an error
    // raised while printing.
    print_report_file(packet, common::print_to_pdf_way_out);
}

DiagReportsScreen& diag_reports_screen() {
    auto& slot = screen_slot();
    if (!slot) slot = std::make_unique<DiagReportsScreen>();
    return *slot;
}

// Looks at the slot first, so that asking does not build the screen.
bool diag_reports_screen_loaded() { return screen_slot() && screen_slot()->form().loaded(); }

ScreenModule diag_reports_module() {
    ScreenModule m;
    m.window = "DiagReports";
    m.open = [] { diag_reports_screen().form().show(); };
    return m;
}

}  // namespace tessaly::alm
