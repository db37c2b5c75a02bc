#include "almgui/core/closing_prompt.h"

#include "almgui/core/held_screen.h"

#include "almgui/core/messages.h"
#include "platform/dialogs/dialogs.h"
#include "platform/runtime/errors.h"

namespace tessaly::alm {

void closing_prompt(Screen screen, const std::string& question, const std::function<bool()>& save, bool& cancel,
                    const std::function<void()>& on_cancel) {
    if (part_changed[screen]) {
        const auto answer =
            dialogs::msgbox(question, dialogs::Buttons::YesNoCancel, dialogs::Icon::Question, app_title);
        if (answer == dialogs::Answer::Cancel) {
            cancel = true;
            close_cancelled = true;
            if (on_cancel) on_cancel();
            return;
        }
        if (answer == dialogs::Answer::Yes && !save()) {
            cancel = true;
            return;
        }
    }
    part_changed[screen] = false;
    part_open[screen] = false;
}

void save_changed_screen(Screen screen, forms::CommandButton& save_button, const std::function<bool()>& write) {
    if (!part_changed[screen] || !write()) return;
    save_button.set_enabled(false);
    part_changed[screen] = false;
}

bool save_reporting(const std::string& what, const std::function<void()>& writer) {
    try {
        writer();
        return true;
    } catch (const rt::RuntimeError& e) {
        tell("The " + what + " could not be saved.\n" + e.what());
        return false;
    }
}

}  // namespace tessaly::alm
