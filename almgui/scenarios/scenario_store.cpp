#include "almgui/scenarios/scenario_store.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "almgui/core/kept_files.h"
#include "almgui/core/screen_registry.h"
#include "almgui/scenarios/open_scenario.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/application.h"
#include "platform/runtime/encoding.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

namespace {

constexpr int max_scenario_index = 999;

RefusalFocus refusal_focus = RefusalFocus::None;

std::string list_file() { return rt::resolve(program_folder, "scenario.ctl"); }

void warn_about_list(const std::string& text) {
    dialogs::msgbox(text, dialogs::Buttons::OK, dialogs::Icon::Exclamation, app_title);
}

// The hourglass for the time of a change, back to normal on every way out.
class Hourglass {
public:
    Hourglass() { forms::screen().set_mouse_pointer(forms::MousePointer::Hourglass); }
    ~Hourglass() { forms::screen().set_mouse_pointer(forms::MousePointer::Default); }
};

ListChange refuse(RefusalFocus focus) {
    refusal_focus = focus;
    return ListChange::Refused;
}

// Removes a folder that a failed New Scenario left behind, with whatever it
// managed to copy; a failure here leaves less behind, never more.
void remove_partial_folder(const std::string& path) {
    for (const auto& name : rt::list(path, "*", rt::EntryKind::Files)) {
        try {
            rt::remove_file(rt::join(path, name));
        } catch (const rt::RuntimeError&) {
        }
    }
    try {
        rt::remove_dir(path);
    } catch (const rt::RuntimeError&) {
    }
}

// The files that tell a scenario's folder from any other, as a message
// names them.
std::string scenario_mark_names() {
    std::string marks;
    for (const KeptFile& f : kept_files())
        if (f.marks_scenario) marks += std::string(marks.empty() ? "" : ", ") + rt::lcase(f.name);
    return marks;
}

// Why a scenario's folder may not be deleted, as a sentence; empty when it
// may. A folder that is no longer there is no reason: the entry goes and
// nothing is deleted.
std::string folder_delete_refusal(int index) {
    const std::string& folder = scenario_folders[index];
    const std::string refusal = common::subfolder_refusal(folder);
    if (!refusal.empty()) return refusal;
    for (int i = 0; i <= last_scenario_index; ++i)
        if (i != index && rt::same_name(scenario_folders[i], folder))
            return "Its folder " + folder + " is used by the scenario '" + scenario_names[i] + "' as well.";
    // The list may name any folder a user keeps beside the scenarios: only
    // one that holds what every scenario's folder holds is emptied. An entry
    // whose folder is gone is still taken off the list.
    const std::string path = common::program_subfolder(folder);
    if (rt::exists_dir(path) && !holds_scenario(path))
        return "Its folder " + folder + " does not hold a scenario (it has no " + scenario_mark_names() + ").";
    return {};
}

}  // namespace

RefusalFocus last_refusal_focus() { return refusal_focus; }

void write_scenario_list() {
    rt::TextWriter out(list_file());
    out.print(current_scenario).end_line();
    out.print(last_scenario_index).end_line();
    for (int i = 0; i <= last_scenario_index; ++i) {
        out.write_line(scenario_names[i]);
        out.write_line(scenario_folders[i]);
    }
    out.close();
}

