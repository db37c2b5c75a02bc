/*
 * Decides whether a screen with unsaved changes may close, and turns a failed write into a message
 * and a false result that can serve as the `save` answer.
 */
#include "common/closing_prompt.h"

#include "common/messages.h"
#include "platform/dialogs/dialogs.h"
#include "platform/runtime/errors.h"

namespace tessaly::common {

void closing_prompt(const ClosingFlags& flags, const std::string& question, const std::function<bool()>& save,
                    bool& cancel, const std::function<void()>& on_cancel, const std::string& title) {
    if (flags.changed) {
        const auto answer = dialogs::msgbox(question, dialogs::Buttons::YesNoCancel, dialogs::Icon::Question, title);
        if (answer == dialogs::Answer::Cancel) {
            cancel = true;
            flags.close_cancelled = true;
            if (on_cancel) on_cancel();
            return;
        }
        // Neither close_cancelled nor on_cancel is touched here; the open flag stays true, by
        // which close_places can tell that the screen was kept.
        if (answer == dialogs::Answer::Yes && !save()) {
            cancel = true;
            return;
        }
    }
    // Reached with no changes, after No, or after a save that succeeded.
    flags.changed = false;
    flags.open = false;
}

bool save_reporting(const std::string& what, const std::function<void()>& writer, const std::string& title) {
    try {
        writer();
        return true;
    } catch (const rt::RuntimeError& e) {
        tell("The " + what + " could not be saved.\n" + e.what(), title);
        return false;
    }
}

}  // namespace tessaly::common
