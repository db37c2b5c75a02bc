/*
 * Builds the workbook picker window and carries out its buttons on the files of one graphs folder.
 * The name label links the parts: a click in the list writes the chosen name into it, and Start
 * and Delete read the name back from there, not from the list. An empty label therefore means that
 * nothing is chosen, and both actions then do nothing. Loading the window, Refresh and a delete
 * attempt that got past its question all list the folder again.
 */
#include "common/chart_workbooks.h"

#include <algorithm>
#include <cmath>

#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/process/process.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/encoding.h"
#include "platform/settings/settings.h"

namespace tessaly::common {

namespace {

forms::Font workbook_font(bool underline) {
    forms::Font f;
    f.bold = true;
    f.underline = underline;
    return f;
}

}  // namespace

std::string no_workbook_opener_message(const std::string& workbook, const std::string& again) {
    return workbook +
           " cannot be opened: no program on this computer opens Excel workbooks. Install xdg-utils and a "
           "spreadsheet program such as LibreOffice Calc (sudo apt-get install xdg-utils libreoffice-calc), then " +
           again + ".";
}

std::string no_workbook_opener_message(const std::string& name) {
    return no_workbook_opener_message("The Excel graph " + name, "press Start again");
}

// A name of 11 characters such as default.xls gives 16 - 22/3 = 8.67, rounded to 9 blanks in
// front. At 24 characters the formula reaches 0, and longer names are returned as they are. The
// blanks are only for show: selected_name trims them off before the name is used as a file name.
std::string centred_workbook_label(const std::string& name) {
    if (name.size() >= 25) return name;
    const long blanks = std::lround(16.0 - 2.0 * static_cast<double>(name.size()) / 3.0);
    return std::string(static_cast<size_t>(std::max(0L, blanks)), ' ') + name;
}

GetExcelGraphs::GetExcelGraphs(ChartWorkbookContext context)
    : context_(std::move(context)),
      form_(std::make_unique<forms::Form>("GetExcelGraphs", forms::FormKind::MdiChild)) {
    forms::Form& f = *form_;
    // The parameter was moved into context_ by the initializer, so the constructor body must read
    // the member and not `context`.
    f.set_link_topic(context_.help_key);
    f.set_caption("Select Excel Graph");
    f.set_max_button(false);
    auto& label2 = f.add<forms::Label>("Label2");
    label2.set_caption("Select Excel Graph to be Opened");
    auto& label3 = f.add<forms::Label>("Label3");
    label3.set_caption("Excel graphs");
    label1_ = &f.add<forms::Label>("Label1");
    // A file name may hold an "&".
    label1_->set_use_mnemonic(false);
    list1_ = &f.add<forms::ListBox>("List1");
    command1_ = &f.add<forms::CommandButton>("Command1");
    command3_ = &f.add<forms::CommandButton>("Command3");
    command4_ = &f.add<forms::CommandButton>("Command4");
    command2_ = &f.add<forms::CommandButton>("Command2");
    command1_->set_caption("&Start");
    command3_->set_caption("&Delete");
    command4_->set_caption("&Refresh");
    command2_->set_caption("&Close");
    for (forms::Label* l : {&label2, &label3}) l->set_font(workbook_font(true));
    for (forms::Control* c : std::initializer_list<forms::Control*>{label1_, list1_, command1_, command2_, command3_,
                                                                    command4_})
        c->set_font(workbook_font(false));

    label2.move(480, 240, 6300, 300);
    label3.move(480, 720, 3600, 300);
    label1_->move(480, 1080, 3600, 300);
    list1_->move(480, 1440, 3600, 3600);
    int top = 1440;
    // The order here is the order on screen: Start at 1440, Delete at 2140, Refresh at 2840 and
    // Close at 3540.
    for (forms::CommandButton* b : {command1_, command3_, command4_, command2_}) {
        b->move(4560, top, 1800, 500);
        top += 700;
    }

    // The handlers capture `this`, so the object must stay at its address for as long as its form
    // can raise events.
    list1_->on_click = [this] { label1_->set_caption(centred_workbook_label(list1_->text())); };
    command1_->on_click = [this] { start_workbook(); };
    command3_->on_click = [this] { delete_workbook(); };
    command4_->on_click = [this] { load_list(); };
    command2_->on_click = [this] { form_->unload(); };
    f.on_load = [this] {
        // The place is worked out at load, from the screen as it is then: a width of 15360 gives
        // left (15360 - 7410) / 2 = 3975 and top 850.
        const int top_edge = forms::screen().width() > 12100 ? 850 : 830;
        form_->move((forms::screen().width() - 7410) / 2, top_edge, 7410, 6000);
        load_list();
    };
}

std::string GetExcelGraphs::folder() const { return rt::resolve(program_folder, context_.folder); }

void GetExcelGraphs::tell(const std::string& text) const {
    dialogs::msgbox(text, dialogs::Buttons::OK, dialogs::Icon::Exclamation, context_.app_title());
}

std::string GetExcelGraphs::selected_name() const { return rt::trim(label1_->caption()); }

void GetExcelGraphs::load_list() {
    list1_->clear();
    for (const std::string& name : rt::list(folder(), "*.xls")) list1_->add_item(name);
    // Emptied before a row is selected, so that a folder without workbooks leaves no earlier name
    // for Start or Delete to act on.
    label1_->set_caption("");
    if (list1_->list_count() > 0) list1_->set_list_index(0);
}

void GetExcelGraphs::start_workbook() {
    const std::string name = selected_name();
    if (name.empty()) return;
    // The workbooks' macros find the program folder through this value.
    settings::save_setting("ZometApps", "VORSK8", "CurrentDirectory", program_folder);
    // Once the spreadsheet program runs it reports what it cannot open; a
    // computer without one would otherwise show nothing at all.
    const process::Started started = process::open_document(rt::join(folder(), name));
    if (!started) tell(no_workbook_opener_message(name) + "\n" + started.message);
}

void GetExcelGraphs::delete_workbook() {
    const std::string name = selected_name();
    if (name.empty()) return;
    if (name == default_chart_workbook) {
        dialogs::msgbox(cannot_delete_default_workbook, dialogs::Buttons::OK, dialogs::Icon::None, context_.app_title());
        return;
    }
    if (dialogs::msgbox("Are you sure you want to delete " + name + "?", dialogs::Buttons::YesNo,
                        dialogs::Icon::None, context_.app_title()) != dialogs::Answer::Yes)
        return;
    const std::string path = rt::join(folder(), name);
    // The name must pass as a plain data name as well as exist, because the path built from it
    // goes to remove_file. Either failure gives the same message.
    if (!rt::is_plain_data_name(name) || !rt::exists_file(path)) {
        tell("The Excel graph " + name + " is no longer in the " + context_.folder + " folder.");
    } else {
        try {
            rt::remove_file(path);
        } catch (const rt::RuntimeError& e) {
            tell("The Excel graph " + name + " could not be deleted:\n" + e.what());
        }
    }
    // Reached after a failed delete too, so the list shows what the folder holds now; the early
    // returns above leave the list and the selection alone.
    load_list();
}

}  // namespace tessaly::common
