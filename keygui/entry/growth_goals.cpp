/*
 * Runs the Part 6 screen, which holds two target growth rates and two note lines in two separate
 * files. Loading reads both files through strict readers before any field is filled, and the open
 * flag is raised only after that, so the change handler reacts to later edits alone. Save and the
 * closing prompt write both files as one unit. The analysis run and Print Data instead use
 * single-file writers under names of their own, and these write what the fields show, saved or
 * not.
 */
#include "keygui/entry/growth_goals.h"

#include <array>
#include <memory>

#include "common/data_files.h"
#include "keygui/core/close_forms.h"
#include "keygui/core/key_file_reader.h"
#include "keygui/core/key_held_screen.h"
#include "keygui/entry/key_print_data.h"
#include "platform/dialogs/dialogs.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/save_unit.h"
#include "platform/runtime/state_reset.h"
#include "platform/runtime/textfile.h"

namespace tessaly::key {

namespace {

constexpr KeyWindow kg_id = KeyWindow::Key_growth;
constexpr const char* kg_rates_file = "keygrwth.dat";
constexpr const char* kg_notes_file = "notes.dat";
// The text boxes take at most this many characters.
constexpr std::size_t kg_note_limit = 120;
constexpr int kg_yellow = forms::rgb(255, 255, 0);

// The handlers capture this object, so it has to outlive its form, which it owns. Fields are
// looked up by name and index at each use, so the names given in build() must match those in the
// accessors.
class KeyGrowthScreen {
public:
    KeyGrowthScreen();
    forms::Form& form() { return *form_; }
    void open() { common::show_unless_load_failed(*form_, load_failed_); }
    // The writers: into a file of that name at the data location.
    void write_rates_file(const std::string& file_name);
    void write_notes_file(const std::string& file_name);

private:
    forms::EditDouble& rate(int i) { return form_->get<forms::EditDouble>("G_rate", i); }
    forms::TextBox& note(int i) { return form_->get<forms::TextBox>(i == 0 ? "Text1" : "Text2"); }
    forms::CommandButton& save_button() { return form_->get<forms::CommandButton>("Command3"); }

    void build();
    void load();
    void changed();
    void rate_focused(int i);
    void write_rates(rt::TextWriter& out);
    void write_notes(rt::TextWriter& out);
    // Save and the closing prompt: both files, one unit.
    bool save_both();
    void unload(bool& cancel);

