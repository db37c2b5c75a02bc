/*
 * Routes each message box, input box and file choice to the installed service, or to a static
 * scripted user when none is installed. A scripted user holds three separate queues, for box
 * answers, input texts and path choices, each with a cursor that moves on as a request takes its
 * entry. Requests are logged, and whatever the script did not foresee goes through one failure
 * path to a list and an optional hook. Queue the answers before the program asks, because a
 * request that finds its queue empty is reported at once and gets a fallback answer.
 */
#include "platform/dialogs/dialogs.h"

#include "platform/runtime/file_reads.h"

namespace tessaly::dialogs {

namespace {
Service* g_service = nullptr;
std::string g_default_title;

ScriptedUser& stand_in() {
    static ScriptedUser user;
    return user;
}

const char* answer_name(Answer a) {
    switch (a) {
        case Answer::OK: return "OK";
        case Answer::Cancel: return "Cancel";
        case Answer::Yes: return "Yes";
        case Answer::No: return "No";
        case Answer::Retry: return "Retry";
        case Answer::Abort: return "Abort";
        case Answer::Ignore: return "Ignore";
    }
    return "?";
}

// Tells whether a box with these buttons could give this answer, so that a script cannot press a
// button the user would not have.
bool answer_fits(Buttons b, Answer a) {
    switch (b) {
        case Buttons::OK: return a == Answer::OK;
        case Buttons::OKCancel: return a == Answer::OK || a == Answer::Cancel;
        case Buttons::YesNo: return a == Answer::Yes || a == Answer::No;
        case Buttons::YesNoCancel: return a == Answer::Yes || a == Answer::No || a == Answer::Cancel;
        case Buttons::RetryCancel: return a == Answer::Retry || a == Answer::Cancel;
        case Buttons::AbortRetryIgnore:
            return a == Answer::Abort || a == Answer::Retry || a == Answer::Ignore;
    }
    return false;
}

// The fallback when the script has no usable answer: YesNoCancel gives Yes, for example, so the
// caller still gets an answer its box could return.
Answer first_button(Buttons b) {
    switch (b) {
        case Buttons::OK:
        case Buttons::OKCancel: return Answer::OK;
        case Buttons::YesNo:
        case Buttons::YesNoCancel: return Answer::Yes;
        case Buttons::RetryCancel: return Answer::Retry;
        case Buttons::AbortRetryIgnore: return Answer::Abort;
    }
    return Answer::OK;
}
}  // namespace

ScriptedUser& stand_in_user() { return stand_in(); }

Service& service() {
    // The user may change files while a box is up: what was read before it
    // is read from the disk again after it.
    rt::forget_files_read();
    return g_service ? *g_service : stand_in();
}
void set_service(Service* s) { g_service = s; }

void set_default_title(const std::string& title) { g_default_title = title; }
const std::string& default_title() { return g_default_title; }

Answer msgbox(const std::string& text, Buttons buttons, Icon icon, const std::string& title) {
    return service().message_box(Box{text, buttons, icon, title, {}});
}

ScriptedUser::ScriptedUser() = default;

ScriptedUser::~ScriptedUser() {
    if (installed_ && g_service == this) g_service = nullptr;
    if (this != &stand_in_user() && pending_answers() > 0) stand_in_user().fail(describe_pending());
}

void ScriptedUser::install() {
    set_service(this);
    installed_ = true;
}

ScriptedUser& ScriptedUser::answer(Answer a) {
    // An empty text part means that the box text is not checked.
    answers_.push_back({{}, a});
    return *this;
}

ScriptedUser& ScriptedUser::answer_when(const std::string& text_part, Answer a) {
    answers_.push_back({text_part, a});
    return *this;
}

ScriptedUser& ScriptedUser::input(std::optional<std::string> text) {
    inputs_.push_back(std::move(text));
    return *this;
}

ScriptedUser& ScriptedUser::choose(Choice path) {
    choices_.push_back(std::move(path));
    return *this;
}

std::vector<std::string> ScriptedUser::texts() const {
    std::vector<std::string> out;
    for (const auto& b : boxes_) out.push_back(b.box.text);
    return out;
}

// The subtractions cannot wrap below zero, because a cursor moves only after a check that an entry
// is left. With three answers of which one was taken, and one unused input, the result is 2 + 1 =
// 3.
size_t ScriptedUser::pending_answers() const {
    return (answers_.size() - next_answer_) + (inputs_.size() - next_input_) +
           (choices_.size() - next_choice_);
}

// Lists the entries from each cursor on, for example: 2 scripted answer(s) left unused: Yes for
// "Save" input "(cancel)".
std::string ScriptedUser::describe_pending() const {
    std::string out = std::to_string(pending_answers()) + " scripted answer(s) left unused:";
    for (size_t i = next_answer_; i < answers_.size(); ++i) {
        out += std::string(" ") + answer_name(answers_[i].answer);
        if (!answers_[i].must_contain.empty()) out += " for \"" + answers_[i].must_contain + "\"";
    }
    for (size_t i = next_input_; i < inputs_.size(); ++i) out += " input \"" + inputs_[i].value_or("(cancel)") + "\"";
    for (size_t i = next_choice_; i < choices_.size(); ++i) out += " choice \"" + choices_[i].value_or("(cancel)") + "\"";
    return out;
}

// The cursors go back to zero together with the queues, as pending_answers() relies on them never
// passing the end. The logs and the hook stay.
void ScriptedUser::forget_script() {
    answers_.clear();
    inputs_.clear();
    choices_.clear();
    next_answer_ = next_input_ = next_choice_ = 0;
}

// Cuts the queue at the cursor: answers already taken stay, so the cursor remains valid. Inputs
// and choices are not touched.
void ScriptedUser::take_back_unused_answers() { answers_.resize(next_answer_); }

// Recorded before the hook runs, so the event is kept even if the hook throws.
void ScriptedUser::fail(const std::string& what) {
    unexpected_.push_back(what);
    if (hook_) hook_(what);
}

Answer ScriptedUser::message_box(const Box& box) {
    std::string shown = box.title.empty() ? default_title() : box.title;
    Answer a = first_button(box.buttons);
    if (next_answer_ >= answers_.size()) {
        fail("unexpected message box: \"" + box.text + "\"");
    } else {
        // The entry is used up even if its text or button turns out wrong, so one mismatch does
        // not shift the answers of later boxes.
        const Scripted& s = answers_[next_answer_++];
        if (!s.must_contain.empty() && box.text.find(s.must_contain) == std::string::npos)
            fail("message box \"" + box.text + "\" does not contain \"" + s.must_contain + "\"");
        // A wrong text alone still gives the scripted answer; an answer the box has no button for
        // leaves the first button in place.
        if (!answer_fits(box.buttons, s.answer))
            fail(std::string("answer ") + answer_name(s.answer) + " is not a button of \"" +
                 box.text + "\"");
        else
            a = s.answer;
    }
    boxes_.push_back({box, shown, a});
    return a;
}

// The prompt is logged before the queue is checked, so an unexpected request shows in the log too.
// With nothing queued the caller sees a cancel.
std::optional<std::string> ScriptedUser::input_box(const InputRequest& request) {
    choice_log_.push_back("input: " + request.prompt);
    if (next_input_ >= inputs_.size()) {
        fail("unexpected input box: \"" + request.prompt + "\"");
        return std::nullopt;
    }
    return inputs_[next_input_++];
}

Choice ScriptedUser::next_choice(const std::string& what) {
    choice_log_.push_back(what);
    if (next_choice_ >= choices_.size()) {
        fail("unexpected " + what);
        return std::nullopt;
    }
    return choices_[next_choice_++];
}

// Open, save and folder requests draw on the same queue, so paths must be queued in the order the
// program asks, whatever the kind.
Choice ScriptedUser::open_file(const FileRequest& r) { return next_choice("open file: " + r.title); }
Choice ScriptedUser::save_file(const FileRequest& r) { return next_choice("save file: " + r.title); }
Choice ScriptedUser::choose_folder(const FolderRequest& r) {
    return next_choice("choose folder: " + r.title);
}

}  // namespace tessaly::dialogs
