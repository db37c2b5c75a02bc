/*
 * Shows nine interest rates, two of them beside names the user can type, and keeps them in
 * index.dat. The rate_rows table drives build(), which creates the controls and wires their
 * events; the form's load event then fills them through read(), and write() stores them again,
 * also under other file names. Edits go through changed(), which depends on the part_open flag
 * that load() sets once reading has succeeded. The free functions at the end reach the screen
 * through IndexRatesHeld rather than building one themselves.
 */
#include "almgui/income_sim/index_rates.h"

#include <algorithm>
#include <array>

#include "almgui/core/closing_prompt.h"
#include "almgui/core/held_screen.h"
#include "almgui/core/messages.h"
#include "almgui/statement/scenario_files.h"
#include "almgui/statement/screen_rules.h"
#include "common/data_files.h"
#include "platform/grid/cell.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/state_reset.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

const char* const part5d_closing_question =
    "Do you wish to save the changes in\nPART 5D - LIBOR & Treasury Rates\nbefore closing the screen?";

namespace {

constexpr Screen kIndexRatesId = Screen::IndexRates;
constexpr const char* kIndexRatesFile = "index.dat";
// Must equal the number of fields in rate_rows, 4 + 3 + 1 + 1, because build() numbers the rates
// straight across the rows and stores them in an array sized from this constant.
constexpr int kRates = 9;
constexpr int kNameLength = 12;
namespace keys = forms::keys;

using IndexRatesHeld = HeldScreen<IndexRatesScreen, kIndexRatesId>;

// The rate fields of each row of the screen, with their captions.
struct RateRow {
    // A null caption also gives the row a tab stop and a length limit, since its box is there to
    // be typed in.
    const char* caption;  // the locked caption box; nullptr: a name box
    // An empty string still creates a rate box but no label in front of it.
    std::vector<const char*> fields;
};
// The order fixes the rate numbers: LIBOR takes 1 to 4, Treasury 5 to 7, and the two named rows 8
// and 9. These numbers are also positions in the data file, so reordering rows would show stored
// rates under the wrong captions.
const RateRow rate_rows[] = {
    {"Current LIBOR Rates:", {"1 Mo =", "3 Mo =", "6 Mo =", "1 Yr ="}},
    {"Current Treasury Rates:", {"1 Yr= ", "3 Yr =", "5 Yr ="}},
    {nullptr, {""}},
    {nullptr, {""}},
};

}  // namespace

// The raw pointers refer to controls added to form, and the event handlers capture this, so an
// Impl has to stay at one address for as long as its form can raise events.
struct IndexRatesScreen::Impl {
    Impl();

    std::unique_ptr<forms::Form> form;
    forms::Label* note = nullptr;
    // Element 0 stays null so that subscripts match the control numbers; the same holds for rates.
    // Captions 3 and 4 are the editable names.
    std::array<forms::TextBox*, 5> captions{};     // interest_rate_label 1-4
    std::array<forms::EditDouble*, kRates + 1> rates{};  // Interest_rate_no 1-9
    forms::CommandButton* save = nullptr;
    forms::CommandButton* close = nullptr;
    bool load_failed = false;

    void build();
    void changed();
    void on_key_down(int field, int& key);
    void load();
    void read();
    void write(const std::string& file_name);
    // Shared by the Save button and the closing prompt, so both write the same file and report
    // under the same name.
    bool save_reported() {
        return save_reporting("index rates", [this] { write(kIndexRatesFile); });
    }
    void unload(bool& cancel);
};

IndexRatesScreen::Impl::Impl() : form(std::make_unique<forms::Form>("IndexRates", forms::FormKind::MdiChild)) {
    build();
}

