#pragma once
// The "Printed Reports" screen (window Reports): the engine's reports and the
// input reports, one row with a tick box each, and up to 100 named report
// sets of ticks kept in reports.ctl and reports\rportsNN.ctl. The packet it
// prints, and the one its PDF dialog writes, hold the ticked reports.
#include <array>
#include <string>
#include <vector>

#include "almgui/core/screen_module.h"
#include "almgui/output/report_packet.h"
#include "platform/forms/forms.h"
#include "platform/grid/sheet.h"

namespace tessaly::alm {

// The program-wide report tables (entry 0 unused).
extern std::array<std::string, 51> alm_report_titles;
extern std::array<std::string, 51> alm_report_files;
extern std::array<std::string, 51> input_report_titles;
extern std::array<std::string, 51> input_report_files;
// Fills the four tables with the edition's titles.
void fill_report_tables(bool bank);
// Rows of the two grids: 36 and 22 (credit union), 37 and 24 (bank).
int alm_grid_rows(bool bank);
int input_grid_rows(bool bank);

// The report sets: the set on show, the highest set in use and their names.
inline constexpr int max_report_sets = 100;
extern Integer current_report_set;
extern Integer last_report_set;
extern std::array<std::string, max_report_sets> report_set_names;

inline constexpr const char* report_sets_file = "reports.ctl";
// Reads reports.ctl into the three values above; false when it is missing or
// unreadable (the values are then set 0 with the default set's name).
bool read_report_set_list();
// Writes reports.ctl whole. Throws rt::RuntimeError when it cannot.
void save_report_set_list();

// The ticks of a set as its selection file holds them, read into the rows of
// the edition: a missing file or missing lines read as unticked.
ReportSet saved_report_set(int set_number, bool bank);

class ReportSetsScreen {
public:
    ReportSetsScreen();
    ~ReportSetsScreen();
    forms::Form& form() { return *form_; }

    grid::Sheet& Grid1() { return *grid1_; }
    grid::Sheet& Grid2() { return *grid2_; }
    forms::ListBox& List1() { return *list1_; }
    forms::EditText& fpText1() { return *text1_; }
    forms::CommandButton& button(const std::string& name) { return form_->get<forms::CommandButton>(name); }
    forms::ThreeDButton& button3d(const std::string& name) { return form_->get<forms::ThreeDButton>(name); }

    // The ticks on show, with the report tables.
    ReportSet report_set() const;
    // Reads the current set's selection file into both grids.
    void load_report_set();

    // The screen's commands (the buttons call these).
    void print_reports();
    void save_selections();
    void name_new_set();
    void delete_report_set();
    void clear_selections();

private:
    void build();
    void fit_to_room();
    void load();
    void unload(bool& cancel);
    void tick_clicked(grid::Sheet& grid, int col, int row);
    void name_entered();
    void list_clicked();
    void set_save_buttons(bool on);
    void refill_list();
    bool write_selection();

    std::unique_ptr<forms::Form> form_;
    grid::Sheet* grid1_ = nullptr;
    grid::Sheet* grid2_ = nullptr;
    forms::ListBox* list1_ = nullptr;
    forms::EditText* text1_ = nullptr;
    std::string last_grid_;
    bool loading_ = false;
    bool list_loads_ = false;
    bool naming_ = false;
};

// The screen (made on first use) and whether it is loaded.
ReportSetsScreen& report_sets_screen();
bool report_sets_screen_loaded();
// The ticks the PDF dialog prints: the screen's when it is open, otherwise
// the current set as last saved.
ReportSet report_set_to_print();
// Shows the report sets' PDF dialog (the screen's Print to PDF).
void show_report_sets_pdf();

ScreenModule report_sets_module();

inline constexpr const char* no_reports_message = "No reports selected or reports not created.";

}  // namespace tessaly::alm
