#pragma once
// "Select Excel Graph" (window GetExcelGraphs): the chart workbooks kept in
// the almgraphs folder of the program folder. They belong to the spreadsheet
// program the desktop has for them: Start opens the chosen one with it,
// Delete removes one (never the default workbook), Refresh lists them again.
#include <memory>
#include <string>

#include "almgui/core/screen_module.h"
#include "platform/forms/forms.h"

namespace tessaly::alm {

inline constexpr const char* chart_workbook_folder = "almgraphs";
inline constexpr const char* default_chart_workbook = "default.xls";
inline constexpr const char* cannot_delete_default_workbook = "You cannot delete the default Excel Graph.";

// The name as the label shows it: a short name stands roughly centred over
// the list behind 16 - 2/3 of its length in blanks.
std::string centred_workbook_label(const std::string& name);

class GetExcelGraphs {
public:
    GetExcelGraphs();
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

    std::unique_ptr<forms::Form> form_;
    forms::ListBox* list1_ = nullptr;
    forms::Label* label1_ = nullptr;
    forms::CommandButton* command1_ = nullptr;
    forms::CommandButton* command2_ = nullptr;
    forms::CommandButton* command3_ = nullptr;
    forms::CommandButton* command4_ = nullptr;
};

GetExcelGraphs& chart_workbooks();
void destroy_chart_workbooks();

ScreenModule chart_workbooks_module();

}  // namespace tessaly::alm
