#include "almgui/bonds/stepup.h"

#include <algorithm>
#include <cmath>

#include "almgui/bonds/fixed_rate_bonds.h"
#include "almgui/holdings/grid_screen.h"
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
std::unique_ptr<Stepup>& table_slot() {
    static auto* slot = new std::unique_ptr<Stepup>();
    return *slot;
}

constexpr int kSteps = stepup_max_steps;
constexpr int kDateCol = 1, kCouponCol = 2, kYieldCol = 3;

bool step_down() { return stepup_bond_kind == 12; }
bool call_dates() { return stepup_bond_kind == 11 || stepup_bond_kind == 12; }

// The number a two-character piece of a date text begins with (0 when none).
Integer piece(const std::string& text, size_t at) {
    if (text.size() <= at) return 0;
    return rt::cint(rt::val(text.substr(at, 2)));
}

void set_owner_controls_enabled(FixedRateBonds& screen, bool on) {
    screen.grid().set_enabled(on);
    for (ButtonRole r :
         {ButtonRole::Close, ButtonRole::AddRow, ButtonRole::DeleteRow, ButtonRole::ClearAll, ButtonRole::Find})
        screen.button(r).set_enabled(on);
    screen.button(ButtonRole::Save).set_enabled(on && screen.changed());
}

bool row_in_grid(FixedRateBonds& screen) { return stepup_row >= 1 && stepup_row <= screen.row_count(); }

// The Part 1A row's Define Step Table button in the given colour.
void colour_owner_button(FixedRateBonds& screen, int colour) {
    if (!row_in_grid(screen)) return;
    screen.grid().update(part1a_col::step_table, stepup_row, [colour](Cell& c) { c.set_button_color(colour); });
}

}  // namespace

Stepup::Stepup(FixedRateBonds& owner) : owner_(owner) { build(); }

Stepup::~Stepup() {
    if (form_ && form_->loaded()) {
        form_->on_unload = nullptr;
        form_->unload();
    }
}

void Stepup::build() {
    form_ = std::make_unique<forms::Form>("Stepup", forms::FormKind::MdiChild);
    if (const char* key = help_key_of("Stepup")) form_->set_link_topic(key);
    form_->set_max_button(false);
    lblName_ = &form_->add<forms::Label>("lblName");
    txtLineItemName_ = &form_->add<forms::TextBox>("txtLineItemName");
    txtLineItemName_->set_locked(true);
    Label1_ = &form_->add<forms::Label>("Label1");
    Label1_->set_caption("Number of valid entries:");
    number_of_stepups_ = &form_->add<forms::EditLong>("number_of_stepups");
    number_of_stepups_->set_bounds(0, kSteps);
    Label2_ = &form_->add<forms::Label>("Label2");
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
    number_of_stepups_->move(3400, 900, 500, 375);
    Label2_->move(120, 1560, 5000, 300);

    txtLineItemName_->on_got_focus = [this] {
        txtLineItemName_->set_tab_stop(false);
        grid1_->set_focus();
    };
    number_of_stepups_->on_change = [this] {
        if (!filling_) mark_changed();
    };
    number_of_stepups_->on_lost_focus = [this] {
        if (!form_->loaded()) return;
        stepup_work.count = static_cast<Integer>(std::clamp<std::int32_t>(number_of_stepups_->value(), 0, kSteps));
        E_set_data_fields();
    };
    number_of_stepups_->on_key_down = [this](int& key, int) {
        if (key == forms::keys::Return) grid1_->set_focus();
    };
    grid1_->on_change = [this](int c, int r) { on_grid_change(c, r); };
    grid1_->on_leave_cell = [this](int, int, int nc, int nr, bool&) { on_leave_cell(nc, nr); };
    cmdClear_->on_click = [this] {
        stepup_work.count = 0;
        E_set_data_fields();
        mark_changed();
    };
    cmdOK_->on_click = [this] { form_->unload(); };
    cmdSDF_->on_click = [this] {
        if (stepup_changed) {
            bool failed = false;
            SaveStepupData(failed);
            if (failed)
                SaveGrid();
            else
                commit();
        }
        grid1_->set_focus();
    };
    form_->on_load = [this] { load(); };
    form_->on_unload = [this](bool& cancel) { unload(cancel); };
}