namespace {

struct ListEntry {
    std::string name;
    std::string folder;
};

// The entries of a damaged list that can still be read, in their order: as
// many name and folder lines as the file holds, whatever its counts say. An
// entry is kept when it names a scenario and its folder is one the rule takes
// and is there; entry 0 (the default) only as the first line pair, else the
// shipped default takes its place.
std::vector<ListEntry> readable_entries() {
    std::vector<ListEntry> kept;
    bool first = true;
    try {
        rt::TextReader in(list_file());
        in.line_input();
        in.line_input();
        while (!in.eof() && static_cast<int>(kept.size()) <= max_scenario_index) {
            ListEntry e{in.line_input(), {}};
            if (in.eof() && e.name.empty()) break;
            e.folder = in.line_input();
            const bool usable = !e.name.empty() && e.name != "?" && common::subfolder_refusal(e.folder).empty() &&
                                holds_scenario(rt::resolve(program_folder, e.folder));
            if (first && !usable) kept.push_back({shipped_default_scenario_name, shipped_default_scenario_folder});
            if (usable) kept.push_back(std::move(e));
            first = false;
        }
    } catch (const rt::RuntimeError&) {
        // The rest of the file cannot be read: what came before stays.
    }
    if (kept.empty()) kept.push_back({shipped_default_scenario_name, shipped_default_scenario_folder});
    return kept;
}

// "ALM" and digits: the folders New Scenario makes.
bool is_scenario_folder_name(const std::string& name) {
    return name.size() > 3 && rt::equal_nocase(name.substr(0, 3), "ALM") &&
           name.find_first_not_of("0123456789", 3) == std::string::npos;
}

// The first of scenario.ctl.bad, scenario.ctl.bad.2, .3 ... not taken yet: an
// earlier damaged list is never overwritten by a later one.
std::string free_bad_list_name() {
    std::string name = "scenario.ctl.bad";
    for (int n = 2; rt::exists_entry(rt::resolve(program_folder, name)) && n < 10000; ++n)
        name = "scenario.ctl.bad." + std::to_string(n);
    return name;
}

}  // namespace

std::string set_aside_damaged_scenario_list(const rt::RuntimeError& error) {
    // The damaged file is the only record of the other scenarios: it is kept
    // before anything replaces it, or nothing is replaced.
    const std::string bad = free_bad_list_name();
    rt::copy_file(list_file(), rt::resolve(program_folder, bad));
    std::vector<ListEntry> entries = readable_entries();
    // Every scenario folder the kept entries no longer name is offered back
    // under its folder name, so that no scenario is left unreachable.
    for (const std::string& folder : rt::list(program_folder, "*", rt::EntryKind::Folders)) {
        if (static_cast<int>(entries.size()) > max_scenario_index) break;
        if (!is_scenario_folder_name(folder) || !common::subfolder_refusal(folder).empty() ||
            !holds_scenario(rt::resolve(program_folder, folder)))
            continue;
        if (std::none_of(entries.begin(), entries.end(), [&](const ListEntry& e) { return rt::same_name(e.folder, folder); }))
            entries.push_back({folder, folder});
    }
    scenario_names.fill(std::string());
    scenario_folders.fill(std::string());
    current_scenario = 0;
    last_scenario_index = static_cast<Integer>(entries.size() - 1);
    for (size_t i = 0; i < entries.size(); ++i) {
        scenario_names[i] = std::move(entries[i].name);
        scenario_folders[i] = std::move(entries[i].folder);
    }
    write_scenario_list();
    return "The scenario list scenario.ctl is damaged and cannot be read (" + std::string(error.what()) +
           ").\nIt was kept as " + bad + ", and the program starts on the default scenario.";
}

std::string set_aside_entries_without_scenario() {
    // The rule Delete Scenario uses: a folder that is there and lacks what
    // every scenario's folder holds is someone's folder, not a scenario's.
    // An entry whose folder is gone stays; opening it says so.
    std::vector<int> foreign;
    for (int i = 0; i <= last_scenario_index; ++i) {
        const std::string& folder = scenario_folders[i];
        if (folder.empty() || !common::subfolder_refusal(folder).empty()) continue;
        // The shipped default in the default's place has no other to take it.
        if (i == 0 && rt::same_name(folder, shipped_default_scenario_folder)) continue;
        const std::string path = rt::resolve(program_folder, folder);
        if (rt::exists_dir(path) && !holds_scenario(path)) foreign.push_back(i);
    }
    if (foreign.empty()) return {};
    const std::string bad = free_bad_list_name();
    rt::copy_file(list_file(), rt::resolve(program_folder, bad));
    std::string named;
    for (const int i : foreign)
        named += "\n  '" + rt::quote_for_message(scenario_names[i]) + "' in " + rt::quote_for_message(scenario_folders[i]);
    // The default keeps the first place, the shipped default's entry in it
    // when its own goes; the current scenario stays when it is kept.
    std::vector<ListEntry> kept;
    Integer current = 0;
    for (int i = 0; i <= last_scenario_index; ++i) {
        const bool goes = std::find(foreign.begin(), foreign.end(), i) != foreign.end();
        if (goes && i > 0) continue;
        if (i == current_scenario && !goes) current = static_cast<Integer>(kept.size());
        kept.push_back(goes ? ListEntry{shipped_default_scenario_name, shipped_default_scenario_folder}
                            : ListEntry{scenario_names[i], scenario_folders[i]});
    }
    scenario_names.fill(std::string());
    scenario_folders.fill(std::string());
    current_scenario = current;
    last_scenario_index = static_cast<Integer>(kept.size() - 1);
    for (size_t i = 0; i < kept.size(); ++i) {
        scenario_names[i] = std::move(kept[i].name);
        scenario_folders[i] = std::move(kept[i].folder);
    }
    write_scenario_list();
    return "The scenario list scenario.ctl names folders that hold no scenario (no " + scenario_mark_names() +
           "):" + named +
           "\nThey were taken off the list, which was kept as " + bad +
           "; nothing is read from those folders or written into them.";
}