void IndexRatesScreen::Impl::build() {
    forms::Form& f = *form;
    f.set_caption("PART 5:  INCOME SIMULATION INPUTS");
    if (const char* key = help_key_of("IndexRates")) f.set_link_topic(key);
    f.on_load = [this] { load(); };
    f.on_unload = [this](bool& cancel) { unload(cancel); };

    forms::Label& title = f.add<forms::Label>("Label1");
    // The doubled ampersand shows as one; a single one would mark an access key, as it does in
    // "&Save".
    title.set_caption("D. LIBOR && Treasury Rates");
    title.move(600, 150, 6000, 300);
    note = &f.add<forms::Label>("Label16");
    forms::Font bold;
    bold.bold = true;
    note->set_font(bold);
    note->set_word_wrap(true);
    note->move(600, 550, 13300, 600);

    // These counters run on across rows and are not reset. For example, the third Treasury field
    // (row 1, k 2) is rate 7, with left 3500 + 2 * 2600 = 8700 and top 1500 + 600 = 2100.
    int field = 1, tab = 0, label = 2;
    for (int row = 0; row < 4; ++row) {
        const RateRow& spec = rate_rows[row];
        const int top = 1500 + row * 600;
        forms::TextBox& caption = f.add_indexed<forms::TextBox>("interest_rate_label", row + 1);
        caption.move(600, top, 2800, 285);
        forms::TextBox* box = &caption;
        if (spec.caption) {
            caption.set_text(spec.caption);
            caption.set_locked(true);
            caption.set_border(false);
            caption.set_tab_stop(false);
        } else {
            caption.set_max_length(kNameLength);
            // Taken before the row's rate gets its index, so Tab goes from a name to the rate
            // beside it.
            caption.set_tab_index(tab++);
            caption.on_change = [this] { changed(); };
        }
        // A caption box with the focus is yellow; a name box selects its text too.
        caption.on_got_focus = [box, named = !spec.caption] {
            box->set_back_color(grid::kYellow);
            if (named) {
                box->set_sel_start(0);
                box->set_sel_length(static_cast<int>(box->text().size()));
            }
        };
        caption.on_lost_focus = [box] { box->set_back_color(grid::kWhite); };
        captions[static_cast<size_t>(row + 1)] = &caption;

        for (size_t k = 0; k < spec.fields.size(); ++k) {
            const int left = 3500 + static_cast<int>(k) * 2600;
            if (*spec.fields[k]) {
                forms::Label& l = f.add<forms::Label>("Label" + std::to_string(label++));
                l.set_caption(spec.fields[k]);
                l.move(left, top, 800, 285);
            }
            forms::EditDouble& rate = f.add_indexed<forms::EditDouble>("Interest_rate_no", field);
            rate.set_bounds(0, 100);
            rate.set_decimal_places(2);
            rate.move(left + 850, top, 900, 285);
            rate.set_tab_index(tab++);
            rate.on_change = [this] { changed(); };
            rate.on_invalid = [] { forms::beep(); };
            // Any key but Enter typed into a rate is an edit.
            rate.on_key_press = [this](int& key) {
                if (key != keys::Return) changed();
            };
            // The field number is captured by value, because the counter moves on after each rate
            // and is gone when build() returns.
            rate.on_key_down = [this, field](int& key, int) { on_key_down(field, key); };
            // Focus in a rate colours the row's caption box, not the rate itself, to show which
            // row is being edited.
            rate.on_got_focus = [box] { box->set_back_color(grid::kYellow); };
            rate.on_lost_focus = [box] { box->set_back_color(grid::kWhite); };
            forms::Label& pct = f.add<forms::Label>("Label" + std::to_string(label++));
            pct.set_caption("%");
            pct.move(left + 1800, top, 200, 285);
            rates[static_cast<size_t>(field)] = &rate;
            ++field;
        }
    }

    save = &f.add<forms::CommandButton>("Command2");
    save->set_caption("&Save");
    save->set_tab_index(tab++);
    save->on_click = [this] { save_changed_screen(kIndexRatesId, *save, [this] { return save_reported(); }); };
    close = &f.add<forms::CommandButton>("Command1");
    close->set_caption("&Close");
    close->set_tab_index(tab++);
    close->on_click = [this] { form->unload(); };
}

void IndexRatesScreen::Impl::changed() {
    if (!part_open[kIndexRatesId]) return;  // the changes that loading raises mark nothing
    part_changed[kIndexRatesId] = true;
    save->set_enabled(true);
}

// Enter and the arrows walk the nine rates round, and are used up.
void IndexRatesScreen::Impl::on_key_down(int field, int& key) {
    // Keys that is_grid_plain_key accepts are left untouched for the edit box.
    if (common::is_grid_plain_key(key)) return;
    int next = field;
    if (key == keys::Return || key == keys::Down || key == keys::Right)
        next = field % kRates + 1;
    else if (key == keys::Up || key == keys::Left)
        next = (field + kRates - 2) % kRates + 1;
    else
        return;
    // Zeroing the key keeps the edit box from acting on it as well. With nine rates, Down from 9
    // gives 9 % 9 + 1 = 1, and Up from 1 gives (1 + 7) % 9 + 1 = 9.
    key = 0;
    rates[static_cast<size_t>(next)]->set_focus();
}

void IndexRatesScreen::Impl::read() {
    auto in = common::open_data_file_in(kIndexRatesFile);
    // Read whole before a field is filled: a damaged file opens nothing.
    const IndexFile file = read_index_file(in);
    const auto& names = file.names;
    const auto& values = file.rates;
    // The file's names 1 and 2 belong to captions 3 and 4, hence the offset of 2; captions 1 and 2
    // are fixed text and are not stored.
    for (int k = 1; k <= 2; ++k) captions[static_cast<size_t>(k + 2)]->set_text(names[static_cast<size_t>(k)]);
    // Through its text, so that a save writes back 4.33, not the nearest
    // double of a single.
    for (int k = 1; k <= kRates; ++k)
        rates[static_cast<size_t>(k)]->set_value(rt::val(rt::str(values[static_cast<size_t>(k)])));
}