// ---- Loading ---------------------------------------------------------------------

void Stepup::load() {
    try {
        read_alm_dates();
    } catch (const rt::RuntimeError&) {
        // The bond screen read the same date when it opened; keep that one.
    }
    StepSchedule& committed = schedule_of_row(stepup_row);
    if (committed.count > 0) {
        for (int k = committed.count + 1; k <= kSteps; ++k) {
            const auto i = static_cast<size_t>(k);
            committed.month[i] = committed.day[i] = committed.year[i] = 0;
            committed.coupon[i] = committed.yield[i] = 0;
        }
    }
    stepup_work = committed;
    stepup_work.count = static_cast<Integer>(std::clamp<int>(stepup_work.count, 0, kSteps));
    A_set_cell_properties();
    B_Locate_Controls();
    C_set_headers();
    E_set_data_fields();
    grid1_->set_active_cell(1, 1);
    cmdSDF_->set_enabled(false);
    stepup_open = true;
    stepup_changed = false;
    set_owner_controls_enabled(owner_, false);
}

void Stepup::A_set_cell_properties() {
    grid::Sheet& g = *grid1_;
    g.set_max_cols(3);
    g.set_max_rows(kSteps);
    g.set_col_width(0, 5);
    for (int c = 1; c <= 3; ++c) g.set_col_width(c, 10);
    g.set_row_height(-1, 11);
    g.set_row_height(0, 30);
    g.update(grid::Block{0, 0, 3, kSteps}, [](Cell& c) {
        c.make_static();
        c.h_align = HAlign::Center;
        c.word_wrap = true;
    });
}

void Stepup::B_Locate_Controls() {
    grid::Sheet& g = *grid1_;
    double width_units = 0, height_units = g.row_height(0);
    for (int c = 0; c <= 3; ++c) width_units += g.col_width(c);
    for (int r = 1; r <= 10; ++r) height_units += g.row_height(r);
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
    const bool width_cut = win_w < needed_w;
    grid::ScrollBars bars = grid::ScrollBars::Vertical;
    if (height_cut && win_w < needed_w - 3)
        bars = grid::ScrollBars::Both;
    else if (height_cut)
        bars = grid::ScrollBars::Vertical;
    else if (width_cut)
        bars = grid::ScrollBars::Horizontal;
    g.set_scroll_bars(bars);
    const long grid_w = win_w - (bars == grid::ScrollBars::Horizontal ? 3000 : 2740);
    const long grid_h = win_h - 3570;
    g.move(static_cast<int>(rt::clng((win_w - grid_w) / 2.0)), 2300, static_cast<int>(grid_w),
           static_cast<int>(grid_h));

    constexpr int kButtonW = 1200, kGap = 500;
    const int button_top = static_cast<int>(win_h - 1000);
    int x = static_cast<int>(rt::clng((win_w - (3 * kButtonW + 2 * kGap)) / 2.0));
    for (forms::CommandButton* b : {cmdClear_, cmdOK_, cmdSDF_}) {
        b->move(x, button_top, kButtonW, 400);
        x += kButtonW + kGap;
    }
}

void Stepup::C_set_headers() {
    grid::Sheet& g = *grid1_;
    g.set_text(0, 0, " \n \n");
    g.set_text(kDateCol, 0, std::string(call_dates() ? "Call" : "Step-Up") + "\nDate\n(mm-dd-yy)");
    const std::string kind = step_down() ? "Step-Down" : "Step-Up ";
    g.set_text(kCouponCol, 0, kind + "\nCoupon\n (%)");
    g.set_text(kYieldCol, 0, kind + "\nYield\n (%)");
    form_->set_caption(step_down() ? "Enter Data for a Step-Down Table" : "Enter Data for a Step-Up Table");
    lblName_->set_caption(step_down() ? "Step-Down Table for  ID No. or CUSIP:" : "Step-Up Table for  ID No. or CUSIP:");
    Label2_->set_caption(call_dates() ? "*Note: Dates must be in ascending order."
                                      : "*Note: Step-Up Dates must be in ascending order.");
}

