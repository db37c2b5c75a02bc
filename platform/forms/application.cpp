/*
 * Keeps the state of the single application object and runs its events: posted tasks, timers,
 * mouse capture and modal forms. A pump round lets the backend work first, then runs the posted
 * tasks, then the timers that are due. With no backend, modal forms are played from scripts queued
 * by form name, and with no clock installed, time moves only when advance() is called. Forms and
 * timers are held as plain pointers, so they must unregister before they go.
 */
#include "platform/forms/application.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/runtime/state_reset.h"

namespace tessaly::forms {

namespace {
// Initialising this constant registers the reset while the program's static objects are being set
// up, so no one has to call for it.
const bool application_reset_registered =
    rt::register_state_reset("forms application", [] { Application::instance().reset(); });
}  // namespace

// A point is 20 twips. At 8.25 points a regular byte counts 90.75 twips, so four bytes give 363;
// in bold they give 396.
int TextMeasurer::width_twips(const Font& font, const std::string& text) const {
    // Roughly the average character width of the dialog font: half the em
    // (a bold face a little more), counted per byte.
    double per_char = font.size * 20.0 * (font.bold ? 0.6 : 0.55);
    return static_cast<int>(std::lround(per_char * static_cast<double>(text.size())));
}

// Cuts each line into pieces that start at a blank or follow a hyphen, and fills lines greedily.
// With the default font and measurer, "aaaa bbbb" in 400 twips gives 2: the first piece takes 363
// and both would take about 817.
int TextMeasurer::wrapped_lines(const Font& font, const std::string& text, int room) const {
    int lines = 0;
    size_t start = 0;
    // The test includes the end position, so empty text counts as one line and a final newline
    // adds an empty one.
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string line;
        ++lines;
        size_t w = start;
        while (w < end) {
            size_t next = w + 1;
            while (next < end && text[next] != ' ' && text[next - 1] != '-') ++next;
            const std::string piece = text.substr(w, next - w);
            const std::string longer = line + piece;
            // A piece is never moved off an empty line, so one wider than the room is accepted
            // instead of being wrapped again.
            if (!line.empty() && width_twips(font, longer) > room) {
                ++lines;
                // The blank at which the line broke is dropped and takes no room on the new line.
                line = piece[0] == ' ' ? piece.substr(1) : piece;
            } else {
                line = longer;
            }
            w = next;
        }
        start = end + 1;
    }
    return lines;
}

// Counts newlines only and does not wrap. A line is rounded before multiplying, so heights grow in
// equal steps: at 8.25 points one line is 198 twips and two are 396.
int TextMeasurer::height_twips(const Font& font, const std::string& text) const {
    int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    return static_cast<int>(std::lround(font.size * 20.0 * 1.2)) * lines;
}

void Screen::set_mouse_pointer(MousePointer p) {
    pointer_ = p;
    if (Backend* b = app().backend()) b->mouse_pointer_changed(p);
}

// A visible main window decides first, giving its active child or itself. Otherwise a visible
// modal form comes before other visible forms, and within each group the earliest created wins.
// Null when nothing is visible.
Form* Screen::active_form() const {
    Form* main = app().main_form();
    if (main && main->visible()) {
        if (Form* child = main->active_child()) return child;
        return main;
    }
    for (Form* f : app().forms())
        if (f->visible() && f->is_modal()) return f;
    for (Form* f : app().forms())
        if (f->visible()) return f;
    return nullptr;
}

Control* Screen::active_control() const {
    Form* f = active_form();
    return f ? f->active_control() : nullptr;
}

Application& Application::instance() {
    static Application a;
    return a;
}

void Application::do_events() {
    if (backend_) backend_->process_events();
    run_posted();
    run_due_timers();
}

void Application::run_posted() {
    std::vector<std::function<void()>> tasks;
    // The queue is emptied before the tasks run: a task that posts another does not disturb this
    // loop, and the new one waits for the next round.
    tasks.swap(posted_);
    for (auto& t : tasks) t();
}

void Application::post(std::function<void()> fn) { posted_.push_back(std::move(fn)); }

std::int64_t Application::now_ms() const { return clock_ ? clock_() : virtual_now_; }

void Application::advance(std::int64_t ms) {
    // The target is fixed at the start. A 100 ms timer registered at 0 and advanced by 250 fires
    // at 100 and 200, and the virtual clock ends at 250.
    std::int64_t target = now_ms() + ms;
    // Fire in time order, one at a time, so that a handler that changes
    // another timer is seen by the next step.
    for (;;) {
        const TimerState* next = nullptr;
        for (const auto& t : timers_) {
            if (!t.timer->enabled() || t.timer->interval() <= 0) continue;
            if (t.due <= target && (!next || t.due < next->due)) next = &t;
        }
        if (!next) break;
        // The clock stands at the timer's due time while its handler runs, but never steps back
        // for one that was already overdue.
        if (!clock_) virtual_now_ = std::max(virtual_now_, next->due);
        Timer* timer = next->timer;
        // Rescheduled before the handler runs, so that a change the handler makes to the interval
        // or state is not overwritten afterwards.
        timer_changed(timer);  // next due one interval later
        if (timer->on_timer) timer->on_timer();
    }
    if (!clock_) virtual_now_ = target;
}

