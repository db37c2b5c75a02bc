#pragma once
// The application object of the forms layer: one UI thread, an event pump,
// timers on one clock, the screen, the mouse pointer and the beep.
//
// Headless (tests), the clock is virtual and advanced by hand; the Qt backend
// installs itself through set_backend() and drives the same objects.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tessaly::forms {

class Form;
class Control;
class Timer;

// The old runtime's pointer numbers, kept so that code can store them.
enum class MousePointer { Default = 0, Arrow = 1, Cross = 2, IBeam = 3, Hourglass = 11 };

struct Font {
    std::string name = "MS Sans Serif";
    double size = 8.25;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// Measures text in twips for TextWidth/TextHeight. The default one is a
// deterministic approximation so that headless layouts are reproducible; the
// Qt layer installs one based on real font metrics.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual int width_twips(const Font& font, const std::string& text) const;
    virtual int height_twips(const Font& font, const std::string& text) const;
    // The lines `text` takes at `font` in `room` twips: each of its own
    // lines, broken where it is wider at the places a view breaks it (before
    // a blank, or after a hyphen, as "(yy-mm)" breaks into "(yy-" and
    // "mm)"); a word wider than the room keeps a line of its own.
    int wrapped_lines(const Font& font, const std::string& text, int room) const;
};

// What a real user interface does behind the plain objects. Every call has a
// headless default, so tests need no backend at all.
class Backend {
public:
    virtual ~Backend() = default;
    virtual void form_shown(Form&) {}
    virtual void form_hidden(Form&) {}
    // A window already on screen was shown again: it comes to the front.
    virtual void form_brought_forward(Form&) {}
    virtual void form_unloaded(Form&) {}
    // The form object is going: drop everything that points at it.
    virtual void form_destroyed(Form&) {}
    // Runs a nested event loop until the form is hidden or unloaded.
    virtual void run_modal(Form& form) = 0;
    virtual void process_events() {}
    virtual void beep() {}
    virtual void mouse_pointer_changed(MousePointer) {}
    virtual void capture_changed(Control* /*captured or nullptr*/) {}
    virtual void end_program() {}
    // The height (twips) a child window of the main window has to show in
    // whole, its caption and frame included: the main window's client area
    // below its toolbar. 0 when it is not known (no window drawn yet).
    virtual int child_room_height() const { return 0; }
};

class Screen {
public:
    int width() const { return width_; }    // twips
    int height() const { return height_; }  // twips
    int twips_per_pixel_x() const { return tppx_; }
    int twips_per_pixel_y() const { return tppy_; }
    // Tests (and the Qt layer) set the screen size in twips.
    void set_size(int width_twips, int height_twips) {
        width_ = width_twips;
        height_ = height_twips;
    }
    void set_twips_per_pixel(int x, int y) {
        tppx_ = x;
        tppy_ = y;
    }

    MousePointer mouse_pointer() const { return pointer_; }
    void set_mouse_pointer(MousePointer p);

    // The form that has the focus: the active child of the main window when
    // the main window is active.
    Form* active_form() const;
    Control* active_control() const;

private:
    int width_ = 1024 * 15;
    int height_ = 768 * 15;
    int tppx_ = 15;
    int tppy_ = 15;
    MousePointer pointer_ = MousePointer::Default;
};

class Application {
public:
    static Application& instance();

    // Backend (not owned); nullptr returns to headless behaviour.
    void set_backend(Backend* backend) { backend_ = backend; }
    Backend* backend() const { return backend_; }

    // DoEvents: lets the backend process its events, runs posted tasks and
    // fires due timers.
    void do_events();
    // Runs fn on the UI thread the next time events are processed.
    void post(std::function<void()> fn);
    // Runs the tasks posted so far (the backend's pump calls this).
    void run_posted();

    // Clock in milliseconds. Headless it only moves through advance().
    std::int64_t now_ms() const;
    void set_clock(std::function<std::int64_t()> clock) { clock_ = std::move(clock); }
    // Headless: moves the virtual clock on by ms, firing every timer that
    // falls due on the way, in time order.
    void advance(std::int64_t ms);
    // Fires every enabled timer whose time has come (the Qt pump calls this).
    void run_due_timers();

    Screen& screen() { return screen_; }

    void beep();
    int beeps() const { return beeps_; }

    // Mouse capture (SetCapture / ReleaseCapture): mouse moves go to the
    // captured control even outside it.
    void set_capture(Control* c);
    void release_capture();
    Control* capture() const { return capture_; }

    // A modal window is about to open: a form shown modally, a message box
    // or a file dialog. It takes the mouse from a control that captured it
    // (as the system cancels a capture when a modal window disables its
    // owner), then tells the program's hook, so that what waits on the
    // pointer (a toolbar balloon's timer) stops with it.
    void modal_opening();
    void set_modal_opening_hook(std::function<void()> hook) { modal_opening_hook_ = std::move(hook); }

    // The user presses F1 in a window of the program: the program's help
    // command, the one its toolbar's help button runs. False when the
    // program installed none.
    void set_help_command(std::function<void()> command) { help_command_ = std::move(command); }
    bool user_help_key();

    // The multiple-document main window, if the program has one.
    void set_main_form(Form* f) { main_form_ = f; }
    Form* main_form() const { return main_form_; }

    // Every form object alive, in creation order.
    const std::vector<Form*>& forms() const { return forms_; }
    Form* find_form(const std::string& name) const;

    // The End statement: no further handlers of the program run; the backend
    // leaves its loop. Callers return right after.
    void end_program();
    bool ended() const { return ended_; }

    // Headless modal forms: a test queues what the user does in the next
    // modal form of a name. A modal form that nobody scripted calls the
    // failure hook (default: throws std::logic_error).
    void script_modal(const std::string& form_name, std::function<void(Form&)> act);
    void on_unexpected(std::function<void(const std::string&)> hook) { unexpected_ = std::move(hook); }
    size_t pending_modal_scripts() const;

    // Measures text for TextWidth/TextHeight (not owned; nullptr = default).
    void set_text_measurer(const TextMeasurer* m) { measurer_ = m; }
    const TextMeasurer& text_measurer() const;

    // Puts everything back as at program start (tests call it between cases).
    void reset();

    // Internal: forms and timers register themselves.
    void register_form(Form* f);
    void unregister_form(Form* f);
    void register_timer(Timer* t);
    void unregister_timer(Timer* t);
    void timer_changed(Timer* t);
    void run_modal(Form& f);
    void focus_changed(Control* c);

private:
    Application() = default;

    Backend* backend_ = nullptr;
    std::function<std::int64_t()> clock_;
    std::int64_t virtual_now_ = 0;
    std::vector<std::function<void()>> posted_;
    struct TimerState {
        Timer* timer;
        std::int64_t due;
    };
    std::vector<TimerState> timers_;
    Screen screen_;
    int beeps_ = 0;
    Control* capture_ = nullptr;
    Form* main_form_ = nullptr;
    std::vector<Form*> forms_;
    bool ended_ = false;
    std::multimap<std::string, std::function<void(Form&)>> modal_scripts_;
    std::function<void(const std::string&)> unexpected_;
    const TextMeasurer* measurer_ = nullptr;
    std::function<void()> modal_opening_hook_;
    std::function<void()> help_command_;
};

inline Application& app() { return Application::instance(); }
inline Screen& screen() { return Application::instance().screen(); }
inline void do_events() { Application::instance().do_events(); }
inline void beep() { Application::instance().beep(); }

}  // namespace tessaly::forms