void Stepup::set_step_row(int s) {
    grid::Sheet& g = *grid1_;
    const auto k = static_cast<size_t>(s);
    g.update(kDateCol, s, [&](Cell& c) {
        c.make_date("01011951", "12312050");
        c.set_date_format('-', false);
        c.h_align = HAlign::Center;
        c.back_color = grid::kWhite;
        c.fore_color = grid::kBlack;
        c.set_text("");
        if (stepup_work.month[k] > 0) {
            const grid::Date d{static_cast<int>(common::expand_year(stepup_work.year[k])), stepup_work.month[k],
                               stepup_work.day[k]};
            if (grid::valid_date(d)) c.set_value(grid::to_mmddyyyy(d));
        }
    });
    for (int col : {kCouponCol, kYieldCol}) {
        set_cell_to_rate(g, col, s, col == kCouponCol ? stepup_work.coupon[k] : stepup_work.yield[k]);
        // Black on white: the cell may have been a dark grey one beyond the count.
        g.update(col, s, [](Cell& c) {
            c.back_color = grid::kWhite;
            c.fore_color = grid::kBlack;
        });
    }
}

void Stepup::E_set_data_fields() {
    filling_ = true;
    txtLineItemName_->set_text(stepup_bond_id);
    number_of_stepups_->set_value(stepup_work.count);
    for (int s = 1; s <= kSteps; ++s) {
        const auto k = static_cast<size_t>(s);
        if (s > stepup_work.count) {
            for (int col = kDateCol; col <= kYieldCol; ++col) set_cell_to_not_applicable(*grid1_, col, s);
            stepup_work.month[k] = stepup_work.day[k] = stepup_work.year[k] = 0;
            stepup_work.coupon[k] = stepup_work.yield[k] = 0;
        } else {
            set_step_row(s);
        }
    }
    if (stepup_work.count > 0) grid1_->set_back_color(grid::Block{0, 1, 3, 1}, grid::kYellow);
    grid1_->set_active_cell(1, 1);
    filling_ = false;
}

// ---- Editing ----------------------------------------------------------------------

void Stepup::mark_changed() {
    cmdSDF_->set_enabled(true);
    stepup_changed = true;
}

void Stepup::on_grid_change(int col, int row) {
    if (filling_ || !stepup_open || row < 1 || row > kSteps) return;
    grid::Sheet& g = *grid1_;
    const auto k = static_cast<size_t>(row);
    if (col == kDateCol) {
        const std::string text = g.text(col, row);
        stepup_work.month[k] = piece(text, 0);
        stepup_work.day[k] = piece(text, 3);
        stepup_work.year[k] = piece(text, 6);
        // Only the steps up to this one are re-coloured: later ones are
        // judged when they are typed, and by Save.
        for (int i = 1; i < row; ++i) {
            if (step_date_key(stepup_work, i) < step_date_key(stepup_work, i + 1)) {
                g.set_back_color(kDateCol, i + 1, i + 1 == row ? grid::kYellow : grid::kWhite);
            } else {
                g.set_back_color(kDateCol, i + 1, grid::kRed);
                forms::beep();
            }
        }
    } else if (col == kCouponCol || col == kYieldCol) {
        // An emptied cell holds no rate: 0, as a step beyond the count does.
        const Single v = g.cell(col, row).is_empty() ? Single(0) : rt::csng(g.number(col, row));
        (col == kCouponCol ? stepup_work.coupon : stepup_work.yield)[k] = v;
    }
    mark_changed();
}

void Stepup::on_leave_cell(int new_col, int new_row) {
    if (new_col < 0 || !stepup_open) return;
    grid::Sheet& g = *grid1_;
    g.update(grid::Block{0, 1, 3, kSteps}, [](Cell& c) {
        if (c.back_color == grid::kYellow) c.back_color = grid::kWhite;
    });
    if (new_row < 1 || new_row > kSteps) return;
    g.update(grid::Block{0, new_row, 3, new_row}, [](Cell& c) {
        if (c.back_color == grid::kWhite) c.back_color = grid::kYellow;
    });
}

// ---- Saving -------------------------------------------------------------------------

