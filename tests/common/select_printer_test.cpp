// The printer choice: what it lists and preselects, and what it hands back.
#include <gtest/gtest.h>

#include "common/select_printer.h"
#include "tests/common/viewer_rig.h"

namespace tessaly::test {
namespace {

using common::SelectPrinter;

// Holds the two variables that the dialog answers through, plus a record of what it showed. The
// starting values are ones no test expects from a shown dialog: -2 is no list index, and
// "untouched" is no printer, so a result that was never written stands out.
struct ChoiceRig {
    std::string selected_printer_name = "untouched";
    bool printer_select_cancelled = false;
    std::vector<std::string> listed;
    int selected_index = -2;
    std::string label;

    // Shows the dialog; `act` is what the user does once it is up.
    void show(std::function<void(SelectPrinter&)> act) {
        // Queued before the call below, since that call returns only when the dialog has closed.
        forms::app().script_modal("SelectPrinter", [this, act](forms::Form& f) {
            auto& d = dynamic_cast<SelectPrinter&>(f);
            // The flag started as false, so the dialog code has raised it by now. Only a confirmed
            // choice lowers it again, which lets every other way out count as cancel.
            EXPECT_TRUE(printer_select_cancelled) << "the flag is on while the dialog is up";
            for (int i = 0; i < d.List1.list_count(); ++i) listed.push_back(d.List1.list(i));
            // Recorded before act runs, because act may select another entry and closes the
            // dialog.
            selected_index = d.List1.list_index();
            label = d.Label1.caption();
            act(d);
        });
        common::show_select_printer(selected_printer_name, printer_select_cancelled);
        // A script still pending means the dialog never came up, and the checks inside the script
        // would have been skipped without a failure.
        EXPECT_EQ(forms::app().pending_modal_scripts(), 0u);
    }
};

// Replaces the whole printer collection, then picks the current one by exact name. The order
// matters: the name is looked up among the printers just installed.
void set_printers(const std::vector<std::string>& names, const std::string& current) {
    std::vector<std::shared_ptr<print::Printer>> list;
    for (const std::string& n : names) list.push_back(std::make_shared<print::RecordingPrinter>(n));
    print::printers().reset(list);
    print::printers().set_current(current, print::Match::Exact);
}

TEST(SelectPrinter, LeavesOutThePdfPrinterAndPreselectsTheCurrentOne) {
    ViewerRig rig;
    set_printers({"A", "ZOMETPDF450", "B"}, "B");
    ChoiceRig choice;
    choice.show([](SelectPrinter& d) { d.Command1.user_click(); });
    EXPECT_EQ(choice.listed, (std::vector<std::string>{"A", "B"}));
    // "B" is third in the collection but second in the list, since the PDF printer is left out.
    // The index therefore counts listed entries, not installed printers.
    EXPECT_EQ(choice.selected_index, 1);
    EXPECT_EQ(choice.label, "B");
    EXPECT_EQ(choice.selected_printer_name, "B");
    EXPECT_FALSE(choice.printer_select_cancelled);
    EXPECT_EQ(print::printers().current_name(), "B");
}

// Eight printers go in and three are listed. "zometpdf25" stays, so a test for the prefix that
// ignores case would drop one too many.
TEST(SelectPrinter, ListsByTheCollectionsOrderAndComparesNamesExactly) {
    ViewerRig rig;
    set_printers({"ZOMETPDF", "Laser", "zometpdf25", "ZOMETPDF300", "ZOMETPDF400", "ZOMETPDF412",
                  "ZOMETPDF450", "Inkjet"},
                 "ZOMETPDF450");
    // The preselection check below means something only if the current printer really is one that
    // the list omits.
    ASSERT_EQ(print::printers().current_name(), "ZOMETPDF450");
    ChoiceRig choice;
    choice.show([](SelectPrinter& d) {
        // Index 2 of the filtered list is "Inkjet"; in the collection the same index is
        // "zometpdf25".
        d.List1.user_select(2);
        d.Command1.user_click();
    });
    EXPECT_EQ(choice.listed, (std::vector<std::string>{"Laser", "zometpdf25", "Inkjet"}));
    // The current printer is the PDF driver's: the first entry is preselected.
    EXPECT_EQ(choice.selected_index, 0);
    EXPECT_EQ(choice.label, "Laser");
    // A click on an entry is what Print hands back.
    EXPECT_EQ(choice.selected_printer_name, "Inkjet");
    // The choice comes back through the name alone; the current printer is not switched.
    EXPECT_EQ(print::printers().current_name(), "ZOMETPDF450");
}

TEST(SelectPrinter, CancelAndTheWindowFrameBothAnswerCancel) {
    ViewerRig rig;
    set_printers({"A", "B"}, "A");
    for (bool by_frame : {false, true}) {
        SCOPED_TRACE(by_frame ? "window frame" : "Cancel");
        ChoiceRig choice;
        choice.show([by_frame](SelectPrinter& d) {
            // Moves the selection to "B" first, so the unchanged name below proves that selecting
            // alone hands nothing back.
            d.List1.user_select(1);
            if (by_frame) d.user_close();
            else d.Command2.user_click();
        });
        EXPECT_TRUE(choice.printer_select_cancelled);
        EXPECT_EQ(choice.selected_printer_name, "untouched");
    }
}

// Without a printer to list there is nothing to choose: the user is told so,
// the dialog never comes up and the print is cancelled.
TEST(SelectPrinter, WithNoPrinterToOffer_SaysSoAndCancels) {
    // The list can end up empty in two ways: the only printer is filtered out, or none is
    // installed.
    const std::vector<std::vector<std::string>> cases = {{"ZOMETPDF450"}, {}};
    for (const auto& installed : cases) {
        SCOPED_TRACE(installed.size());
        // A new rig for each case keeps the message box count below at one.
        ViewerRig rig;
        set_printers(installed, installed.empty() ? "" : installed[0]);
        rig.user.answer_when("No printer is available.", dialogs::Answer::OK);
        std::string name = "untouched";
        bool cancelled = false;
        common::show_select_printer(name, cancelled);
        ASSERT_EQ(rig.user.boxes().size(), 1u);
        EXPECT_EQ(rig.user.boxes()[0].box.text, common::no_printer_message);
        EXPECT_EQ(rig.user.boxes()[0].box.icon, dialogs::Icon::Exclamation);
        EXPECT_TRUE(cancelled);
        EXPECT_EQ(name, "untouched");
        EXPECT_EQ(forms::app().find_form("SelectPrinter"), nullptr) << "no dialog is left behind";
    }
}

TEST(SelectPrinter, LoadSizesTheDialog) {
    ViewerRig rig;
    set_printers({"A"}, "A");
    std::string name;
    bool cancelled = false;
    // The dialog is built on references to both locals, so they are declared before it and outlive
    // it. Calling load directly sets up the controls without a modal run, which is why no script
    // is queued here.
    SelectPrinter d(name, cancelled);
    d.load();
    EXPECT_EQ(d.width(), 9000);
    EXPECT_EQ(d.height(), 4320);
    EXPECT_EQ(d.caption(), "Select Printer");
    EXPECT_EQ(d.Label2.caption(), "Select Printer to Use");
    EXPECT_TRUE(d.Label2.font().bold && d.Label2.font().underline);
    d.unload();
}

}  // namespace
}  // namespace tessaly::test