std::string next_scenario_folder() {
    for (int n = 1; n <= 9999; ++n) {
        const std::string name = "ALM" + rt::format(static_cast<Long>(n), n < 100 ? "00" : "0000");
        if (!common::folder_exists(name)) return name;
    }
    return "ALM9999";
}

std::string centred_scenario_name(const std::string& name) {
    const int length = static_cast<int>(name.size());
    if (length >= 25) return name;
    const int blanks = rt::cint(16.0 - 2.0 / 3.0 * length);
    return std::string(static_cast<size_t>(blanks > 0 ? blanks : 0), ' ') + name;
}

int find_scenario(const std::string& name) {
    int found = -1;
    for (int i = 0; i <= last_scenario_index; ++i)
        if (scenario_names[i] == name) found = i;
    return found;
}

ListChange create_scenario(const std::string& new_name, const std::string& base_label_text) {
    refusal_focus = RefusalFocus::None;
    if (new_name.empty() || new_name == "?") {
        warn_about_list("You must select a name for the new scenario.");
        return refuse(RefusalFocus::NameField);
    }
    const std::string base_name = rt::trim(base_label_text);
    int base = 0;
    for (int i = 1; i <= last_scenario_index; ++i) {
        if (scenario_names[i] == new_name) {
            warn_about_list("scenario '" + new_name + "' already exists.  Select a new name");
            return refuse(RefusalFocus::NameField);
        }
        if (rt::trim(scenario_names[i]) == base_name) base = i;
    }
    if (last_scenario_index >= max_scenario_index) {
        warn_about_list("There are already " + rt::str(static_cast<Integer>(max_scenario_index)) +
            " scenarios.  You must delete one before another can be created.");
        return refuse(RefusalFocus::CloseButton);
    }

    Hourglass hourglass;
    unload_input_forms();
    if (close_cancelled) return refuse(RefusalFocus::None);

    // The new scenario joins the list only once its folder holds a full copy
    // of the base: a half-made folder would open as a scenario without data.
    const std::string folder = next_scenario_folder();
    const std::string target = rt::resolve(program_folder, folder);
    std::string failure;
    bool made = false;
    try {
        const std::string source = common::scenario_path(base);
        if (!rt::exists_dir(source))
            throw rt::RuntimeError(rt::err::path_not_found, "the base scenario's folder " + scenario_folders[base]);
        rt::make_dir(target);
        made = true;
        for (const auto& name : rt::list(source, "*", rt::EntryKind::Files))
            rt::copy_file(rt::join(source, name), rt::join(target, name));
        // A new scenario starts without statement notes.
        const std::string notes = rt::resolve(target, "finnotes.dat");
        if (rt::exists_file(notes)) rt::remove_file(notes);
    } catch (const rt::RuntimeError& e) {
        failure = e.what();
    }

    const Integer old_current = current_scenario;
    if (failure.empty()) {
        const Integer index = static_cast<Integer>(last_scenario_index + 1);
        last_scenario_index = index;
        scenario_names[index] = new_name;
        scenario_folders[index] = folder;
        current_scenario = index;
        try {
            write_scenario_list();
        } catch (const rt::RuntimeError& e) {
            failure = std::string("the scenario list could not be written: ") + e.what();
            scenario_names[index].clear();
            scenario_folders[index].clear();
            last_scenario_index = static_cast<Integer>(index - 1);
            current_scenario = old_current;
        }
    }
    if (!failure.empty()) {
        if (made) remove_partial_folder(target);
        warn_about_list("The scenario '" + new_name + "' could not be created:\n" + failure +
            "\nNo scenario was added; the current scenario stays open.");
        return refuse(RefusalFocus::None);
    }
    open_scenario_data();
    return ListChange::Done;
}

