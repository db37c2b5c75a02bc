#pragma once
// The "Diagnostic Reports" screen (window DiagReports): the engine's
// diagnostic reports with a tick box each, printed as one packet. Nothing is
// kept: every opening starts unticked.
#include <array>
#include <memory>
#include <string>

#include "almgui/core/screen_module.h"
#include "platform/forms/forms.h"
#include "platform/grid/sheet.h"

namespace tessaly::alm {

// Entries 1-8 (0 unused); the screen lists 1-6.
extern std::array<std::string, 21> diag_report_titles;
extern std::array<std::string, 21> diag_report_files;
void fill_diag_report_tables(bool bank);
inline constexpr int diag_report_rows = 6;
// More pages than this are announced before printing.
inline constexpr int diag_pages_without_question = 10;

class DiagReportsScreen {
public:
    DiagReportsScreen();
    forms::Form& form() { return *form_; }
    grid::Sheet& Grid1() { return *grid1_; }
    forms::CommandButton& button(const std::string& name) { return form_->get<forms::CommandButton>(name); }

    // Appends the ticked reports to a new packet (in the program folder);
    // gives how many were ticked.
    int get_reports(const std::string& packet_file_name) const;
    void print_reports();

private:
    void load();
    std::unique_ptr<forms::Form> form_;
    grid::Sheet* grid1_ = nullptr;
};

DiagReportsScreen& diag_reports_screen();
bool diag_reports_screen_loaded();
// "There are  11 pages of Diagnostic Reports." and the question after it.
std::string diag_pages_question(int pages);
// Pages of a packet in the program folder: lines that begin with "\F".
int count_packet_pages(const std::string& packet_file_name);

ScreenModule diag_reports_module();

}  // namespace tessaly::alm
