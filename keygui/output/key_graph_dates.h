#pragma once
// The graph date dialogs of Ostrina: KRGetLineIndex (a begin and an end
// quarter of a line graph) and KRGetPieIndex (the one quarter a pie chart
// divides up). A chart selection sends each dialog its request as the graph
// button is pressed; the dialog keeps that request and puts it back into the
// shared chart request at its Show Graph, so what another selection window
// asks for (or writes at its closing) in between never reaches this chart.
#include <string>
#include <vector>

#include "keygui/core/program_state.h"
#include "keygui/core/screen_module.h"
#include "platform/forms/forms.h"

namespace tessaly::key {

inline constexpr const char* end_before_begin_message = "End Date must be later than begin date.";

// A chart request as a selection window sent it.
struct KeyGraphRequest {
    KeyWindow from = KeyWindow::KRInputPlots;
    Integer mode = 0;
    std::string title;
    std::string file_name;
    Integer period_count = 0;
    std::vector<Integer> series;       // ascending series numbers
    std::vector<std::string> legend;   // by series number, item 0 unused
    std::vector<std::string> labels;   // item j labels quarter j, item 0 unused
};

// The shared request as it stands (the series, titles and labels included).
KeyGraphRequest capture_graph_request(KeyWindow from);
// Puts the request back into the shared one; the periods are the dialog's.
void apply_graph_request(const KeyGraphRequest& request);

// What both dialogs share: the request, the list of its quarters, the text
// box over the list and the two buttons.
class KeyGraphDateDialog : public forms::Form {
public:
    forms::Label& Label1;
    forms::Label& Label2;
    forms::TextBox& Text1;
    forms::ListBox& List1;
    forms::CommandButton& Command1;  // "&Close"
    forms::CommandButton& Command2;  // "&Show Graph"

    const KeyGraphRequest& request() const { return request_; }
    // Takes a new request: a dialog that is open has its lists filled again
    // (a quarter chosen keeps its place; past the end of a shorter list it
    // becomes the newest).
    void take(const KeyGraphRequest& request);
    // The quarters chosen allow a chart.
    virtual bool choice_ready() const = 0;
    // Show Graph without a word: the request and the chosen quarters go into
    // the shared request and the chart window opens; false when the choice
    // allows no chart.
    bool show_chart();

protected:
    KeyGraphDateDialog(const char* name, KeyWindow id, int width);
    virtual void set_periods() const = 0;
    virtual void fill_lists(bool keep_choice);
    static void fill_list(forms::ListBox& list, forms::TextBox& box, const KeyGraphRequest& r, bool keep_choice);
    void A_Locate_Controls();

    KeyWindow id_;
    int width_;
    KeyGraphRequest request_;
};

class KRGetLineIndex : public KeyGraphDateDialog {
public:
    KRGetLineIndex();
    forms::Label& Label3;  // "Begin Date"
    forms::Label& Label4;  // "End Date"
    forms::TextBox& Text2;
    forms::ListBox& List2;
    forms::Form& form() { return *this; }
    bool choice_ready() const override;

protected:
    void set_periods() const override;
    void fill_lists(bool keep_choice) override;
};

class KRGetPieIndex : public KeyGraphDateDialog {
public:
    KRGetPieIndex();
    forms::Form& form() { return *this; }
    bool choice_ready() const override;

protected:
    void set_periods() const override;
};

KRGetLineIndex& kr_get_line_index();
KRGetPieIndex& kr_get_pie_index();
void destroy_kr_graph_dialogs();  // tests

// A selection window's graph button: the request goes to its dialog (the
// line dialog for mode 9, the pie dialog for mode 8), which opens or, open
// already, is brought up to date; a chart window that is open is closed and,
// when the dialog's quarters allow it, opened again on the new request.
void send_key_graph_request(const KeyGraphRequest& request);
// A selection window closes: the dialogs on its request close with it.
void close_key_graph_dialogs_of(KeyWindow from);

KeyScreenModule kr_get_line_index_module();
KeyScreenModule kr_get_pie_index_module();

}  // namespace tessaly::key