// Writes eleven lines: the two names, then rates 1 to 9, one per line and narrowed to single
// precision. Changing this order means changing what read_index_file expects too.
void IndexRatesScreen::Impl::write(const std::string& file_name) {
    auto out = common::open_data_file_out(file_name);
    out.write_line(captions[3]->text());
    out.write_line(captions[4]->text());
    for (int k = 1; k <= kRates; ++k) out.print(rt::csng(rates[static_cast<size_t>(k)]->value())).end_line();
    out.close();
}

void IndexRatesScreen::Impl::load() {
    // Cleared first, so that an earlier failure does not block a later opening; open() looks at
    // this flag after the load.
    load_failed = false;
    forms::Form& f = *form;
    const int width = 14500, height = 6000;
    const int top = std::clamp((forms::screen().height() - 2000 - height) / 2, 0, 1000);
    f.move((forms::screen().width() - width) / 2, top, width, height);
    const int gap = 1500, button = 1200;
    // Centres the pair of buttons: (14500 - (2 * 1200 + 1500)) / 2 = 5300, which puts Close at
    // 5300 + 1200 + 1500 = 8000.
    const int left = (width - (2 * button + gap)) / 2;
    save->move(left, 4500, button, 400);
    close->move(left + button + gap, 4500, button, 400);
    note->set_caption(
        "Current LIBOR, Treasury, and Other Index Rate entries are necessary if there are investment entries in "
        "Parts 1C or 1D or Borrowings in Part 2 that are tied to these indices.");
    try {
        read();
    } catch (const rt::RuntimeError& e) {
        // Returning here leaves part_open unset, so unload() lets the form go without asking about
        // changes.
        load_failed = true;
        tell(std::string("Part 5D cannot be opened:\n") + e.what());
        return;
    }
    // Has to follow read(): filling the boxes raises their change events, and changed() ignores
    // those while the flag is off. Set earlier, a freshly opened screen would count as edited.
    part_open[kIndexRatesId] = true;
    part_changed[kIndexRatesId] = false;
    save->set_enabled(false);
    apply_menu_exclusions();
}

void IndexRatesScreen::Impl::unload(bool& cancel) {
    if (!part_open[kIndexRatesId]) return;  // a load that failed: nothing to keep
    // The prompt gets the save routine and a way to put the focus back on the first rate. If it
    // sets cancel, the screen stays open and the menus are left as they are.
    closing_prompt(kIndexRatesId, part5d_closing_question, [this] { return save_reported(); }, cancel,
                   [this] { rates[1]->set_focus(); });
    if (cancel) return;
    apply_menu_exclusions();
}

// ---- Public face ---------------------------------------------------------------------------

IndexRatesScreen::IndexRatesScreen() : impl_(std::make_unique<Impl>()) {}
// Runs while impl_ is still alive, so the unload handler can use its members.
IndexRatesScreen::~IndexRatesScreen() { unload_without_prompt(*impl_->form); }

forms::Form& IndexRatesScreen::form() { return *impl_->form; }
void IndexRatesScreen::open() { show_unless_load_failed(*impl_->form, impl_->load_failed); }
bool IndexRatesScreen::is_open() const { return part_open[kIndexRatesId] && impl_->form->loaded(); }
// A form that is not loaded counts as closed; otherwise the result is that of the unload, which
// the closing prompt can cancel.
bool IndexRatesScreen::close() { return !impl_->form->loaded() || impl_->form->unload(); }

forms::EditDouble& IndexRatesScreen::rate(int field) {
    // Out-of-range numbers are pulled to the nearest rate, so 0 gives rate 1 and 12 gives rate 9,
    // and the null element 0 is not reached.
    return *impl_->rates[static_cast<size_t>(std::clamp(field, 1, kRates))];
}
forms::TextBox& IndexRatesScreen::caption(int element) {
    return *impl_->captions[static_cast<size_t>(std::clamp(element, 1, 4))];
}
forms::Label& IndexRatesScreen::note() { return *impl_->note; }
forms::CommandButton& IndexRatesScreen::save_button() { return *impl_->save; }
forms::CommandButton& IndexRatesScreen::close_button() { return *impl_->close; }

void IndexRatesScreen::save_to(const std::string& file_name) { impl_->write(file_name); }

IndexRatesScreen* index_rates_screen() { return IndexRatesHeld::built(); }
void open_index_rates() { IndexRatesHeld::open(); }
void destroy_index_rates() { IndexRatesHeld::destroy(); }

void save_pt_5d(const std::string& file_name) { IndexRatesHeld::save_to(file_name); }

ScreenModule index_rates_module() {
    ScreenModule m = IndexRatesHeld::module("IndexRates");
    // Printing uses the same writer as saving, so both produce the same file layout.
    m.print_writer = m.writer;
    return m;
}

// The screen goes with the rest of the program-wide state between tests.
namespace {
// The initializer does the work, registering the reset during static initialization; the constant
// just gives it a place to run.
const bool index_rates_reset_registered = rt::register_state_reset("index rates", [] { destroy_index_rates(); });
}  // namespace

}  // namespace tessaly::alm
