#include "almgui/core/screen_registry.h"

#include <algorithm>

#include "platform/forms/form.h"

namespace tessaly::alm {

namespace {

int slot_key(const CloseSlot& slot) {
    switch (slot.kind) {
        case CloseSlot::Kind::Stepup: return -1;
        case CloseSlot::Kind::LifeCap: return -2;
        case CloseSlot::Kind::Screen: break;
    }
    return static_cast<int>(slot.screen);
}

common::CloseRegistry& registry() {
    static common::CloseRegistry closers;
    return closers;
}

bool slot_flag(const CloseSlot& slot) {
    switch (slot.kind) {
        case CloseSlot::Kind::Stepup: return stepup_open;
        case CloseSlot::Kind::LifeCap: return cap_table_open;
        case CloseSlot::Kind::Screen: break;
    }
    return part_open[slot.screen];
}

std::vector<CloseSlot> build_close_order() {
    std::vector<CloseSlot> order{CloseSlot::stepup(), CloseSlot::life_cap()};
    // Rows 2..52 of the shutdown table, whatever the edition: a bank build can
    // have the Part 13 screen open and would otherwise carry it into the next
    // scenario, where its Save would write the wrong folder.
    std::vector<const ScreenInfo*> rows;
    for (const auto& info : screen_table)
        if (info.close_order > 0) rows.push_back(&info);
    std::sort(rows.begin(), rows.end(),
              [](const ScreenInfo* a, const ScreenInfo* b) { return a->close_order < b->close_order; });
    for (const auto* info : rows) order.push_back(CloseSlot::of(info->id));
    // The screens the shutdown table leaves out that still keep edits of their
    // own (switch and title screens, the decay date, the print switches).
    for (const auto& info : screen_table)
        if (info.close_order == 0 && info.has_changed_flag) order.push_back(CloseSlot::of(info.id));
    return order;
}

}  // namespace

std::string slot_name(const CloseSlot& slot) {
    switch (slot.kind) {
        case CloseSlot::Kind::Stepup: return "Stepup";
        case CloseSlot::Kind::LifeCap: return "VRLifeCap";
        case CloseSlot::Kind::Screen: break;
    }
    return screen_info(slot.screen).name;
}

void register_screen(CloseSlot slot, ScreenCloser closer) { registry().set(slot_key(slot), std::move(closer)); }

void register_screen(Screen id, ScreenCloser closer) { register_screen(CloseSlot::of(id), std::move(closer)); }

CloseResult close_form(forms::Form& form) { return common::close_form(form, close_cancelled); }

void register_form_screen(CloseSlot slot, forms::Form& form) {
    forms::Form* f = &form;
    register_screen(slot, ScreenCloser{[f] { return f->loaded(); }, [f] { return close_form(*f); }});
}

void register_form_screen(Screen id, forms::Form& form) { register_form_screen(CloseSlot::of(id), form); }

void unregister_screen(CloseSlot slot) { registry().remove(slot_key(slot)); }
void clear_screen_registry() { registry().clear(); }
bool is_registered(CloseSlot slot) { return registry().has(slot_key(slot)); }

const std::vector<CloseSlot>& close_all_slots() {
    static const std::vector<CloseSlot> order = build_close_order();
    return order;
}

void unload_input_forms() {
    // Every place stops the walk: no command goes on past a screen kept open.
    static const std::vector<common::ClosePlace> places = [] {
        std::vector<common::ClosePlace> out;
        for (const CloseSlot& slot : close_all_slots())
            out.push_back(common::ClosePlace{slot_key(slot), [slot] { return slot_flag(slot); }, true});
        return out;
    }();
    common::close_places(registry(), places, close_cancelled);
}

}  // namespace tessaly::alm
