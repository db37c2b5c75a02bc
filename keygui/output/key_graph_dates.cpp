/*
 * Asks which quarters a graph should cover and starts the chart from the answer. A selection
 * window's settings are captured from the shared chart globals into a KeyGraphRequest, and
 * send_key_graph_request hands that copy to the pie or the line dialog, which lists its quarter
 * labels. At Show Graph the dialog writes the copy back into the globals, adds the chosen periods
 * and then opens the chart window, which has to come last. The base class holds the request, the
 * list filling and that sequence; the two derived dialogs supply their own test of the choice and
 * their own period globals.
 */
#include "keygui/output/key_graph_dates.h"

#include <algorithm>
#include <memory>

#include "common/chart_request.h"
#include "common/chart_window.h"
#include "common/held_screen.h"
#include "keygui/core/key_held_screen.h"
#include "keygui/output/key_chart_window.h"
#include "platform/dialogs/dialogs.h"
#include "platform/runtime/state_reset.h"

namespace tessaly::key {

namespace key_graph_dates_detail {

constexpr int kDialogHeight = 6000;
constexpr int kButtonWidth = 1800;
constexpr int kButtonHeight = 500;

using LineHeld = KeyHeldScreen<KRGetLineIndex, KeyWindow::KRGetLineIndex>;
using PieHeld = KeyHeldScreen<KRGetPieIndex, KeyWindow::KRGetPieIndex>;

// The dialog's open form, or nullptr; asking never builds it.
template <class Held>
auto* loaded_dialog() {
    auto* d = Held::built();
    return d && d->loaded() ? d : nullptr;
}

}  // namespace key_graph_dates_detail

KeyGraphRequest capture_graph_request(KeyWindow from) {
    using namespace common;
    KeyGraphRequest r;
    r.from = from;
    r.mode = graph_mode;
    r.title = graph_title;
    r.file_name = graph_file_name;
    // Item 0 of the labels is unused, so the highest quarter is the array size less one. The clamp
    // also keeps the label copy below inside the array: a count of 12 copies items 0 to 12,
    // thirteen strings.
    r.period_count = std::clamp<Integer>(graph_period_count, 0, static_cast<Integer>(graph_x_labels.size() - 1));
    const int count = std::clamp<int>(graph_series_count, 0, kMaxChartSeries);
    // The shared array counts series from 1, the vector from 0. apply_graph_request shifts them
    // back by one.
    for (int i = 1; i <= count; ++i) r.series.push_back(graph_series[static_cast<size_t>(i)]);
    r.legend.assign(graph_series_legend.begin(), graph_series_legend.end());
    r.labels.assign(graph_x_labels.begin(), graph_x_labels.begin() + r.period_count + 1);
    return r;
}

// The reverse of capture_graph_request, except that the sending window (from) has no shared
// counterpart and the begin, end and pie periods are left alone. The series are written without a
// bound, so their number must stay within what capture_graph_request allows.
void apply_graph_request(const KeyGraphRequest& r) {
    using namespace common;
    graph_mode = r.mode;
    graph_title = r.title;
    graph_file_name = r.file_name;
    graph_period_count = r.period_count;
    // Cleared first, so that a request with two series does not leave the third of a longer one
    // before it in the array.
    graph_series.fill(0);
    graph_series_count = static_cast<Integer>(r.series.size());
    for (size_t i = 0; i < r.series.size(); ++i) graph_series[i + 1] = r.series[i];
    // Every slot is written, here and for the labels: those past the request's own items become
    // empty, so no text of another request shows through.
    for (size_t i = 0; i < graph_series_legend.size(); ++i)
        graph_series_legend[i] = i < r.legend.size() ? r.legend[i] : std::string();
    for (size_t i = 0; i < graph_x_labels.size(); ++i)
        graph_x_labels[i] = i < r.labels.size() ? r.labels[i] : std::string();
}

// ---- What both dialogs share --------------------------------------------------

KeyGraphDateDialog::KeyGraphDateDialog(const char* name, KeyWindow id, int width)
    : forms::Form(name, forms::FormKind::MdiChild),
      Label1(add<forms::Label>("Label1")),
      Label2(add<forms::Label>("Label2")),
      Text1(add<forms::TextBox>("Text1")),
      List1(add<forms::ListBox>("List1")),
      Command1(add<forms::CommandButton>("Command1")),
      Command2(add<forms::CommandButton>("Command2")),
      id_(id),
      width_(width) {
    set_link_topic(key_window_info(id).topic);
    set_max_button(false);
    Text1.set_back_color(forms::kWhite);
    List1.on_click = [this] { Text1.set_text(List1.text()); };
    Command1.on_click = [this] { unload(); };
    // This runs at loading, when the derived dialog is complete, so the virtual fill_lists reaches
    // the line dialog's version and fills both its lists. Passing false means that a dialog opened
    // again starts at the first quarter, not at the choice it had when it closed.
    on_load = [this] {
        A_Locate_Controls();
        fill_lists(false);
        part_open[id_] = true;
    };
    on_unload = [this](bool&) { part_open[id_] = false; };
}

void KeyGraphDateDialog::A_Locate_Controls() {
    using namespace key_graph_dates_detail;
    const forms::Screen& screen = forms::screen();
    // Taking 1500 off the screen height puts the dialog 750 above the true middle.
    move((screen.width() - width_) / 2, (screen.height() - 1500 - kDialogHeight) / 2, width_, kDialogHeight);
    // The line dialog leaves 1000 between its buttons, the pie dialog 500.
    const int gap = width_ >= 8000 ? 1000 : 500;
    // Centres the pair of buttons with their gap. At width 8000 this is (8000 - 3600 - 1000) / 2 =
    // 1700, with the second button at 4500; at width 6000 it is 950, with the second at 3250.
    const int close_left = (width_ - 2 * kButtonWidth - gap) / 2;
    const int top = kDialogHeight - 1200;
    Command1.move(close_left, top, kButtonWidth, kButtonHeight);
    Command2.move(close_left + kButtonWidth + gap, top, kButtonWidth,
                  kButtonHeight);
    Command1.set_caption("&Close");
    Command2.set_caption("&Show Graph");
}

// Fills one list and its text box with quarters 1 to period_count. List index 0 is therefore
// quarter 1, which is why set_periods adds one. With keep_choice an index of 11 over a new list of
// 8 becomes 7, and a list that had no choice starts at 0.
void KeyGraphDateDialog::fill_list(forms::ListBox& list, forms::TextBox& box, const KeyGraphRequest& r,
                                   bool keep_choice) {
    // Read before the list is cleared, since clearing loses the choice.
    const int kept = keep_choice ? list.list_index() : -1;
    list.clear();
    for (int j = 1; j <= r.period_count && j < static_cast<int>(r.labels.size()); ++j)
        list.add_item(r.labels[static_cast<size_t>(j)]);
    // Without quarters there is no item to select, so only the old text is removed from the box.
    if (list.list_count() == 0) {
        box.set_text("");
        return;
    }
    // A quarter past the end of a shorter list becomes its newest.
    list.set_list_index(kept < 0 ? 0 : std::min(kept, list.list_count() - 1));
    // The box shows the choice even when the index did not move.
    box.set_text(list.text());
}

void KeyGraphDateDialog::fill_lists(bool keep_choice) { fill_list(List1, Text1, request_, keep_choice); }

// A closed dialog just stores the request; its lists are filled from it when it loads.
void KeyGraphDateDialog::take(const KeyGraphRequest& request) {
    request_ = request;
    if (loaded()) fill_lists(true);
}

// The choice is tested first, so a refusal leaves the shared request untouched. A false result can
// also come from the chart window having no chart to show.
bool KeyGraphDateDialog::show_chart() {
    if (!choice_ready()) return false;
    apply_graph_request(request_);
    set_periods();
    return show_key_chart_window();
}

// ---- KRGetLineIndex ---------------------------------------------------------------

KRGetLineIndex::KRGetLineIndex()
    : KeyGraphDateDialog("KRGetLineIndex", KeyWindow::KRGetLineIndex, 8000),
      Label3(add<forms::Label>("Label3")),
      Label4(add<forms::Label>("Label4")),
      Text2(add<forms::TextBox>("Text2")),
      List2(add<forms::ListBox>("List2")) {
    set_caption("Define Begin and End dates for Key Ratio Line Graphs");
    Label1.set_caption("Date Selected");
    Label1.move(500, 1000, 2000, 300);
    Label3.set_caption("Begin Date");
    Label3.set_alignment(forms::Alignment::Center);
    Label3.move(3000, 360, 1500, 300);
    Label4.set_caption("End Date");
    Label4.set_alignment(forms::Alignment::Center);
    Label4.move(5640, 360, 1500, 300);
    Text1.move(3000, 1000, 1500, 360);
    Text2.move(5640, 1000, 1500, 360);
    Text2.set_back_color(forms::kWhite);
    Label2.set_caption("Click on date.");
    Label2.move(500, 2000, 2000, 300);
    List1.move(3000, 1920, 1500, 1815);
    List2.move(5640, 1920, 1500, 1815);
    List2.on_click = [this] { Text2.set_text(List2.text()); };
    Command2.on_click = [this] {
        // show_chart fails for two reasons. Asking choice_ready again limits the message to a
        // wrong choice of quarters; a chart window without a chart does not bring it up.
        if (!show_chart() && !choice_ready())
            dialogs::msgbox(end_before_begin_message, dialogs::Buttons::OK, dialogs::Icon::Exclamation, app_title);
    };
}

// The end must be strictly later: indexes 3 and 3 are refused, 3 and 4 pass. Both lists open at
// index 0, so a fresh dialog gives no chart until a later end is picked. The first test is needed
// because an end at 0 would pass against a begin at -1.
bool KRGetLineIndex::choice_ready() const { return List1.list_index() >= 0 && List2.list_index() > List1.list_index(); }

void KRGetLineIndex::set_periods() const {
    common::graph_begin_period = static_cast<Integer>(List1.list_index() + 1);
    common::graph_end_period = static_cast<Integer>(List2.list_index() + 1);
}

// Both lists hold the same quarters, but each keeps its own choice. When twelve quarters shrink to
// six, indexes 5 and 11 both end at 5, and the choice is no longer ready.
void KRGetLineIndex::fill_lists(bool keep_choice) {
    fill_list(List1, Text1, request_, keep_choice);
    fill_list(List2, Text2, request_, keep_choice);
}

// ---- KRGetPieIndex ----------------------------------------------------------------

KRGetPieIndex::KRGetPieIndex() : KeyGraphDateDialog("KRGetPieIndex", KeyWindow::KRGetPieIndex, 6000) {
    set_caption("Date for computing Pie Chart");
    Label1.set_caption("Date Selected:");
    Label1.move(500, 800, 2000, 300);
    Text1.move(3000, 800, 1500, 360);
    Label2.set_caption("Click on Date.");
    Label2.move(500, 1920, 2000, 300);
    List1.move(3000, 1920, 1500, 2010);
    // One quarter is enough for a pie, so there is no order of dates to complain about and the
    // result is not looked at.
    Command2.on_click = [this] { show_chart(); };
}

bool KRGetPieIndex::choice_ready() const { return List1.list_index() >= 0; }

void KRGetPieIndex::set_periods() const { common::graph_pie_period = static_cast<Integer>(List1.list_index() + 1); }

// ---- The road from the selection windows ---------------------------------------

KRGetLineIndex& kr_get_line_index() { return key_graph_dates_detail::LineHeld::screen(); }
KRGetPieIndex& kr_get_pie_index() { return key_graph_dates_detail::PieHeld::screen(); }

void destroy_kr_graph_dialogs() {
    key_graph_dates_detail::LineHeld::destroy();
    key_graph_dates_detail::PieHeld::destroy();
}

void send_key_graph_request(const KeyGraphRequest& request) {
    // Only the pie mode is tested for; any other mode goes to the line dialog.
    KeyGraphDateDialog& dialog = request.mode == common::chart_kind::key_ratio_pie
                                     ? static_cast<KeyGraphDateDialog&>(kr_get_pie_index())
                                     : static_cast<KeyGraphDateDialog&>(kr_get_line_index());
    // The request must be in place before show, because loading fills the lists from it. A dialog
    // already open is refilled here and keeps its quarters where it can.
    dialog.take(request);
    dialog.show();
    if (key_chart_window_loaded()) {
        // The chart on show is of the request before: it never stays up
        // beside a selection that asks for other lines. Drawn again, it
        // comes up in front of the dialog.
        close_key_chart_window();
        // The chart stays closed when the quarters are not ready, as in a line dialog that has
        // only just opened with both lists at the first quarter.
        dialog.show_chart();
    }
}

// The dialogs are shared by the selection windows, so the sender of the request held now decides:
// a dialog that has since taken a request from another window stays open.
void close_key_graph_dialogs_of(KeyWindow from) {
    if (auto* d = key_graph_dates_detail::loaded_dialog<key_graph_dates_detail::LineHeld>();
        d && d->request().from == from)
        d->unload();
    if (auto* d = key_graph_dates_detail::loaded_dialog<key_graph_dates_detail::PieHeld>();
        d && d->request().from == from)
        d->unload();
}

KeyScreenModule kr_get_line_index_module() {
    KeyScreenModule m = key_graph_dates_detail::LineHeld::module();
    m.reached_from = "Line Graph of KRInputPlots, Plot Data of KRRatioPlots";
    return m;
}

KeyScreenModule kr_get_pie_index_module() {
    KeyScreenModule m = key_graph_dates_detail::PieHeld::module();
    m.reached_from = "Pie Chart of KRInputPlots";
    return m;
}

// The screen goes with the rest of the program-wide state between tests.
namespace {
const bool kr_graph_dialogs_reset_registered =
    rt::register_state_reset("kr graph dialogs", [] { destroy_kr_graph_dialogs(); });
}  // namespace

}  // namespace tessaly::key
