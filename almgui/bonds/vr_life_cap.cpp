#include "almgui/bonds/vr_life_cap.h"

#include <algorithm>
#include <cmath>

#include "almgui/bonds/variable_rate_bonds.h"
#include "almgui/statement/line_data.h"
#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

using grid::Cell;
using grid::HAlign;

namespace {

// The one table. Its slot is never destroyed: the bond screen, a static of
// its own, drops the table from its destructor at exit.
std::unique_ptr<VRLifeCap>& table_slot() {
    static auto* slot = new std::unique_ptr<VRLifeCap>();
    return *slot;
}

constexpr int kCaps = cap_max_caps;
constexpr int kDateCol = 1, kCouponCol = 2, kYieldCol = 3;

// The number a two-character piece of a date text begins with (0 when none).
Integer piece(const std::string& text, size_t at) {
    if (text.size() <= at) return 0;
    return rt::cint(rt::val(text.substr(at, 2)));
}

void set_owner_controls_enabled(VariableRateBonds& screen, bool on) {
    screen.grid().set_enabled(on);
    for (ButtonRole r :
         {ButtonRole::Close, ButtonRole::AddRow, ButtonRole::DeleteRow, ButtonRole::ClearAll, ButtonRole::Find})
        screen.button(r).set_enabled(on);
    if (on) screen.button(ButtonRole::Save).set_enabled(screen.changed());
}

bool row_in_grid(VariableRateBonds& screen) { return cap_row >= 1 && cap_row <= screen.row_count(); }

}  // namespace

VRLifeCap::VRLifeCap(VariableRateBonds& owner) : owner_(owner) { build(); }

VRLifeCap::~VRLifeCap() {
    if (form_ && form_->loaded()) {
        form_->on_unload = nullptr;
        form_->unload();
    }
}

void VRLifeCap::build() {
    form_ = std::make_unique<forms::Form>("VRLifeCap", forms::FormKind::MdiChild);
    if (const char* key = help_key_of("VRLifeCap")) form_->set_link_topic(key);
    form_->set_caption("Enter Data for a Cap Table");
    form_->set_max_button(false);
    lblName_ = &form_->add<forms::Label>("lblName");
    lblName_->set_caption("Cap Table for  ID No. or CUSIP:");
    txtLineItemName_ = &form_->add<forms::TextBox>("txtLineItemName");
    txtLineItemName_->set_locked(true);
    Label1_ = &form_->add<forms::Label>("Label1");
    Label1_->set_caption("Number of valid entries:");
    number_of_caps_ = &form_->add<forms::EditLong>("number_of_caps");
    number_of_caps_->set_bounds(0, kCaps);
    Label2_ = &form_->add<forms::Label>("Label2");
    Label2_->set_caption("*Note: Start Cap Dates must be in ascending order.");
    grid1_ = &form_->add<grid::Sheet>("grid1");
    cmdClear_ = &form_->add<forms::CommandButton>("cmdClear");
    cmdClear_->set_caption("Clear &All Rows");
    cmdOK_ = &form_->add<forms::CommandButton>("cmdOK");
    cmdOK_->set_caption("&Close");
    cmdSDF_ = &form_->add<forms::CommandButton>("cmdSDF");
    cmdSDF_->set_caption("&Save");

    lblName_->move(120, 360, 3200, 300);
    txtLineItemName_->move(3400, 360, 1500, 375);
    Label1_->move(120, 900, 3200, 300);
    number_of_caps_->move(3400, 900, 500, 375);
    Label2_->move(120, 1560, 5000, 300);

    txtLineItemName_->on_got_focus = [this] {
        txtLineItemName_->set_tab_stop(false);
        grid1_->set_focus();
    };
    auto take_count = [this] {
        if (!form_->loaded()) return;
        cap_work.count = static_cast<Integer>(std::clamp<std::int32_t>(number_of_caps_->value(), 0, kCaps));
        E_set_data_fields();
    };
    // A number is entered when the field's edit ends (Enter or leaving it),
    // so the rows follow it then; the display has no lost-focus event of its
    // own for the field.
    number_of_caps_->on_change = [this, take_count] {
        if (filling_) return;
        mark_changed(true);
        take_count();
    };
    number_of_caps_->on_lost_focus = take_count;
    number_of_caps_->on_key_down = [this](int& key, int) {
        if (key == forms::keys::Return) grid1_->set_focus();
    };
    grid1_->on_change = [this](int c, int r) { on_grid_change(c, r); };
    grid1_->on_leave_cell = [this](int, int, int nc, int nr, bool&) { on_leave_cell(nc, nr); };
    // Clearing asks nothing: the schedule is lost only when it is committed.
    cmdClear_->on_click = [this] {
        cap_work.count = 0;
        E_set_data_fields();
        mark_changed(false);
    };
    cmdOK_->on_click = [this] { form_->unload(); };
    cmdSDF_->on_click = [this] {
        if (cap_table_changed) {
            bool failed = false;
            SaveCapData(failed);
            if (failed) {
                SaveGrid();
            } else {
                cmdSDF_->set_enabled(false);
                cap_table_changed = false;
                owner_.set_changed();
            }
        }
        grid1_->set_focus();
    };
    form_->on_load = [this] { load(); };
    form_->on_unload = [this](bool& cancel) { unload(cancel); };
}

