/*
 * Builds the three scenario dialogs from one shared layout table and turns their buttons into
 * calls on the scenario store. A ScenarioDialog value selects both the table row and the slot that
 * owns the form, so a single set of functions serves all three. A form is built on first request,
 * filled from the program-wide scenario list when it loads or is shown again, and kept until the
 * dialogs are destroyed. The action button goes through act, which closes the dialog on success
 * and otherwise leaves it open with the focus where the store asks for it.
 */
#include "almgui/scenarios/scenario_screens.h"

#include <array>
#include <memory>

#include "almgui/core/program_state.h"
#include "almgui/scenarios/scenario_store.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/state_reset.h"

namespace tessaly::alm {

namespace {

struct Layout {
    const char* name;
    const char* caption;
    const char* prompt;
    const char* name_label;  // the label that shows the chosen scenario
    const char* action;
    int top, width, height;
};

// Rows are picked by the enum's numeric value, so their order must stay New, Open, Delete. The
// name label differs too: New shows the chosen scenario in Label3, the others in Label1.
const Layout layouts[3] = {
    {"NewScenario", "New Scenario", "Select a Scenario as Base for the New Scenario", "Label3", "C&Reate", 1000,
     13000, 4300},
    {"OpenScenario", "Open Scenario", "Select Scenario to be Opened", "Label1", "&Open", 1000, 9500, 4120},
    {"DeleteScenario", "Delete Scenario", "Select Scenario for Deletion", "Label1", "&Delete", 830, 10000, 4120},
};

// The slots start empty and are filled by scenario_dialog. Being a local static, the array exists
// from its first use, whichever caller comes first.
std::array<std::unique_ptr<forms::Form>, 3>& dialogs_held() {
    static std::array<std::unique_ptr<forms::Form>, 3> held;
    return held;
}

const Layout& layout_of(ScenarioDialog which) { return layouts[static_cast<int>(which)]; }

forms::Label& name_label(forms::Form& f, ScenarioDialog which) {
    return f.get<forms::Label>(layout_of(which).name_label);
}

// Runs on load and again when a loaded dialog is shown, so it must leave no trace of the previous
// contents: list, selection, caption and focus are all set anew, and in New a half-typed name goes
// back to "?".
void fill(forms::Form& f, ScenarioDialog which) {
    const Layout& l = layout_of(which);
    f.move((forms::screen().width() - l.width) / 2, l.top, l.width, l.height);
    auto& list = f.get<forms::ListBox>("List1");
    list.clear();
    const std::string& current = scenario_names[static_cast<size_t>(current_scenario)];
    // Entries with an empty name get no row, so a row number need not equal a scenario index. That
    // is why the current scenario is looked up by its text below, and why act hands over text and
    // not a row.
    for (int i = 0; i <= last_scenario_index; ++i)
        if (!scenario_names[i].empty()) list.add_item(scenario_names[i]);
    for (int row = 0; row < list.list_count(); ++row)
        if (list.list(row) == current) {
            list.set_list_index(row);
            break;
        }
    name_label(f, which).set_caption(centred_scenario_name(current));
    // The user starts where the dialog needs him: at the new name (whose "?"
    // its GotFocus selects, so typing replaces it), else at the list.
    if (which == ScenarioDialog::New) {
        auto& name = f.get<forms::EditText>("fpText1");
        name.set_text("?");
        name.set_focus();
    } else {
        list.set_focus();
    }
}

void act(forms::Form& f, ScenarioDialog which) {
    // Starts as Refused so that only an explicit Done from the store can close the dialog.
    ListChange change = ListChange::Refused;
    try {
        auto& list = f.get<forms::ListBox>("List1");
        switch (which) {
            case ScenarioDialog::New:
                // The base is read back from the label, where it carries the centring blanks:
                // "Base Scenario" has 13 characters and gets 16 - 26/3 = 7.33, so 7 blanks in
                // front. create_scenario trims them before it compares names.
                change = create_scenario(f.get<forms::EditText>("fpText1").text(),
                                         name_label(f, which).caption());
                break;
            case ScenarioDialog::Open: change = open_scenario(list.text()); break;
            case ScenarioDialog::Delete: change = delete_scenario(list.text()); break;
        }
    } catch (const rt::RuntimeError& e) {
        dialogs::msgbox(e.what(), dialogs::Buttons::OK, dialogs::Icon::Exclamation, app_title);
        return;
    }
    if (change == ListChange::Done) {
        f.unload();
        return;
    }
    // Only create_scenario asks for NameField, so fpText1, which exists in the New dialog alone,
    // is not looked up in the other two. Open and Delete reset the request to None at their start,
    // so an earlier one cannot linger.
    switch (last_refusal_focus()) {
        case RefusalFocus::NameField: f.get<forms::EditText>("fpText1").set_focus(); break;
        case RefusalFocus::CloseButton: f.get<forms::CommandButton>("Command2").set_focus(); break;
        case RefusalFocus::None: break;
    }
}

std::unique_ptr<forms::Form> build(ScenarioDialog which) {
    const Layout& l = layout_of(which);
    auto f = std::make_unique<forms::Form>(l.name, forms::FormKind::MdiChild);
    // The handlers capture this raw pointer because the local f is moved out on return. The Form
    // itself stays at the same address, and the handlers are stored within it.
    forms::Form* form = f.get();
    f->set_caption(l.caption);
    f->set_link_topic(help_key_of(l.name));
    f->set_max_button(false);
    f->set_min_button(false);

    auto& prompt = f->add<forms::Label>("Label2");
    prompt.set_caption(l.prompt);
    prompt.move(240, 120, l.width - 600, 300);
    auto& list = add_scenario_choice(*f, l.name_label);
    list.on_click = [form, which] {
        name_label(*form, which).set_caption(centred_scenario_name(form->get<forms::ListBox>("List1").text()));
    };

    auto& action = f->add<forms::CommandButton>("Command1");
    action.set_caption(l.action);
    auto& close = f->add<forms::CommandButton>("Command2");
    close.set_caption("&Close");
    close.set_cancel(true);
    if (which == ScenarioDialog::New) {
        // The name field takes the right half: the buttons go below both.
        const int button_top = l.height - 1100;
        // The pair is centred on the form: with width 13000 the buttons span 4900 to 6100 and 6900
        // to 8100, either side of 6500. Their top is 4300 - 1100 = 3200, just under the list's
        // bottom edge at 3060.
        action.move(l.width / 2 - 1600, button_top, 1200, 400);
        close.move(l.width / 2 + 400, button_top, 1200, 400);
    } else {
        // Beside the list, level with its top.
        const int button_left = list.left() + list.width() + 600;
        // The position comes from the list, so add_scenario_choice must have placed it already:
        // 240 + 5000 + 600 gives a left edge of 5840.
        action.move(button_left, list.top(), 1200, 400);
        close.move(button_left, list.top() + 600, 1200, 400);
    }
    action.on_click = [form, which] { act(*form, which); };
    close.on_click = [form] { form->unload(); };
    // Tab goes name (New only), list, the action, Close.
    list.set_tab_index(1);
    action.set_tab_index(2);
    close.set_tab_index(3);

    if (which == ScenarioDialog::New) {
        auto& label = f->add<forms::Label>("Label5");
        label.set_caption("Enter Name of New Scenario");
        label.move(6000, 960, 4000, 300);
        auto& field = f->add<forms::EditText>("fpText1");
        field.move(6000, 1260, 6000, 360);
        field.set_tab_index(0);
        forms::EditText* fp = &field;
        field.on_got_focus = [fp] {
            fp->set_sel_start(0);
            fp->set_sel_length(static_cast<int>(fp->text().size()));
        };
        // Enter takes the user on to Create once a name is typed. The old
        // field counted the line end Enter put into it (two characters, which
        // it then cut off again); ours never takes the line end into its text,
        // so "more than two characters" there is a name of at least one here.
        field.on_key_down = [form](int& key, int) {
            if (key != forms::keys::Return) return;
            // The key is passed by reference; zeroing it consumes Enter even when the name is
            // still empty. An untouched "?" counts as typed and moves on to the button, where
            // create_scenario refuses it and act brings the focus back.
            key = 0;
            auto& text = form->get<forms::EditText>("fpText1");
            std::string t = text.text();
            while (!t.empty() && (t.back() == '\r' || t.back() == '\n')) t.pop_back();
            if (t != text.text()) text.set_text(t);
            if (t.empty()) return;
            form->get<forms::CommandButton>("Command1").set_focus();
        };
    }
    f->on_load = [form, which] { fill(*form, which); };
    return f;
}

}  // namespace

// Building does not fill the form; that waits for on_load. The reference is valid until
// destroy_scenario_dialogs runs.
forms::Form& scenario_dialog(ScenarioDialog which) {
    auto& slot = dialogs_held()[static_cast<size_t>(which)];
    if (!slot) slot = build(which);
    return *slot;
}

void show_scenario_dialog(ScenarioDialog which) {
    forms::Form& f = scenario_dialog(which);
    // A loaded form gets no new load event, so it is refilled here to pick up list changes made
    // since.
    if (f.loaded()) fill(f, which);
    f.show();
}

void destroy_scenario_dialogs() {
    for (auto& d : dialogs_held()) d.reset();
}

}  // namespace tessaly::alm

