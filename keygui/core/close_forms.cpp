/*
 * Ties the shared close loop to this program's window table and flags. Closers are registered
 * under the KeyWindow value cast to int; close_key_forms hands that registry, the places sorted by
 * close_place and close_cancelled to common::close_places. The single-form close and the closing
 * prompt go through the same close_cancelled flag.
 */
#include "keygui/core/close_forms.h"

#include <algorithm>

namespace tessaly::key {

namespace {
common::CloseRegistry& closers() {
    static common::CloseRegistry registry;
    return registry;
}
}  // namespace

void register_key_closer(KeyWindow w, ScreenCloser closer) { closers().set(static_cast<int>(w), std::move(closer)); }
bool is_key_closer_registered(KeyWindow w) { return closers().has(static_cast<int>(w)); }
void clear_key_closers() { closers().clear(); }

const std::vector<KeyWindow>& close_key_order() {
    static const std::vector<KeyWindow> order = [] {
        std::vector<const KeyWindowInfo*> rows;
        // A row whose close_place is 0 or less takes no part in the close-all.
        for (const auto& info : key_window_table)
            if (info.close_place > 0) rows.push_back(&info);
        std::sort(rows.begin(), rows.end(),
                  [](const KeyWindowInfo* a, const KeyWindowInfo* b) { return a->close_place < b->close_place; });
        std::vector<KeyWindow> out;
        for (const auto* info : rows) out.push_back(info->id);
        return out;
    }();
    return order;
}

void close_key_forms() {
    // The list is built once, so each place keeps a callback that reads part_open when called; a
    // stored bool would freeze the state of the first call.
    static const std::vector<common::ClosePlace> places = [] {
        std::vector<common::ClosePlace> out;
        for (KeyWindow w : close_key_order())
            out.push_back(common::ClosePlace{static_cast<int>(w), [w] { return part_open[w]; },
                                             key_window_info(w).close_place <= close_places_that_stop});
        return out;
    }();
    common::close_places(closers(), places, close_cancelled);
}

CloseResult close_key_form(forms::Form& form) { return common::close_form(form, close_cancelled); }

void key_closing_prompt(KeyWindow w, const std::string& question, const std::function<bool()>& save, bool& cancel,
                        const std::function<void()>& on_cancel) {
    common::closing_prompt({part_open[w], part_changed[w], close_cancelled}, question, save, cancel, on_cancel,
                           app_title);
}

}  // namespace tessaly::key