// ---- Loading ---------------------------------------------------------------------

void VRLifeCap::load() {
    try {
        read_alm_dates();
    } catch (const rt::RuntimeError&) {
        // The bond screen read the same date when it opened; keep that one.
    }
    CapSchedule& committed = caps_of_row(cap_row);
    // Stale caps above the count (a draft sheet may hold some) go now.
    if (committed.count > 0) {
        for (int k = committed.count + 1; k <= kCaps; ++k) {
            const auto i = static_cast<size_t>(k);
            committed.month[i] = committed.day[i] = committed.year[i] = 0;
            committed.coupon[i] = committed.yield[i] = 0;
        }
    }
    cap_work = committed;
    cap_work.count = static_cast<Integer>(std::clamp<int>(cap_work.count, 0, kCaps));
    A_set_cell_properties();
    B_Locate_Controls();
    C_set_headers();
    E_set_data_fields();
    grid1_->set_active_cell(1, 1);
    cmdSDF_->set_enabled(false);
    cap_table_changed = false;
    cap_table_open = true;
    set_owner_controls_enabled(owner_, false);
}

void VRLifeCap::A_set_cell_properties() {
    grid::Sheet& g = *grid1_;
    g.set_max_cols(3);
    g.set_max_rows(kCaps);
    g.set_col_width(0, 5);
    for (int c = 1; c <= 3; ++c) g.set_col_width(c, 10);
    g.set_row_height(-1, 11);
    g.set_row_height(0, 30);
    g.update(grid::Block{0, 0, 3, kCaps}, [](Cell& c) {
        c.make_static();
        c.h_align = HAlign::Center;
        c.word_wrap = true;
        c.shadow = false;
    });
}

void VRLifeCap::B_Locate_Controls() {
    grid::Sheet& g = *grid1_;
    double width_units = 0, height_units = 0;
    for (int c = 0; c <= 3; ++c) width_units += g.col_width(c);
    for (int r = 0; r <= 10; ++r) height_units += g.row_height(r);
    const long needed_w = std::lround(width_units * grid::kTwipsPerWidthUnit) + 3000;
    const long needed_h = std::lround(height_units * grid::kTwipsPerHeightUnit) + 3800;
    const long screen_w = forms::screen().width();
    const long screen_h = forms::screen().height();
    const long win_w = std::min(needed_w, screen_w - 1000);
    const long win_h = std::min(needed_h, screen_h - 2000);
    const long left = rt::clng((screen_w - win_w) / 2.0);
    const long top = std::min<long>(rt::clng((screen_h - 1500 - win_h) / 2.0), 1000);
    form_->move(static_cast<int>(left), static_cast<int>(top), static_cast<int>(win_w), static_cast<int>(win_h));

    const bool height_cut = win_h < needed_h;
    grid::ScrollBars bars = grid::ScrollBars::Vertical;
    if (height_cut && win_w < needed_w - 3)
        bars = grid::ScrollBars::Both;
    else if (!height_cut && win_w < needed_w)
        bars = grid::ScrollBars::Horizontal;
    g.set_scroll_bars(bars);
    const long grid_w = win_w - (bars == grid::ScrollBars::Horizontal ? 3000 : 2740);
    g.move(static_cast<int>(rt::clng((win_w - grid_w) / 2.0)), 2300, static_cast<int>(grid_w),
           static_cast<int>(win_h - 3570));

    constexpr int kButtonW = 1200, kGap = 500;
    const int button_top = static_cast<int>(win_h - 1000);
    int x = static_cast<int>(rt::clng((win_w - (3 * kButtonW + 2 * kGap)) / 2.0));
    for (forms::CommandButton* b : {cmdClear_, cmdOK_, cmdSDF_}) {
        b->move(x, button_top, kButtonW, 400);
        x += kButtonW + kGap;
    }
}

void VRLifeCap::C_set_headers() {
    grid::Sheet& g = *grid1_;
    g.set_text(0, 0, " \n \n");
    g.set_text(kDateCol, 0, "Cap\nStart Dates\n(mm-dd-yy)");
    g.set_text(kCouponCol, 0, "Coupon\nCap\n (%)");
    g.set_text(kYieldCol, 0, "Yield\nCap\n (%)");
}