// Each due timer fires at most once a call, and its next time counts from the present, so missed
// intervals are not made up.
void Application::run_due_timers() {
    std::int64_t now = now_ms();
    std::vector<Timer*> due;
    for (const auto& t : timers_)
        if (t.timer->enabled() && t.timer->interval() > 0 && t.due <= now) due.push_back(t.timer);
    for (Timer* t : due) {
        // A handler may have stopped or deleted a timer that was also due.
        auto it = std::find_if(timers_.begin(), timers_.end(),
                               [&](const TimerState& s) { return s.timer == t; });
        // The list is searched by address before the timer is touched, as it may be deleted. A
        // later due time means that an earlier handler restarted it.
        if (it == timers_.end() || !t->enabled() || it->due > now) continue;
        timer_changed(t);
        if (t->on_timer) t->on_timer();
    }
}

void Application::beep() {
    ++beeps_;
    if (backend_) backend_->beep();
}

void Application::set_capture(Control* c) {
    capture_ = c;
    if (backend_) backend_->capture_changed(c);
}

void Application::release_capture() {
    if (!capture_) return;
    capture_ = nullptr;
    if (backend_) backend_->capture_changed(nullptr);
}

void Application::modal_opening() {
    release_capture();
    // A copy: the hook may hide controls whose events reach the program.
    if (std::function<void()> hook = modal_opening_hook_) hook();
}

bool Application::user_help_key() {
    if (!help_command_) return false;
    // Runs a copy, so the command may install another one while it is running.
    std::function<void()> command = help_command_;
    command();
    return true;
}

Form* Application::find_form(const std::string& name) const {
    for (Form* f : forms_)
        if (f->name() == name) return f;
    return nullptr;
}

void Application::end_program() {
    ended_ = true;
    if (backend_) backend_->end_program();
}

// Several scripts may wait under the same name; each serves one modal showing.
void Application::script_modal(const std::string& form_name, std::function<void(Form&)> act) {
    modal_scripts_.emplace(form_name, std::move(act));
}

size_t Application::pending_modal_scripts() const { return modal_scripts_.size(); }

const TextMeasurer& Application::text_measurer() const {
    static const TextMeasurer fallback;
    return measurer_ ? *measurer_ : fallback;
}

// The backend, clock, measurer and failure hook stay installed, and forms and timers stay
// registered, since their own objects add and remove them.
void Application::reset() {
    posted_.clear();
    virtual_now_ = 0;
    screen_ = Screen{};
    beeps_ = 0;
    capture_ = nullptr;
    main_form_ = nullptr;
    ended_ = false;
    modal_scripts_.clear();
    modal_opening_hook_ = nullptr;
    help_command_ = nullptr;
}

void Application::register_form(Form* f) { forms_.push_back(f); }

void Application::unregister_form(Form* f) {
    forms_.erase(std::remove(forms_.begin(), forms_.end(), f), forms_.end());
    // Clears the main window too, or active_form() would follow a pointer to a form that has gone.
    if (main_form_ == f) main_form_ = nullptr;
}

void Application::register_timer(Timer* t) { timers_.push_back({t, now_ms() + t->interval()}); }

void Application::unregister_timer(Timer* t) {
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                 [&](const TimerState& s) { return s.timer == t; }),
                  timers_.end());
}

// Starts a full interval from now, discarding any time already waited. A timer that is not
// registered is ignored.
void Application::timer_changed(Timer* t) {
    for (auto& s : timers_)
        if (s.timer == t) s.due = now_ms() + t->interval();
}

void Application::run_modal(Form& f) {
    // With a backend the real event loop runs the form, and queued scripts are not consulted.
    if (backend_) {
        backend_->run_modal(f);
        return;
    }
    auto it = modal_scripts_.find(f.name());
    if (it == modal_scripts_.end()) {
        std::string what = "unexpected modal form: " + f.name();
        // Hidden before reporting, because the default report throws and would otherwise leave the
        // form up.
        f.hide();
        if (unexpected_)
            unexpected_(what);
        else
            throw std::logic_error(what);
        return;
    }
    // Moved out and erased before it runs, so the script is used once and may itself open or
    // script further modal forms.
    auto act = std::move(it->second);
    modal_scripts_.erase(it);
    act(f);
    // The user's part is done: a modal form that is still up is dismissed.
    if (f.visible()) f.hide();
}

// Keeps nothing: active_control() asks the active form afresh on each call.
void Application::focus_changed(Control*) {}

}  // namespace tessaly::forms
