/*
 * Shows and saves the early withdrawal inputs as two blocks of seven numbers, one for the
 * unshocked case and one for shocked rates. The fields sit in one flat array in the order of the
 * file's lines, and reading, writing and the tab order all go by that index. load fills them with
 * the screen's part_open flag down, so that field_changed takes no notice, and raises the flag at
 * the end. The Save button and the closing prompt both save through write, which calls save_to.
 * HeldScreen stands behind the free functions and the module at the end.
 */
#include "almgui/other_params/certificate_withdrawal.h"

#include <algorithm>

#include "almgui/core/closing_prompt.h"
#include "almgui/core/held_screen.h"
#include "almgui/core/messages.h"
#include "almgui/other_params/other_param_files.h"
#include "almgui/statement/screen_rules.h"
#include "platform/forms/forms.h"
#include "platform/forms/leave_check.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/state_reset.h"

namespace tessaly::alm {

namespace {

constexpr Screen kWithdrawalId = Screen::Withdrawal_of_CERTS;
constexpr int kWidth = 9100, kHeight = 9000;
// The fields of a block in the file's order: trigger, months, five rates.
constexpr int kBlockFields = 2 + withdrawal_rate_count;
// Each format serves twice: read_fields rounds the stored value with it and save_to writes with
// it, so the field and the file agree.
constexpr const char* kWholeForm = "#0";
constexpr const char* kRateForm = "#0.0";

// The places repeat every seven lines: 0 and 1 are the trigger and the months. Index 8 gives 1,
// the second block's months, and index 9 gives 2, its first rate.
bool is_rate(int line_index) { return line_index % kBlockFields >= 2; }

const char* const kRangeHeadings[withdrawal_rate_count] = {"1 - 6", "7 - 12", "13 - 18", "19 - 24", "25 +"};

// The control names are kept whole because they follow no common pattern: W_months stands beside
// WS_Months.
struct BlockTexts {
    const char* heading;
    const char* instruction_name;
    const char* instruction;
    const char* months;
    const char* trigger_name;
    const char* months_name;
    const char* rate_name;
};

// Indexed by the number of the WithdrawalBlock, so the order here has to match that type.
const BlockTexts kBlocks[2] = {
    {"Inputs for No Shock Scenario:", "fpText1",
     "1. Enter as the trigger point the number of basis points by which the Current Market Rate on Certificates "
     "must exceed the Average Cost on the certificate porfolio in order for this Early Withdrawal Model to "
     "activate in the current environment.",
     "2. Estimated number of months over which  the withdrawals are expected to occur  once they begin:",
     "W_trigger", "W_months", "W_rate"},
    {"Inputs for Positive, Shocked Scenarios:", "fpText2",
     "1. Enter as the trigger point the number of basis points by which the Shocked Market Rate on Certificates "
     "must exceed the Average Cost on the certificate porfolio in order for this Early Withdrawal Model to "
     "activate in a rising rate Shock Test.",
     "2. Estimated number of months over which  the withdrawals are expected to occur once they begin:",
     "WS_trigger", "WS_Months", "WS_rate"},
};

// The bank edition speaks of fixed-rate certificates and moves the maturity
// heading to the right.
constexpr int kBankHeadingShift = 300;
constexpr int kHeadingLeft = 3450;
// The fifth column starts at 3450 + 4 * 1110 = 7890, and its percent sign ends at 7890 + 850 + 250
// = 8990, inside the form's width of 9100. A wider step would push it out.
constexpr int kRangeStep = 1110;

}  // namespace

const ParamScreenSpec& certificate_withdrawal_spec() {
    static const ParamScreenSpec spec = [] {
        ParamScreenSpec s;
        s.id = kWithdrawalId;
        s.window = "Withdrawal_of_CERTS";
        s.caption = "Part 10:  OTHER PARAMETERS";
        s.data_file = "certwith.dat";
        s.prompt_title = "Part 10B - ADJUSTMENT FOR EARLY WITHDRAWAL OF MEMBER CERTIFICATES";
        s.prompt = PromptForm::TrailingBlank;
        s.max_button = false;
        s.what = "early withdrawal inputs";
        return s;
    }();
    return spec;
}

CertificateWithdrawal::CertificateWithdrawal()
    : form_(std::make_unique<forms::Form>(certificate_withdrawal_spec().window, forms::FormKind::MdiChild)) {
    const ParamScreenSpec& spec = certificate_withdrawal_spec();
    forms::Form& f = *form_;
    f.set_caption(spec.caption);
    f.set_link_topic(help_key_of(spec.window));
    f.set_max_button(false);
    title_ = &f.add<forms::Label>("Lable1");
    forms::Font bold;
    bold.bold = true;
    title_->set_font(bold);
    title_->move(120, 120, 8000, 285);
    // A block reaches 3250 below its top, so the first ends at 3730 and the second at 7150, clear
    // of the buttons at 7600.
    build_block(WithdrawalBlock::NoShock, 480);
    build_block(WithdrawalBlock::Shocked, 3900);

    save_ = &f.add<forms::CommandButton>("Command2");
    save_->set_caption("&Save");
    close_ = &f.add<forms::CommandButton>("Command1");
    close_->set_caption("&Close");
    // Two buttons and a gap, 1200 each, are centred: Save starts at 2750 and Close at 5150, which
    // leaves 2750 on the right.
    const int save_left = (kWidth - 1200 - 1200 - 1200) / 2;
    save_->move(save_left, 7600, 1200, 400);
    close_->move(save_left + 1200 + 1200, 7600, 1200, 400);
    // The fields take the tab places below this count, so Save and Close follow the last rate.
    save_->set_tab_index(withdrawal_field_count);
    close_->set_tab_index(withdrawal_field_count + 1);

    save_->on_click = [this] {
        // After a failed save the button stays enabled and the part stays marked as changed, so
        // the user can try again.
        if (!write()) return;
        save_->set_enabled(false);
        part_changed[kWithdrawalId] = false;
        // The button has just been disabled, so the focus goes back to the field last edited.
        // There is none if nothing was edited since loading.
        if (changed_last_) changed_last_->set_focus();
    };
    forms::Form* form = form_.get();
    // The unload handler below asks about unsaved changes, so Close needs no check of its own.
    close_->on_click = [form] { form->unload(); };
    f.on_load = [this] { load(); };
    f.on_unload = [this](bool& cancel) {
        // A form that is not marked open goes without a question.
        if (!part_open[kWithdrawalId]) return;
        closing_prompt(kWithdrawalId, closing_question_of(certificate_withdrawal_spec()), [this] { return write(); }, cancel,
                       [this] { close_->set_focus(); });
        // The menu is worked out again only when the form really closes; a cancelled close leaves
        // things as they are.
        if (!cancel) apply_menu_exclusions();
    };
}

CertificateWithdrawal::~CertificateWithdrawal() = default;

void CertificateWithdrawal::build_block(WithdrawalBlock b, int top) {
    forms::Form& f = *form_;
    const BlockTexts& t = kBlocks[static_cast<int>(b)];
    // The block's first place in fields_: 0 for the first block, 7 for the second.
    const int first = static_cast<int>(b) * kBlockFields;
    // Both blocks use the same label names, so the prefix keeps them apart on the form:
    // Block1Heading and Block2Heading.
    const std::string prefix = "Block" + std::to_string(static_cast<int>(b) + 1);
    auto label = [&](const std::string& name, const std::string& caption, int left, int y, int width) {
        auto& l = f.add<forms::Label>(prefix + name);
        l.set_caption(caption);
        l.set_word_wrap(true);
        l.move(left, y, width, 255);
        return &l;
    };
    auto number_field = [&](const std::string& name, int index, int decimals, double min, double max, int left,
                            int y) -> forms::EditDouble& {
        // A negative index asks for a single control. The five rates of a block share one name and
        // are told apart by index 0 to 4.
        auto& e = index < 0 ? f.add<forms::EditDouble>(name) : f.add_indexed<forms::EditDouble>(name, index);
        e.set_bounds(min, max);
        e.set_decimal_places(decimals);
        e.move(left, y, 800, 300);
        e.on_invalid = [] { forms::beep(); };
        forms::EditDouble* field = &e;
        // The handler outlives this call, so it holds the screen and the field's pointer by value
        // and none of the locals.
        e.on_change = [this, field] { field_changed(*field); };
        return e;
    };

    label("Heading", t.heading, 240, top, 6000);
    auto& instruction = f.add<forms::TextBox>(t.instruction_name);
    instruction.set_multi_line(true);
    instruction.set_locked(true);
    instruction.set_border(false);
    instruction.set_tab_stop(false);
    instruction.set_back_color(f.back_color());
    instruction.move(480, top + 300, 6300, 900);
    instruction.set_text(t.instruction);
    fields_[static_cast<size_t>(first)] = &number_field(t.trigger_name, -1, 0, 0, 1000, 7100, top + 600);

    // The text may need a second line, hence 450 in place of the usual 255.
    label("Months", t.months, 480, top + 1300, 6300)->set_height(450);
    // The field takes 0 as an entry: leaving it then turns it into 1.
    forms::EditDouble& months = number_field(t.months_name, -1, 0, 0, 12, 7100, top + 1350);
    // An emptied field is let through as an entry, so that leave_months can deal with it in the
    // same way as 0.
    months.set_allow_null(true);
    forms::set_leave_check(months, [this, m = &months] { return leave_months(*m); });
    fields_[static_cast<size_t>(first + 1)] = &months;
    label("MonthsLimits", "( Must be from 1 to 12 )", 6900, top + 1700, 2100);

    // This caption and the maturity heading are kept by pointer, because load words them anew for
    // the edition at each opening.
    rate_captions_[static_cast<size_t>(b)] =
        label("RateCaption", "3. Estimated withdrawal rate per month for Certificates:", 480, top + 2050, 6300);
    maturity_headings_[static_cast<size_t>(b)] =
        label("MaturityHeading", "Remaining Maturity Range for Member Certificates in Months:", kHeadingLeft,
              top + 2350, 6000);
    label("RowCaption", "          Estimated Withdrawal Rate/Month", 20, top + 2950, 3420)->set_word_wrap(false);
    for (int k = 0; k < withdrawal_rate_count; ++k) {
        const int left = kHeadingLeft + kRangeStep * k;
        label("Range" + std::to_string(k), kRangeHeadings[k], left, top + 2650, 1000)
            ->set_alignment(forms::Alignment::Center);
        fields_[static_cast<size_t>(first + 2 + k)] = &number_field(t.rate_name, k, 1, 0, 100, left, top + 2950);
        label("Pct" + std::to_string(k), "%", left + 850, top + 2950, 250);
    }
    // Done after the labels and fields are all added, so that Tab follows the file's order and not
    // the order of creation.
    for (int i = 0; i < kBlockFields; ++i) fields_[static_cast<size_t>(first + i)]->set_tab_index(first + i);
}

bool CertificateWithdrawal::is_open() const { return part_open[kWithdrawalId] && form_->loaded(); }

// The index must lie within the file's lines; it is not checked. The three accessors below turn a
// block and a place into it.
forms::EditDouble& CertificateWithdrawal::field(int line_index) { return *fields_[static_cast<size_t>(line_index)]; }
forms::EditDouble& CertificateWithdrawal::trigger(WithdrawalBlock b) { return field(static_cast<int>(b) * kBlockFields); }
forms::EditDouble& CertificateWithdrawal::months(WithdrawalBlock b) {
    return field(static_cast<int>(b) * kBlockFields + 1);
}
forms::EditDouble& CertificateWithdrawal::rate(WithdrawalBlock b, int range) {
    // For the block numbered 1 and range 3 this is 7 + 2 + 3 = 12.
    return field(static_cast<int>(b) * kBlockFields + 2 + range);
}

void CertificateWithdrawal::field_changed(forms::EditDouble& f) {
    // What loading puts into the fields is no edit.
    if (!part_open[kWithdrawalId]) return;
    part_changed[kWithdrawalId] = true;
    save_->set_enabled(true);
    // The field is remembered so that Save can give it the focus back.
    changed_last_ = &f;
}

bool CertificateWithdrawal::leave_months(forms::EditDouble& f) {
    // An entry the field refused keeps the focus; the refusal beeped already.
    if (!f.refused_entry().empty()) return false;
    // Empty and 0 are the cases left to catch; the field's bounds already hold the entry between 0
    // and 12.
    if (!f.is_null() && f.value() != 0) return true;
    forms::beep();
    // The focus stays for this one attempt, so that the user sees the 1. The next attempt to leave
    // finds a valid value and passes.
    f.set_value(1);
    // Called directly, so that the 1 counts as an edit whether or not set_value raises a change
    // event. A second call only sets the same marks again.
    field_changed(f);
    return false;
}

void CertificateWithdrawal::read_fields() {
    std::string problem;
    const std::vector<rt::Single> values =
        read_number_lines(certificate_withdrawal_spec().data_file, withdrawal_field_count, problem);
    for (int i = 0; i < withdrawal_field_count; ++i) {
        const rt::Single v = values[static_cast<size_t>(i)];
        // The triggers and months are read as whole numbers; every field holds
        // what its form shows, so a save writes back what the user saw.
        const std::string shown = is_rate(i) ? rt::format(v, kRateForm) : rt::format(rt::Long{rt::cint(v)}, kWholeForm);
        // The rounded text is turned back into a number: a stored rate of 2.34 is held as 2.3, and
        // months of 6.4 as 6.
        field(i).set_value(rt::val(shown));
    }
    // The message comes once all fields are filled, so a problem with the file does not leave the
    // form half loaded.
    if (!problem.empty()) tell(param_file_message(certificate_withdrawal_spec().data_file, problem));
}

void CertificateWithdrawal::load() {
    // The flag goes down before the fields are touched; otherwise filling them would mark the part
    // as changed.
    part_open[kWithdrawalId] = false;
    // On a screen 15000 high the form sits at 2000. At 10000 the sum gives -500, and the floor of
    // 0 keeps the caption bar on the screen.
    const int top = std::max(0, (forms::screen().height() - 2000 - kHeight) / 2);
    form_->move((forms::screen().width() - kWidth) / 2, top, kWidth, kHeight);
    for (size_t b = 0; b < 2; ++b) {
        rate_captions_[b]->set_caption(bank_edition ? "3. Estimated withdrawal rate/month for FR Certificates:"
                                                    : "3. Estimated withdrawal rate per month for Certificates:");
        maturity_headings_[b]->set_caption(bank_edition ? "Remaining Maturity Range for FR Certificates in Months:"
                                                        : "Remaining Maturity Range for Member Certificates in Months:");
        // The left edge is set from the constant in both cases, so repeated openings do not add up
        // the shift: 3750 for a bank, 3450 otherwise.
        maturity_headings_[b]->set_left(kHeadingLeft + (bank_edition ? kBankHeadingShift : 0));
    }
    read_fields();
    title_->set_caption(bank_edition ? "B. ADJUSTMENT FOR EARLY WITHDRAWAL OF CERTIFICATES"
                                     : "B.  MODEL FOR EARLY WITHDRAWAL OF MEMBER CERTIFICATES:");
    // The marks are cleared after read_fields and before the part counts as open, so the form
    // starts with no edit pending.
    changed_last_ = nullptr;
    part_changed[kWithdrawalId] = false;
    // Save writes whether or not anything changed.
    save_->set_enabled(true);
    // From here on a change in a field counts as an edit and the closing prompt applies.
    part_open[kWithdrawalId] = true;
    apply_menu_exclusions();
}

bool CertificateWithdrawal::write() {
    // The result tells the Save button and the closing prompt whether the save went through.
    return save_reporting(certificate_withdrawal_spec().what,
                          [this] { save_to(certificate_withdrawal_spec().data_file); });
}

void CertificateWithdrawal::save_to(const std::string& file_name) {
    std::vector<std::string> lines;
    // One line goes out for each field in the order read_fields expects. All lines are formatted
    // before the file is written.
    for (int i = 0; i < withdrawal_field_count; ++i)
        lines.push_back(rt::format(field(i).value(), is_rate(i) ? kRateForm : kWholeForm));
    write_param_lines(file_name, lines);
}

namespace {
using WithdrawalHeld = HeldScreen<CertificateWithdrawal, kWithdrawalId>;
}  // namespace

CertificateWithdrawal* open_certificate_withdrawal() { return WithdrawalHeld::open_screen(); }
void save_pt_10b(const std::string& file_name) { WithdrawalHeld::save_to(file_name); }
void destroy_certificate_withdrawal() { WithdrawalHeld::destroy(); }

ScreenModule certificate_withdrawal_module() {
    ScreenModule m = WithdrawalHeld::module(certificate_withdrawal_spec().window);
    // save_to checks nothing and so has nothing to refuse, which lets printing use the same
    // writer.
    m.print_writer = m.writer;
    return m;
}

// The screen goes with the rest of the program-wide state between tests.
namespace {
// The variable exists for its initialiser, which registers the reset while the program's static
// objects are being set up.
const bool certificate_withdrawal_reset_registered =
    rt::register_state_reset("certificate withdrawal", [] { destroy_certificate_withdrawal(); });
}  // namespace

}  // namespace tessaly::alm