void VRLifeCap::set_cap_row(int s) {
    grid::Sheet& g = *grid1_;
    const auto k = static_cast<size_t>(s);
    g.update(kDateCol, s, [&](Cell& c) {
        // The window a two-digit year can stand for: a date typed outside it
        // would come back from the file moved by a hundred years.
        c.make_date("01011970", "12312069");
        c.set_date_format('-', false);
        c.h_align = HAlign::Center;
        c.back_color = grid::kWhite;
        c.fore_color = grid::kBlack;
        c.set_text("");
        if (cap_work.month[k] > 0) {
            const grid::Date d{static_cast<int>(common::expand_year(cap_work.year[k])), cap_work.month[k],
                               cap_work.day[k]};
            if (grid::valid_date(d)) c.set_value(grid::to_mmddyyyy(d));
        }
    });
    for (int col : {kCouponCol, kYieldCol}) {
        const Single v = col == kCouponCol ? cap_work.coupon[k] : cap_work.yield[k];
        g.update(col, s, [&](Cell& c) {
            c.make_float(3, "0", "100");
            c.h_align = HAlign::Center;
            c.back_color = grid::kWhite;
            c.fore_color = grid::kBlack;  // it may have been a dark grey one beyond the count
            c.set_text("");
            c.set_value(rt::cstr(v));
        });
    }
}

void VRLifeCap::E_set_data_fields() {
    filling_ = true;
    txtLineItemName_->set_text(cap_bond_id);
    number_of_caps_->set_value(cap_work.count);
    for (int s = 1; s <= kCaps; ++s) {
        const auto k = static_cast<size_t>(s);
        if (s > cap_work.count) {
            for (int col = kDateCol; col <= kYieldCol; ++col) set_cell_to_not_applicable(*grid1_, col, s);
            cap_work.month[k] = cap_work.day[k] = cap_work.year[k] = 0;
            cap_work.coupon[k] = cap_work.yield[k] = 0;
        } else {
            set_cap_row(s);
        }
    }
    if (cap_work.count > 0) grid1_->set_back_color(grid::Block{0, 1, 3, 1}, grid::kYellow);
    grid1_->set_active_cell(1, 1);
    filling_ = false;
}

// ---- Editing ----------------------------------------------------------------------

void VRLifeCap::mark_changed(bool owner_too) {
    cmdSDF_->set_enabled(true);
    cap_table_changed = true;
    if (owner_too) owner_.set_changed();
}

void VRLifeCap::on_grid_change(int col, int row) {
    if (filling_ || !cap_table_open || row < 1 || row > kCaps) return;
    grid::Sheet& g = *grid1_;
    const auto k = static_cast<size_t>(row);
    if (col == kDateCol) {
        const std::string text = g.text(col, row);
        cap_work.month[k] = piece(text, 0);
        cap_work.day[k] = piece(text, 3);
        cap_work.year[k] = piece(text, 6);
        // Only the caps up to this one are re-coloured: later ones are
        // judged when they are typed, and by Save.
        for (int i = 1; i < row; ++i) {
            if (cap_date_key(cap_work, i) < cap_date_key(cap_work, i + 1)) {
                g.set_back_color(kDateCol, i + 1, i + 1 == row ? grid::kYellow : grid::kWhite);
            } else {
                g.set_back_color(kDateCol, i + 1, grid::kRed);
                forms::beep();
            }
        }
    } else if (col == kCouponCol || col == kYieldCol) {
        // An emptied cell holds no cap: 0, as a cap beyond the count does.
        const Single v = g.cell(col, row).is_empty() ? Single(0) : rt::csng(g.number(col, row));
        (col == kCouponCol ? cap_work.coupon : cap_work.yield)[k] = v;
    }
    mark_changed(true);
}

void VRLifeCap::on_leave_cell(int new_col, int new_row) {
    if (new_col < 0 || !cap_table_open) return;
    grid::Sheet& g = *grid1_;
    g.update(grid::Block{0, 1, 3, kCaps}, [](Cell& c) {
        if (c.back_color == grid::kYellow) c.back_color = grid::kWhite;
    });
    if (new_row < 1 || new_row > kCaps) return;
    g.update(grid::Block{0, new_row, 3, new_row}, [](Cell& c) {
        if (c.back_color == grid::kWhite) c.back_color = grid::kYellow;
    });
}

// ---- Saving -------------------------------------------------------------------------

void VRLifeCap::commit() {
    caps_of_row(cap_row) = cap_work;
    cmdSDF_->set_enabled(false);
    cap_table_changed = false;
    owner_.set_changed();
}