ListChange open_scenario(const std::string& chosen_name) {
    refusal_focus = RefusalFocus::None;
    Hourglass hourglass;
    unload_input_forms();
    if (close_cancelled) return refuse(RefusalFocus::None);
    const int index = find_scenario(chosen_name);
    if (index >= 0) current_scenario = static_cast<Integer>(index);
    open_scenario_data();
    try {
        write_scenario_list();
    } catch (const rt::RuntimeError& e) {
        warn_about_list(std::string("The scenario list could not be written:\n") + e.what());
    }
    return ListChange::Done;
}

ListChange delete_scenario(const std::string& chosen_name) {
    refusal_focus = RefusalFocus::None;
    const int found = find_scenario(chosen_name);
    const int index = found < 0 ? 0 : found;
    if (index == 0) {
        warn_about_list("The default scenario may not be deleted.");
        return refuse(RefusalFocus::None);
    }
    const std::string& name = scenario_names[index];
    int pad = rt::cint((76.0 - 2.0 * static_cast<double>(name.size())) / 3.0);
    if (pad < 0) pad = 0;
    const std::string question = "Are you sure you want to delete the \n" + std::string(static_cast<size_t>(pad), ' ') +
                                 "'" + name + "'\n                   scenario!";
    if (dialogs::msgbox(question, dialogs::Buttons::YesNo, dialogs::Icon::Exclamation, app_title) !=
        dialogs::Answer::Yes)
        return refuse(RefusalFocus::None);

    // Only a folder of the program folder that belongs to this entry alone is
    // deleted; a name pointing elsewhere, or at another entry's data, deletes
    // nothing at all.
    const std::string refusal = folder_delete_refusal(index);
    if (!refusal.empty()) {
        warn_about_list("The scenario '" + name + "' cannot be deleted.\n" + refusal + "\nNothing was deleted.");
        return refuse(RefusalFocus::None);
    }

    Hourglass hourglass;
    const std::string folder = common::scenario_path(index);
    if (index == current_scenario) {
        unload_input_forms();
        if (close_cancelled) return refuse(RefusalFocus::None);
        int below = index - 1;
        while (below > 0 && scenario_names[below].empty()) --below;
        current_scenario = static_cast<Integer>(below);
        open_scenario_data();
    }
    for (const auto& file : rt::list(folder, "*", rt::EntryKind::Files)) {
        try {
            rt::remove_file(rt::join(folder, file));
        } catch (const rt::RuntimeError&) {
        }
    }
    try {
        rt::remove_dir(folder);
    } catch (const rt::RuntimeError&) {
    }
    last_scenario_index = static_cast<Integer>(last_scenario_index - 1);
    if (index < current_scenario) current_scenario = static_cast<Integer>(current_scenario - 1);
    for (int i = index; i <= last_scenario_index; ++i) {
        scenario_names[i] = scenario_names[i + 1];
        scenario_folders[i] = scenario_folders[i + 1];
    }
    scenario_names[last_scenario_index + 1].clear();
    scenario_folders[last_scenario_index + 1].clear();
    try {
        write_scenario_list();
    } catch (const rt::RuntimeError& e) {
        warn_about_list(std::string("The scenario list could not be written:\n") + e.what());
    }
    return ListChange::Done;
}

}  // namespace tessaly::alm
