#pragma once
// "Select Excel Graph" (window GetExcelGraphs): the chart workbooks kept in
// a graphs folder of the program folder (almgraphs in Palvera, krgraphs in
// the key-ratio program). They belong to the spreadsheet program the desktop
// has for them: Start opens the chosen one with it, Delete removes one (never
// the default workbook), Refresh lists them again.
#include <functional>
#include <memory>
#include <string>

#include "platform/forms/forms.h"

namespace tessaly::common {

inline constexpr const char* default_chart_workbook = "default.xls";
inline constexpr const char* cannot_delete_default_workbook = "You cannot delete the default Excel Graph.";

// The name as the label shows it: a short name stands roughly centred over
// the list behind 16 - 2/3 of its length in blanks.
std::string centred_workbook_label(const std::string& name);

// The message when no program opens a workbook: `workbook` is what could not
// be opened ("The Excel graph x.xls"), `again` how the user tries once more
// after installing ("press Start again"). Both programs tell the same
// packages to install.
std::string no_workbook_opener_message(const std::string& workbook, const std::string& again);
// Start's message for a workbook of the graphs folder.
std::string no_workbook_opener_message(const std::string& name);

// What the program gives the window.
struct ChartWorkbookContext {
    // The graphs folder, a bare name in the program folder.
    std::string folder;
    // The window's link topic, from which the program's help finds the
    // window's help context.
    std::string help_key;
    // Title of every message box.
    std::function<std::string()> app_title;
};

class GetExcelGraphs {
public:
    explicit GetExcelGraphs(ChartWorkbookContext context);
    forms::Form& form() { return *form_; }
    forms::ListBox& List1() { return *list1_; }
    forms::Label& Label1() { return *label1_; }
    forms::CommandButton& Command1() { return *command1_; }  // "&Start"
    forms::CommandButton& Command2() { return *command2_; }  // "&Close"
    forms::CommandButton& Command3() { return *command3_; }  // "&Delete"
    forms::CommandButton& Command4() { return *command4_; }  // "&Refresh"

    // Lists the folder again and selects the first workbook.
    void load_list();
    void start_workbook();
    void delete_workbook();

private:
    std::string selected_name() const;
    std::string folder() const;
    void tell(const std::string& text) const;

    ChartWorkbookContext context_;
    std::unique_ptr<forms::Form> form_;
    forms::ListBox* list1_ = nullptr;
    forms::Label* label1_ = nullptr;
    forms::CommandButton* command1_ = nullptr;
    forms::CommandButton* command2_ = nullptr;
    forms::CommandButton* command3_ = nullptr;
    forms::CommandButton* command4_ = nullptr;
};

}  // namespace tessaly::common
