/*
 * Runs the child window that edits one bond's dated schedule. Loading copies the row's committed
 * schedule into spec_.work; the grid shows that copy, edits change it, and SaveData or commit
 * copies it back. E_set_data_fields keeps grid, count field and working copy in step, raising
 * filling_ so that its own changes do not pass for edits. The flags spec_.open and spec_.changed
 * live outside the object and decide whether grid events are heeded and whether closing asks
 * first. The slot functions at the end build, show, close and drop the window for its owner
 * screen.
 */
#include "almgui/bonds/bond_schedule_table.h"

#include <algorithm>
#include <cmath>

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

constexpr int kDateCol = 1, kCouponCol = 2, kYieldCol = 3;

// The number a two-character piece of a date text begins with (0 when none).
Integer piece(const std::string& text, size_t at) {
    // A text that ends before the piece counts as 0, so a half-typed date still gives three
    // numbers. From "03/15/24", positions 0, 3 and 6 give 3, 15 and 24.
    if (text.size() <= at) return 0;
    return rt::cint(rt::val(text.substr(at, 2)));
}

bool in_grid(const GridScreen& screen, const ScheduleTableSpec& spec) {
    return spec.row >= 1 && spec.row <= screen.row_count();
}

void clear_entry(StepSchedule& s, size_t k) {
    s.month[k] = s.day[k] = s.year[k] = 0;
    s.coupon[k] = s.yield[k] = 0;
}

}  // namespace

BondScheduleTable::BondScheduleTable(GridScreen& owner, const ScheduleTableSpec& spec) : owner_(owner), spec_(spec) {
    build();
}

BondScheduleTable::~BondScheduleTable() {
    // The handler goes first, so this unload asks nothing and does not touch the owner's controls.
    // The shared open and changed flags are therefore not reset here; drop_schedule_table does
    // that before it destroys the table.
    if (form_ && form_->loaded()) {
        form_->on_unload = nullptr;
        form_->unload();
    }
}

bool BondScheduleTable::row_in_grid() const { return in_grid(owner_, spec_); }

void BondScheduleTable::set_owner_controls_enabled(bool on) {
    owner_.grid().set_enabled(on);
    for (ButtonRole r :
         {ButtonRole::Close, ButtonRole::AddRow, ButtonRole::DeleteRow, ButtonRole::ClearAll, ButtonRole::Find})
        owner_.button(r).set_enabled(on);
    // With holds_owner_save, Save goes off with the other buttons and comes back only if the owner
    // has changes. Without it, opening the table leaves Save as it is, and closing sets it from
    // the owner's changed state.
    if (spec_.holds_owner_save)
        owner_.button(ButtonRole::Save).set_enabled(on && owner_.changed());
    else if (on)
        owner_.button(ButtonRole::Save).set_enabled(owner_.changed());
}

