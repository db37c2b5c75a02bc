/*
 * Fetches one data file by FTP from a small window with a status text and two buttons. The window
 * is built on first use and kept in one static holder, so its close button only unloads it. A
 * click on Command2 runs begin_download, which makes a client for that run and hands it to
 * transfer; transfer reads the settings anew and returns the reason for a failure as text, which
 * begin_download puts on the screen.
 */
#include "almgui/shell/download_web.h"

#include <memory>

#include "almgui/core/program_state.h"
#include "platform/forms/application.h"
#include "platform/forms/forms.h"
#include "platform/ftp/ftp.h"
#include "platform/runtime/files.h"
#include "platform/runtime/state_reset.h"
#include "platform/settings/settings.h"

namespace tessaly::alm {

namespace {

constexpr const char* kWebFile = "adjust.dat";

std::unique_ptr<forms::Form>& held_web_form() {
    static std::unique_ptr<forms::Form> form;
    return form;
}

void set_status(forms::Form& f, const std::string& text) { f.get<forms::TextBox>("Text1").set_text(text); }

void layout(forms::Form& f) {
    const int width = 6800, height = 4000;
    f.move((forms::screen().width() - width) / 2, 1000, width, height);
    const int button_width = 1800, gap = 600;
    // The two buttons are centred as a pair: they take 2 * 1800 + 600 = 4200 of 6800, so the first
    // starts at 1300 and the second at 3700, with 1300 left at the right.
    const int left = (width - (2 * button_width + gap)) / 2;
    f.get<forms::CommandButton>("Command2").move(left, height - 1000, button_width, 400);
    f.get<forms::CommandButton>("Command3").move(left + button_width + gap, height - 1000, button_width, 400);
    f.get<forms::TextBox>("Text1").move(900, 500, width - 1800, height - 2000);
    set_status(f, "Ready for Download.");
}

// The whole transfer; false with the server's (or the client's) last answer
// in `why`.
bool transfer(forms::Form& f, ftp::Client& client, std::string& why) {
    const ftp::DownloadSettings s = ftp::download_settings(settings::store(), web_download_settings_application,
                                                           web_download_settings_section);
    set_status(f, "Connecting to Server.");
    // The folder change is tried only once the connection stands, so the answer read below belongs
    // to the step that failed.
    if (!client.connect(s.account) || !client.change_folder(s.folder)) {
        why = client.response_info();
        return false;
    }
    set_status(f, "Downloading Files.");
    // The client receives under a temporary name and puts the file in place
    // only when it arrived whole: the old adjust.dat stays until then.
    const std::string target = rt::resolve(rt::resolve(program_folder, "webdown"), kWebFile);
    const bool got = client.get(kWebFile, target);
    // Read before close, so that the text tells of the get whatever close does.
    why = client.response_info();
    client.close();
    if (!got) return false;
    if (!rt::exists_file(target)) {
        why = "The file did not arrive";
        return false;
    }
    return true;
}

void begin_download(forms::Form& f) {
    auto& button = f.get<forms::CommandButton>("Command2");
    // One transfer at a time: the waits below let the user click again.
    button.set_enabled(false);
    std::unique_ptr<ftp::Client> client = ftp::make_client();
    // Pending window events run while the client waits, so other handlers can run in the middle of
    // transfer.
    client->set_wait_hook([] { forms::do_events(); });
    std::string why;
    if (transfer(f, *client, why)) {
        set_status(f, "Updating Market Rates and Prepayment Rates.");
        set_status(f, "Download Successful.");
    } else {
        // A failed connect or folder change returns from transfer without a close; after a failed
        // get this is the second one.
        client->close();
        set_status(f, "Not able to download data at this time.\r\n" + why + ".");
    }
    // The screen may have been closed while the transfer waited.
    if (held_web_form() && held_web_form().get() == &f) button.set_enabled(true);
}

std::unique_ptr<forms::Form> build_web_form() {
    auto f = std::make_unique<forms::Form>("DownloadWeb", forms::FormKind::MdiChild);
    // The handlers keep a plain pointer: the form stays at its address when the unique_ptr is
    // returned.
    forms::Form* form = f.get();
    f->set_caption("Download Data from Web");
    f->set_link_topic(help_key_of("DownloadWeb"));
    f->set_max_button(false);

    auto& status = f->add<forms::TextBox>("Text1");
    status.set_multi_line(true);
    status.set_locked(true);
    status.set_max_length(400);
    status.set_tab_stop(false);
    auto& begin = f->add<forms::CommandButton>("Command2");
    begin.set_caption("Begin Download");
    begin.set_tab_index(0);
    begin.on_click = [form] { begin_download(*form); };
    auto& close = f->add<forms::CommandButton>("Command3");
    close.set_caption("&Close");
    close.set_cancel(true);
    close.set_tab_index(1);
    close.on_click = [form] { form->unload(); };
    // Runs at each load, so a reopened window shows the ready text again, not the last result.
    f->on_load = [form] { layout(*form); };
    return f;
}

}  // namespace

forms::Form& download_web_form() {
    if (!held_web_form()) held_web_form() = build_web_form();
    return *held_web_form();
}

void open_download_web() { download_web_form().show(); }

void destroy_download_web() { held_web_form().reset(); }

ScreenModule download_web_module() {
    ScreenModule m;
    m.window = "DownloadWeb";
    m.open = open_download_web;
    return m;
}

// The screen goes with the rest of the program-wide state between tests.
namespace {
// The constant exists for its initializer, which registers the reset at start-up.
const bool download_web_reset_registered = rt::register_state_reset("download web", [] { destroy_download_web(); });
}  // namespace

}  // namespace tessaly::alm