    std::unique_ptr<forms::Form> form_;
    bool load_failed_ = false;
};

using KeyGrowthHeld = KeyHeldScreen<KeyGrowthScreen, kg_id>;

KeyGrowthScreen::KeyGrowthScreen() : form_(std::make_unique<forms::Form>("Key_growth", forms::FormKind::MdiChild)) {
    build();
}

void KeyGrowthScreen::build() {
    forms::Form& f = *form_;
    f.set_caption("PART 6 ASSET GROWTH GOAL & NOTES FOR REPORT");
    f.set_link_topic(key_window_info(kg_id).topic);
    f.set_max_button(false);
    f.set_back_color(forms::kWhite);
    forms::Font bold;
    bold.bold = true;

    auto label = [&](const char* name, const char* caption, int left, int top, int width, int height) {
        auto& l = f.add<forms::Label>(name);
        l.set_caption(caption);
        l.move(left, top, width, height);
        l.set_font(bold);
        l.set_back_color(forms::kWhite);
        // Captions of this screen show their "&" as written.
        l.set_use_mnemonic(false);
        return &l;
    };
    label("Label1", "   TARGET ASSET GROWTH RATES", 120, 480, 5775, 255);
    label("Label2", "56a  Target Growth Rate:     G =", 720, 1080, 3600, 255);
    label("Label6", "%", 5220, 1120, 255, 255);
    label("Label3", "56b  Target Growth Rate:     G =", 720, 1440, 3600, 255);
    label("Label7", "%", 5220, 1480, 255, 255);
    label("Label4", "Text Box for phrase at the bottom of Key Ratios Report:", 720, 2040, 5415, 285);

    const int tops[] = {1080, 1440};
    for (int i = 0; i < 2; ++i) {
        auto& r = f.add_indexed<forms::EditDouble>("G_rate", i);
        r.move(4400, tops[i], 735, 315);
        // The screen limits a rate to two decimals between -999.99 and 999.99; read_keygrwth sets
        // no such range of its own.
        r.set_bounds(-999.99, 999.99);
        r.set_decimal_places(2);
        r.set_shortest_form(true);
        r.set_font(bold);
        r.set_tab_index(i);
        r.on_change = [this] { changed(); };
        r.on_got_focus = [this, i] { rate_focused(i); };
    }
    const int note_tops[] = {2500, 3120};
    for (int i = 0; i < 2; ++i) {
        auto& t = f.add<forms::TextBox>(i == 0 ? "Text1" : "Text2");
        t.move(720, note_tops[i], 12000, 285);
        // Must not exceed kg_note_limit: a longer note could be saved, but the reader would refuse
        // the line at the next load.
        t.set_max_length(120);
        t.set_font(bold);
        t.set_tab_index(2 + i);
        t.on_change = [this] { changed(); };
    }
    auto& save = f.add<forms::CommandButton>("Command3");
    save.set_caption("&Save ");
    save.set_enabled(false);
    save.set_tab_index(4);
    save.on_click = [this] {
        // The changed flag is passed along with the write, so the flag and the button can be
        // settled together with the save.
        common::save_changed_screen(part_changed[kg_id], save_button(), [this] { return save_both(); });
    };
    auto& close = f.add<forms::CommandButton>("Command1");
    close.set_caption("&Close");
    close.set_tab_index(5);
    forms::Form* form = form_.get();
    close.on_click = [form] { form->unload(); };

    f.on_load = [this] { load(); };
    f.on_unload = [this](bool& cancel) { unload(cancel); };
}

}  // namespace

std::array<Single, 2> read_keygrwth(KeyFileReader& in) {
    std::array<Single, 2> rates{};
    for (Single& r : rates) r = in.single();
    in.expect_end();
    return rates;
}

// Takes two lines of up to 120 characters each. An empty second note still needs its line in the
// file, which write_notes gives it.
std::array<std::string, 2> read_report_notes(KeyFileReader& in) {
    std::array<std::string, 2> notes;
    for (std::string& n : notes) n = in.line(kg_note_limit);
    in.expect_end();
    return notes;
}

namespace {

// Reads into local values first and touches the fields only when both files have been read, so a
// damaged file never leaves the screen half filled. On failure the open flag stays false and
// load_failed_ keeps the form from being shown.
void KeyGrowthScreen::load() {
    load_failed_ = false;
    forms::screen().set_mouse_pointer(forms::MousePointer::Hourglass);
    const int width = 13500, height = 5000;
    form_->move((forms::screen().width() - width) / 2, 830, width, height);
    auto& save = save_button();
    auto& close = form_->get<forms::CommandButton>("Command1");
    // Centres the two buttons with the gap of 1000 between them: (13500 - 3400) / 2 puts Save at
    // 5050, and Close follows at 5050 + 1200 + 1000 = 7250, which leaves 5050 to its right as
    // well.
    save.move((width - 1200 - 1000 - 1200) / 2, height - 1200, 1200, 400);
    close.move(save.left() + save.width() + 1000, height - 1200, 1200, 400);
    // Lowered before the fields are filled below, or changed() would take the loaded values for
    // edits and enable Save.
    part_open[kg_id] = false;
    std::array<Single, 2> rates{};
    std::string notes[2] = {default_report_note, ""};
    // Follows the file being read, so that the message in the catch names the right one of the
    // two.
    const char* reading = kg_rates_file;
    try {
        KeyFileReader in = KeyFileReader::open_data_file(kg_rates_file);
        rates = read_keygrwth(in);
        // Notes that cannot be read are no reason to show the default one:
        // a Save would then put it over the user's own.
        if (common::data_file_exists(kg_notes_file)) {
            reading = kg_notes_file;
            KeyFileReader notes_in = KeyFileReader::open_data_file(kg_notes_file);
            const std::array<std::string, 2> read = read_report_notes(notes_in);
            for (int i = 0; i < 2; ++i) notes[i] = read[static_cast<size_t>(i)];
        }
    } catch (const rt::RuntimeError& e) {
        // Restored before the message box, so the user does not answer it under an hourglass.
        forms::screen().set_mouse_pointer(forms::MousePointer::Default);
        load_failed_ = true;
        dialogs::msgbox(damaged_file_message("The Part 6 screen cannot be opened", reading, common::key_data_folder_name, e.what()),
                        dialogs::Buttons::OK, dialogs::Icon::Exclamation, app_title);
        return;
    }
    // Shown in the shortest form of the single the file gives, so that 2.3
    // is 2.3 on the screen and again in the file.
    for (int i = 0; i < 2; ++i) rate(i).set_value(rt::val(rt::cstr(rates[static_cast<size_t>(i)])));
    for (int i = 0; i < 2; ++i) note(i).set_text(notes[i]);
    save.set_enabled(false);
    part_changed[kg_id] = false;
    part_open[kg_id] = true;
    forms::screen().set_mouse_pointer(forms::MousePointer::Default);
}

// Shared by the rates and the notes. Unlike the handlers of Date of Run it enables Save itself,
// since here the user types straight into the fields.
void KeyGrowthScreen::changed() {
    if (!part_open[kg_id]) return;
    part_changed[kg_id] = true;
    save_button().set_enabled(true);
}

// Marks the label of the rate being entered and clears the other. Nothing calls it when the focus
// moves on to a note, so the last mark stays.
void KeyGrowthScreen::rate_focused(int i) {
    form_->get<forms::Label>("Label2").set_back_color(i == 0 ? kg_yellow : forms::kWhite);
    form_->get<forms::Label>("Label3").set_back_color(i == 1 ? kg_yellow : forms::kWhite);
}

void KeyGrowthScreen::write_rates(rt::TextWriter& out) {
    for (int i = 0; i < 2; ++i) out.print(rate(i).value()).end_line();
}

void KeyGrowthScreen::write_notes(rt::TextWriter& out) {
    // Both lines are written even when empty, because the reader asks for exactly two.
    for (int i = 0; i < 2; ++i) out.write_line(note(i).text());
}

// Closes the file explicitly, so that it is complete before a caller hands it on, as Print Data
// does.
void KeyGrowthScreen::write_rates_file(const std::string& file_name) {
    rt::TextWriter out = common::open_data_file_out(file_name);
    write_rates(out);
    out.close();
}

void KeyGrowthScreen::write_notes_file(const std::string& file_name) {
    rt::TextWriter out = common::open_data_file_out(file_name);
    write_notes(out);
    out.close();
}

// The value returned tells the Save button's handler or the closing prompt whether the files were
// saved.
bool KeyGrowthScreen::save_both() {
    forms::screen().set_mouse_pointer(forms::MousePointer::Hourglass);
    const bool saved = common::save_reporting("Key Ratio Growth Rates & Net Worth Goals", [this] {
        rt::SaveUnit unit;
        write_rates(unit.add(common::open_data_file_out(kg_rates_file)));
        write_notes(unit.add(common::open_data_file_out(kg_notes_file)));
        // Comes after both writes: an error in either one leaves the block before the commit, so
        // new rates are not committed without their notes.
        unit.commit();
    }, app_title);
    forms::screen().set_mouse_pointer(forms::MousePointer::Default);
    return saved;
}

void KeyGrowthScreen::unload(bool& cancel) {
    if (!part_open[kg_id]) return;  // a load that failed: nothing to keep
    // The question covers rates and notes together, because one changed flag stands for both.
    key_closing_prompt(kg_id, key_growth_question, [this] { return save_both(); }, cancel,
                       [this] { rate(0).set_focus(); });
}

}  // namespace

// Writes nothing when the screen was not built or is not open. built() may give null, so the
// pointer is tested before use, and the open flag keeps fields that were not loaded out of the
// file.
void save_keygrwth(const std::string& file_name) {
    if (KeyGrowthScreen* screen = KeyGrowthHeld::built(); screen && part_open[kg_id]) screen->write_rates_file(file_name);
}

void save_key_notes(const std::string& file_name) {
    if (KeyGrowthScreen* screen = KeyGrowthHeld::built(); screen && part_open[kg_id]) screen->write_notes_file(file_name);
}

forms::Form& key_growth_form() { return KeyGrowthHeld::form(); }

void destroy_key_growth() { KeyGrowthHeld::destroy(); }

// Takes the common module and adds what this screen has beyond it, the run writer and Print Data.
// The run writer passes on the rates alone; the notes go out with Print Data and Save.
KeyScreenModule key_growth_module() {
    KeyScreenModule m = KeyGrowthHeld::module();
    m.run_writer = [](const std::string& file_name, Integer&) { save_keygrwth(file_name); };
    // Print Data: both print copies in keydata and in the program folder,
    // where Havrin's kr2rpt reads them, then temp.out printed.
    m.print_data = [] {
        // The notes copy is named here and again in the writer below; the two names must stay the
        // same, since the writer is handed only the name of the rates copy.
        static const common::InputReportRow row{"Key_growth", nullptr, {},
                                                "keygrwth.tmp", {"notes.tmp"}, "kr2rpt", "Havrin"};
        run_key_print_row(row, [](const std::string& file_name, Integer&) {
            save_keygrwth(file_name);
            save_key_notes("notes.tmp");
        });
    };
    return m;
}

// The screen goes with the rest of the program-wide state between tests.
namespace {
// Destroying the screen gives each test freshly built fields instead of those an earlier test
// filled.
const bool key_growth_reset_registered = rt::register_state_reset("key growth", [] { destroy_key_growth(); });
}  // namespace

}  // namespace tessaly::key