// Creates the form, its controls and their handlers once per object; what depends on the row is
// filled by load each time the form loads. The handlers capture this, which holds because the
// object owns the form and cannot be copied.
void BondScheduleTable::build() {
    form_ = std::make_unique<forms::Form>(spec_.form_name, forms::FormKind::MdiChild);
    if (const char* key = help_key_of(spec_.form_name)) form_->set_link_topic(key);
    if (spec_.caption) form_->set_caption(spec_.caption);
    form_->set_max_button(false);
    lblName_ = &form_->add<forms::Label>("lblName");
    if (spec_.name_caption) lblName_->set_caption(spec_.name_caption);
    txtLineItemName_ = &form_->add<forms::TextBox>("txtLineItemName");
    txtLineItemName_->set_locked(true);
    Label1_ = &form_->add<forms::Label>("Label1");
    Label1_->set_caption("Number of valid entries:");
    count_ = &form_->add<forms::EditLong>(spec_.count_name);
    count_->set_bounds(0, spec_.max_entries);
    Label2_ = &form_->add<forms::Label>("Label2");
    if (spec_.note_caption) Label2_->set_caption(spec_.note_caption);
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
    count_->move(3400, 900, 500, 375);
    Label2_->move(120, 1560, 5000, 300);

    // The ID is for reading only, so focus that lands on it passes on to the grid.
    txtLineItemName_->on_got_focus = [this] {
        txtLineItemName_->set_tab_stop(false);
        grid1_->set_focus();
    };
    // Where the rows follow each finished edit of the count (Enter or leaving
    // the field), the display has no lost-focus event of its own for it.
    count_->on_change = [this] {
        // A refill sets the count field too. Without this test that could mark the table changed
        // and, through take_count, start another refill inside the first.
        if (filling_) return;
        mark_changed(spec_.edits_mark_owner);
        if (spec_.count_follows_edit) take_count();
    };
    count_->on_lost_focus = [this] { take_count(); };
    count_->on_key_down = [this](int& key, int) {
        // Moving the focus away is enough to accept the count: the lost-focus handler above takes
        // it.
        if (key == forms::keys::Return) grid1_->set_focus();
    };
    grid1_->on_change = [this](int c, int r) { on_grid_change(c, r); };
    grid1_->on_leave_cell = [this](int, int, int nc, int nr, bool&) { on_leave_cell(nc, nr); };
    // Clearing asks nothing and leaves the bond screen alone: the schedule is
    // lost only when it is committed.
    cmdClear_->on_click = [this] {
        spec_.work.count = 0;
        // With the count at 0 the refill turns every row to not applicable and zeroes every entry
        // of the working copy.
        E_set_data_fields();
        mark_changed(false);
    };
    cmdOK_->on_click = [this] { form_->unload(); };
    cmdSDF_->on_click = [this] {
        if (spec_.changed) {
            // A schedule that passes is committed at once. One that fails gets a second question
            // in SaveGrid, where Yes commits it as it stands, even with no entries or with dates
            // out of order.
            bool failed = false;
            SaveData(failed);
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

void BondScheduleTable::load() {
    try {
        read_alm_dates();
    } catch (const rt::RuntimeError&) {
        // The bond screen read the same date when it opened; keep that one.
    }
    StepSchedule& committed = spec_.committed(spec_.row);
    // Stale entries above the count (a draft sheet may hold some) go now.
    if (committed.count > 0)
        for (int k = committed.count + 1; k <= spec_.max_entries; ++k) clear_entry(committed, static_cast<size_t>(k));
    spec_.work = committed;
    // The entry loops run up to the count, so it is brought within 0 and this table's limit before
    // anything is filled.
    spec_.work.count = static_cast<Integer>(std::clamp<int>(spec_.work.count, 0, spec_.max_entries));
    A_set_cell_properties();
    B_Locate_Controls();
    C_set_headers();
    E_set_data_fields();
    grid1_->set_active_cell(1, 1);
    cmdSDF_->set_enabled(false);
    // Set only after the grid is filled and its active cell placed: the change and leave-cell
    // handlers ignore events while this is false, so the setup cannot count as an edit.
    spec_.open = true;
    spec_.changed = false;
    set_owner_controls_enabled(false);
}

void BondScheduleTable::A_set_cell_properties() {
    grid::Sheet& g = *grid1_;
    g.set_max_cols(3);
    g.set_max_rows(spec_.max_entries);
    g.set_col_width(0, 5);
    for (int c = 1; c <= 3; ++c) g.set_col_width(c, 10);
    g.set_row_height(-1, 11);
    g.set_row_height(0, 30);
    const bool flat = spec_.flat_headers;
    g.update(grid::Block{0, 0, 3, spec_.max_entries}, [flat](Cell& c) {
        c.make_static();
        c.h_align = HAlign::Center;
        c.word_wrap = true;
        if (flat) c.shadow = false;
    });
}

// Sizes the window to show the heading and ten entries, then cuts it to the screen. It adds up the
// sizes A_set_cell_properties has set, so it must run after it: widths 5 + 3 x 10 = 35 units,
// heights 30 + 10 x 11 = 140 units.
void BondScheduleTable::B_Locate_Controls() {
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
    // Centred in the height less 1500, but at most 1000 twips down. As win_h is at most screen_h -
    // 2000, the result is at least 250, so the title bar stays on the screen.
    const long top = std::min<long>(rt::clng((screen_h - 1500 - win_h) / 2.0), 1000);
    form_->move(static_cast<int>(left), static_cast<int>(top), static_cast<int>(win_w), static_cast<int>(win_h));

    const bool height_cut = win_h < needed_h;
    // Vertical is the default even when nothing is cut, since the window is sized for ten rows and
    // the table may have more. Only a window cut in width but not in height gets the horizontal
    // bar alone.
    grid::ScrollBars bars = grid::ScrollBars::Vertical;
    if (height_cut && win_w < needed_w - 3)
        bars = grid::ScrollBars::Both;
    else if (!height_cut && win_w < needed_w)
        bars = grid::ScrollBars::Horizontal;
    g.set_scroll_bars(bars);
    const long grid_w = win_w - (bars == grid::ScrollBars::Horizontal ? 3000 : 2740);
    // The grid starts at 2300 and ends at win_h - 1270, which leaves 270 twips above the buttons.
    g.move(static_cast<int>(rt::clng((win_w - grid_w) / 2.0)), 2300, static_cast<int>(grid_w),
           static_cast<int>(win_h - 3570));

    constexpr int kButtonW = 1200, kGap = 500;
    const int button_top = static_cast<int>(win_h - 1000);
    // The three buttons and two gaps take 4600 twips and are centred as a group: in a window 7000
    // wide they start at 1200, 2900 and 4600.
    int x = static_cast<int>(rt::clng((win_w - (3 * kButtonW + 2 * kGap)) / 2.0));
    for (forms::CommandButton* b : {cmdClear_, cmdOK_, cmdSDF_}) {
        b->move(x, button_top, kButtonW, 400);
        x += kButtonW + kGap;
    }
}

void BondScheduleTable::C_set_headers() {
    grid1_->set_text(0, 0, " \n \n");
    // Called on every load, not just when the window is built, because the headings may depend on
    // the kind of the row handed over.
    spec_.set_headers(*this);
}

void BondScheduleTable::set_entry_row(int s) {
    grid::Sheet& g = *grid1_;
    const StepSchedule& w = spec_.work;
    const auto k = static_cast<size_t>(s);
    // The window a two-digit year can stand for: a date typed outside it
    // would come back from the file moved by a hundred years.
    set_cell_to_date(g, kDateCol, s, w.month[k], w.day[k], w.year[k], "01011970", "12312069");
    for (int col : {kCouponCol, kYieldCol}) {
        set_cell_to_rate(g, col, s, col == kCouponCol ? w.coupon[k] : w.yield[k]);
        // Black on white: the cell may have been a dark grey one beyond the count.
        g.update(col, s, [](Cell& c) {
            c.back_color = grid::kWhite;
            c.fore_color = grid::kBlack;
        });
    }
}

// Redraws the whole table from the working copy and trims that copy to its count. Entries beyond
// the count are zeroed, not just hidden: taking the count from 5 to 3 and back to 5 brings rows 4
// and 5 back empty.
void BondScheduleTable::E_set_data_fields() {
    filling_ = true;
    StepSchedule& w = spec_.work;
    txtLineItemName_->set_text(spec_.bond_id);
    count_->set_value(w.count);
    for (int s = 1; s <= spec_.max_entries; ++s) {
        if (s > w.count) {
            for (int col = kDateCol; col <= kYieldCol; ++col) set_cell_to_not_applicable(*grid1_, col, s);
            clear_entry(w, static_cast<size_t>(s));
        } else {
            set_entry_row(s);
        }
    }
    // The first row is highlighted here directly, to match the active cell set below; later moves
    // are coloured by on_leave_cell.
    if (w.count > 0) grid1_->set_back_color(grid::Block{0, 1, 3, 1}, grid::kYellow);
    grid1_->set_active_cell(1, 1);
    filling_ = false;
}

// ---- Editing ----------------------------------------------------------------------

void BondScheduleTable::take_count() {
    // The field can lose the focus while the window is going away, when there is no table left to
    // refill.
    if (!form_->loaded()) return;
    spec_.work.count = static_cast<Integer>(std::clamp<std::int32_t>(count_->value(), 0, spec_.max_entries));
    E_set_data_fields();
}

// Records an uncommitted edit: the table's own Save becomes available and closing will ask. The
// bond screen is marked only when owner_too is set; otherwise it learns of the edit at commit.
void BondScheduleTable::mark_changed(bool owner_too) {
    cmdSDF_->set_enabled(true);
    spec_.changed = true;
    if (owner_too) owner_.set_changed();
}

void BondScheduleTable::on_grid_change(int col, int row) {
    // Lets through only the user's edits of entry rows; refills, events before loading is done and
    // the heading row are left out.
    if (filling_ || !spec_.open || row < 1 || row > spec_.max_entries) return;
    grid::Sheet& g = *grid1_;
    StepSchedule& w = spec_.work;
    const auto k = static_cast<size_t>(row);
    if (col == kDateCol) {
        const std::string text = g.text(col, row);
        w.month[k] = piece(text, 0);
        w.day[k] = piece(text, 3);
        w.year[k] = piece(text, 6);
        // Only the entries up to this one are re-coloured: later ones are
        // judged when they are typed, and by Save.
        for (int i = 1; i < row; ++i) {
            // Compares each neighbouring pair up to the edited row and colours the later date of
            // the pair. Editing row 3 checks 1 against 2 and 2 against 3; a date equal to the one
            // before is red as well. A good date turns white, or yellow in the edited row, which
            // carries the highlight.
            if (step_date_key(w, i) < step_date_key(w, i + 1)) {
                g.set_back_color(kDateCol, i + 1, i + 1 == row ? grid::kYellow : grid::kWhite);
            } else {
                g.set_back_color(kDateCol, i + 1, grid::kRed);
                forms::beep();
            }
        }
    } else if (col == kCouponCol || col == kYieldCol) {
        // An emptied cell holds no rate: 0, as an entry beyond the count does.
        const Single v = g.cell(col, row).is_empty() ? Single(0) : rt::csng(g.number(col, row));
        (col == kCouponCol ? w.coupon : w.yield)[k] = v;
    }
    mark_changed(spec_.edits_mark_owner);
}

void BondScheduleTable::on_leave_cell(int new_col, int new_row) {
    if (new_col < 0 || !spec_.open) return;
    grid::Sheet& g = *grid1_;
    // Moves the yellow highlight by swapping colours: yellow cells go back to white, then the
    // white cells of the new row turn yellow. Red dates and grey unused cells match neither test
    // and keep their colour.
    g.update(grid::Block{0, 1, 3, spec_.max_entries}, [](Cell& c) {
        if (c.back_color == grid::kYellow) c.back_color = grid::kWhite;
    });
    if (new_row < 1 || new_row > spec_.max_entries) return;
    g.update(grid::Block{0, new_row, 3, new_row}, [](Cell& c) {
        if (c.back_color == grid::kWhite) c.back_color = grid::kYellow;
    });
}

// ---- Saving -------------------------------------------------------------------------

void BondScheduleTable::commit() {
    spec_.committed(spec_.row) = spec_.work;
    cmdSDF_->set_enabled(false);
    spec_.changed = false;
    owner_.set_changed();
    // Must follow set_changed, which may enable the owner's Save; that button has to stay off
    // until this table closes.
    if (spec_.holds_owner_save) owner_.button(ButtonRole::Save).set_enabled(false);
}

// Writes the committed schedule only when every check passes, so a failure leaves the row's
// schedule as it was. It does not touch the changed flags or the Save buttons; the caller looks
// after those.
void BondScheduleTable::SaveData(bool& failed) {
    failed = false;
    const StepSchedule& w = spec_.work;
    if (w.count <= 0) {
        show_reminder(spec_.no_entries_message);
        failed = true;
        return;
    }
    for (int i = 1; i < w.count; ++i) {
        // Stops at the first pair that does not ascend, equal dates included, and reddens the
        // later date and the row's button in the bond grid. A single entry has no pair and passes.
        if (step_date_key(w, i) >= step_date_key(w, i + 1)) {
            forms::beep();
            if (row_in_grid())
                owner_.grid().update(spec_.button_col, spec_.row, [](Cell& c) { c.set_button_color(grid::kRed); });
            if (spec_.open) grid1_->set_back_color(kDateCol, i + 1, grid::kRed);
            show_reminder(spec_.order_message);
            failed = true;
            return;
        }
    }
    spec_.committed(spec_.row) = w;
}

// Any answer but Yes leaves the edits uncommitted and the table still marked changed.
void BondScheduleTable::SaveGrid() {
    if (dialogs::msgbox(spec_.keep_anyway_question, dialogs::Buttons::YesNo, dialogs::Icon::None, app_title) !=
        dialogs::Answer::Yes)
        return;
    commit();
}

// ---- Closing --------------------------------------------------------------------------

void BondScheduleTable::relabel_owner_button() {
    if (!row_in_grid()) return;
    const StepSchedule& s = spec_.committed(spec_.row);
    bool in_order = s.count > 0;
    for (int i = 1; i < s.count && in_order; ++i)
        if (step_date_key(s, i) >= step_date_key(s, i + 1)) in_order = false;
    owner_.put_button(spec_.button_col, spec_.row, in_order ? "YES" : "NO", in_order ? grid::kLightGrey : grid::kRed);
}

// Runs on each close except the destructor's. With uncommitted edits, Cancel keeps the window, No
// drops the edits and Yes tries to save them; setting cancel stops the unload.
void BondScheduleTable::unload(bool& cancel) {
    if (spec_.changed) {
        const auto answer =
            dialogs::msgbox(spec_.close_question, dialogs::Buttons::YesNoCancel, dialogs::Icon::Question, app_title);
        if (answer == dialogs::Answer::Cancel) {
            cancel = true;
            close_cancelled = true;
            return;
        }
        if (answer == dialogs::Answer::Yes) {
            forms::screen().set_mouse_pointer(forms::MousePointer::Hourglass);
            // The failure flag goes straight into cancel, so a schedule that fails its checks also
            // stops the close. If SaveGrid then commits it, the changed flag is cleared and the
            // next close asks nothing.
            SaveData(cancel);
            forms::screen().set_mouse_pointer(forms::MousePointer::Default);
            if (cancel) {
                // Whatever the answer, the window stays: its edits were not
                // accepted as they stand.
                SaveGrid();
                return;
            }
            // SaveData has stored the schedule but does not tell the bond screen, so it is marked
            // here.
            owner_.set_changed();
        }
        spec_.changed = false;
    }
    spec_.open = false;
    set_owner_controls_enabled(true);
    relabel_owner_button();
}

// ---- Printing ---------------------------------------------------------------------------

void BondScheduleTable::save_for_print(const std::string& file_name, const Integer* kind) {
    grid::Sheet& g = *grid1_;
    const Integer count = static_cast<Integer>(std::clamp<std::int32_t>(count_->value(), 0, g.max_rows()));
    rt::TextWriter out = common::open_data_file_out(file_name);
    out.write_line(txtLineItemName_->text());
    if (kind) out.print(*kind).end_line();
    out.print(count).end_line();
    for (int k = 1; k <= count; ++k) {
        // Taken from the cells, not from the working copy, to match what is on the screen. The
        // date is split into numbers, so "03/15/24" prints as 3, 15 and 24.
        const std::string date = g.text(kDateCol, k);
        out.print(piece(date, 0)).zone();
        out.print(piece(date, 3)).zone();
        out.print(piece(date, 6)).zone();
        out.print(g.display_text(kCouponCol, k)).zone();
        out.print(g.display_text(kYieldCol, k)).end_line();
    }
    out.close();
}

// ---- The slots ---------------------------------------------------------------------------

void open_schedule_table(ScheduleTableSlot& slot, GridScreen& owner, const ScheduleTableSpec& spec,
                         const std::function<ScheduleTableSlot()>& make) {
    if (spec.open || !in_grid(owner, spec)) return;
    // A table keeps a reference to the screen it was built for, so one that belongs to another
    // owner is replaced. For the same owner it is used again, and load reads the row handed over
    // this time.
    if (!slot || &slot->owner_screen() != &owner) slot = make();
    slot->form().show();
}

BondScheduleTable* loaded_schedule_table(const ScheduleTableSlot& slot) {
    // A closed table stays in its slot for the next opening, so a filled slot alone does not mean
    // an open window.
    return slot && slot->form().loaded() ? slot.get() : nullptr;
}

CloseResult close_schedule_table(const ScheduleTableSlot& slot) {
    if (!slot) return CloseResult::Closed;
    return close_form(slot->form());
}

void drop_schedule_table(ScheduleTableSlot& slot, GridScreen& owner) {
    if (!slot || &slot->owner_screen() != &owner) return;
    if (slot->form().loaded()) {
        // The destructor unloads without running unload, so the shared flags are cleared here. If
        // open stayed true, open_schedule_table would refuse every later request.
        slot->spec().open = false;
        slot->spec().changed = false;
    }
    slot.reset();
}

}  // namespace tessaly::alm