namespace tessaly::alm {

// Creates no form: the dialog is built only when open is called. The callback holds its own copy
// of which, so it can outlive this call.
ScreenModule scenario_dialog_module(ScenarioDialog which) {
    ScreenModule m;
    m.window = layout_of(which).name;
    m.open = [which] { show_scenario_dialog(which); };
    return m;
}

forms::ListBox& add_scenario_choice(forms::Form& f, const std::string& chosen_name) {
    auto& chosen = f.add<forms::Label>(chosen_name);
    // Without this an ampersand in a scenario's name would be taken as an access key marker and
    // not shown, as in "R&D".
    chosen.set_use_mnemonic(false);
    chosen.set_border(true);
    chosen.move(240, 480, 5000, 330);
    auto& stored = f.add<forms::Label>("Label4");
    stored.set_caption("Stored Scenarios");
    stored.move(240, 960, 3000, 300);
    // fill and act find the list by this name, so it must stay List1.
    auto& list = f.add<forms::ListBox>("List1");
    list.move(240, 1260, 5000, 1800);
    return list;
}

// The screen goes with the rest of the program-wide state between tests.
namespace {
// Exists for its initialiser, which registers the reset during static initialisation; the value
// itself is not read.
const bool scenario_dialogs_reset_registered =
    rt::register_state_reset("scenario dialogs", [] { destroy_scenario_dialogs(); });
}  // namespace

}  // namespace tessaly::alm