void Stepup::commit() {
    schedule_of_row(stepup_row) = stepup_work;
    cmdSDF_->set_enabled(false);
    stepup_changed = false;
    owner_.set_changed();
    owner_.button(ButtonRole::Save).set_enabled(false);  // held back while the table is open
}

void Stepup::SaveStepupData(bool& cancel) {
    cancel = false;
    const StepSchedule& w = stepup_work;
    if (w.count <= 0) {
        show_reminder("The number of Stepups must be greater than 0.");
        cancel = true;
        return;
    }
    for (int i = 1; i < w.count; ++i) {
        if (step_date_key(w, i) >= step_date_key(w, i + 1)) {
            forms::beep();
            colour_owner_button(owner_, grid::kRed);
            if (stepup_open) grid1_->set_back_color(kDateCol, i + 1, grid::kRed);
            show_reminder("Stepup dates must be in ascending order.");
            cancel = true;
            return;
        }
    }
    schedule_of_row(stepup_row) = w;
}

void Stepup::SaveGrid() {
    if (dialogs::msgbox("The Stepup Data has errors or is incomplete.\nDo you wish to save the data anyway?",
                        dialogs::Buttons::YesNo, dialogs::Icon::None, app_title) != dialogs::Answer::Yes)
        return;
    commit();
}

// ---- Closing --------------------------------------------------------------------------

void Stepup::relabel_owner_button() {
    if (!row_in_grid(owner_)) return;
    const StepSchedule& s = schedule_of_row(stepup_row);
    bool in_order = s.count > 0;
    for (int i = 1; i < s.count && in_order; ++i)
        if (step_date_key(s, i) >= step_date_key(s, i + 1)) in_order = false;
    owner_.put_button(part1a_col::step_table, stepup_row, in_order ? "YES" : "NO",
                      in_order ? grid::kLightGrey : grid::kRed);
}

void Stepup::unload(bool& cancel) {
    if (stepup_changed) {
        const auto answer = dialogs::msgbox("Do you wish to save the changes in\nthe Step-Up Table?",
                                            dialogs::Buttons::YesNoCancel, dialogs::Icon::Question, app_title);
        if (answer == dialogs::Answer::Cancel) {
            cancel = true;
            close_cancelled = true;
            return;
        }
        if (answer == dialogs::Answer::Yes) {
            forms::screen().set_mouse_pointer(forms::MousePointer::Hourglass);
            SaveStepupData(cancel);
            forms::screen().set_mouse_pointer(forms::MousePointer::Default);
            if (cancel) {
                // Whatever the answer, the window stays: its edits were not
                // accepted as they stand.
                SaveGrid();
                return;
            }
            owner_.set_changed();
        }
        stepup_changed = false;
    }
    stepup_open = false;
    set_owner_controls_enabled(owner_, true);
    relabel_owner_button();
}

// ---- Program-wide entry points -----------------------------------------------------------

void open_stepup(FixedRateBonds& owner) {
    std::unique_ptr<Stepup>& window = table_slot();
    if (stepup_open || !row_in_grid(owner)) return;
    if (!window || &window->owner() != &owner) window = std::make_unique<Stepup>(owner);
    window->form().show();
}

Stepup* stepup_window() {
    const std::unique_ptr<Stepup>& window = table_slot();
    return window && window->form().loaded() ? window.get() : nullptr;
}

CloseResult close_stepup() {
    const std::unique_ptr<Stepup>& window = table_slot();
    if (!window) return CloseResult::Closed;
    return close_form(window->form());
}

void drop_stepup(FixedRateBonds& owner) {
    std::unique_ptr<Stepup>& window = table_slot();
    if (!window || &window->owner() != &owner) return;
    if (window->form().loaded()) {
        stepup_open = false;
        stepup_changed = false;
    }
    window.reset();
}

void save_stepup_for_print(const std::string& file_name) {
    Stepup* w = stepup_window();
    if (!w) return;
    grid::Sheet& g = w->grid();
    const Integer count =
        static_cast<Integer>(std::clamp<std::int32_t>(w->number_of_stepups().value(), 0, g.max_rows()));
    rt::TextWriter out = common::open_data_file_out(file_name);
    out.write_line(w->txtLineItemName().text());
    out.print(stepup_bond_kind).end_line();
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