void VRLifeCap::SaveCapData(bool& failed) {
    failed = false;
    const CapSchedule& w = cap_work;
    if (w.count <= 0) {
        dialogs::msgbox("The number of Caps must be greater than 0.", dialogs::Buttons::OK, dialogs::Icon::None,
                        reminder_title);
        failed = true;
        return;
    }
    for (int i = 1; i < w.count; ++i) {
        if (cap_date_key(w, i) >= cap_date_key(w, i + 1)) {
            forms::beep();
            if (row_in_grid(owner_))
                owner_.grid().update(part1c_col::cap_table, cap_row,
                                     [](Cell& c) { c.set_button_color(grid::kRed); });
            if (cap_table_open) grid1_->set_back_color(kDateCol, i + 1, grid::kRed);
            dialogs::msgbox("Cap dates must be in ascending order.", dialogs::Buttons::OK, dialogs::Icon::None,
                            reminder_title);
            failed = true;
            return;
        }
    }
    caps_of_row(cap_row) = w;
}

void VRLifeCap::SaveGrid() {
    if (dialogs::msgbox("Cap data has errors or is incomplete.\nDo you wish to save the data anyway?",
                        dialogs::Buttons::YesNo, dialogs::Icon::None, app_title) != dialogs::Answer::Yes)
        return;
    commit();
}

// ---- Closing --------------------------------------------------------------------------

void VRLifeCap::relabel_owner_button() {
    if (!row_in_grid(owner_)) return;
    const CapSchedule& s = caps_of_row(cap_row);
    const bool good = s.count > 0 && caps_in_order(s);
    owner_.put_button(part1c_col::cap_table, cap_row, good ? "YES" : "NO", good ? grid::kLightGrey : grid::kRed);
}

void VRLifeCap::unload(bool& cancel) {
    if (cap_table_changed) {
        const auto answer = dialogs::msgbox("Do you wish to save the changes in\nthe LifeTime Cap Table?",
                                            dialogs::Buttons::YesNoCancel, dialogs::Icon::Question, app_title);
        if (answer == dialogs::Answer::Cancel) {
            cancel = true;
            close_cancelled = true;
            return;
        }
        if (answer == dialogs::Answer::Yes) {
            forms::screen().set_mouse_pointer(forms::MousePointer::Hourglass);
            SaveCapData(cancel);
            forms::screen().set_mouse_pointer(forms::MousePointer::Default);
            if (cancel) {
                // Whatever the answer, the window stays: its edits were not
                // accepted as they stand.
                SaveGrid();
                return;
            }
            owner_.set_changed();
        }
        cap_table_changed = false;
    }
    cap_table_open = false;
    set_owner_controls_enabled(owner_, true);
    relabel_owner_button();
}

// ---- Program-wide entry points -----------------------------------------------------------

void open_cap_table(VariableRateBonds& owner) {
    std::unique_ptr<VRLifeCap>& window = table_slot();
    if (cap_table_open || !row_in_grid(owner)) return;
    if (!window || &window->owner() != &owner) window = std::make_unique<VRLifeCap>(owner);
    window->form().show();
}

VRLifeCap* cap_table_window() {
    const std::unique_ptr<VRLifeCap>& window = table_slot();
    return window && window->form().loaded() ? window.get() : nullptr;
}

CloseResult close_cap_table() {
    const std::unique_ptr<VRLifeCap>& window = table_slot();
    if (!window) return CloseResult::Closed;
    return close_form(window->form());
}

void drop_cap_table(VariableRateBonds& owner) {
    std::unique_ptr<VRLifeCap>& window = table_slot();
    if (!window || &window->owner() != &owner) return;
    if (window->form().loaded()) {
        cap_table_open = false;
        cap_table_changed = false;
    }
    window.reset();
}

void save_vrlifecap_for_print(const std::string& file_name) {
    VRLifeCap* w = cap_table_window();
    if (!w) return;
    grid::Sheet& g = w->grid();
    const Integer count =
        static_cast<Integer>(std::clamp<std::int32_t>(w->number_of_caps().value(), 0, g.max_rows()));
    rt::TextWriter out = common::open_data_file_out(file_name);
    out.write_line(w->txtLineItemName().text());
    out.print(count).end_line();
    for (int k = 1; k <= count; ++k) {
        const std::string date = g.text(kDateCol, k);
        out.print(piece(date, 0)).zone();
        out.print(piece(date, 3)).zone();
        out.print(piece(date, 6)).zone();
        out.print(g.display_text(kCouponCol, k)).zone();
        out.print(g.display_text(kYieldCol, k)).end_line();
    }
    out.close();
}

}  // namespace tessaly::alm
