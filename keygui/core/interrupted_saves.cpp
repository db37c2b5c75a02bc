#include "keygui/core/interrupted_saves.h"

#include <string>

#include "common/backup_unit.h"
#include "common/data_files.h"
#include "common/work_lock.h"
#include "keygui/core/program_state.h"
#include "platform/dialogs/dialogs.h"
#include "platform/runtime/files.h"
#include "platform/runtime/save_unit.h"

namespace tessaly::key {

namespace {

// A backup (or a restore of workbooks) this program or the other one left
// half done may lie on any disk: the program folder's list of copies under
// way names its folder. Each is made whole, all new or all old, and swept.
void settle_interrupted_copies_of_backups() {
    common::settle_interrupted_copies([](const std::string& target) {
        const rt::InterruptedUnits left = rt::recover_interrupted_units(target);
        rt::remove_stale_temporaries(target);
        return left.stuck == 0;
    });
}

}  // namespace

void settle_key_data_saves() {
    std::string text;
    const auto tell_units = [&text](const std::string& what, const rt::InterruptedUnits& units) {
        const auto line = [&text](const std::string& more) { text += (text.empty() ? "" : "\n") + more; };
        if (units.finished)
            line("A save of " + what +
                 " was interrupted before all of its files were in place. It has now been completed: the files saved "
                 "together are all new.");
        if (units.rolled_back)
            line("A save of " + what +
                 " was interrupted and could not be completed. The files saved together were put back as they were "
                 "before it.");
        if (units.stuck)
            line("A save of " + what +
                 " was interrupted and its files could not be settled now; this is tried again at the next start.");
    };
    const std::string folder = common::key_data_path();
    if (rt::exists_dir(folder)) {
        // The units first: a temporary of a half-renamed unit is what finishes it.
        tell_units("the key data in " + folder, rt::recover_interrupted_units(folder));
        rt::remove_stale_temporaries(folder);
    }
    // A restore writes its control file in the program folder, a run its
    // staged copies: what a kill left there is settled as Palvera's start
    // settles it, and only while the other program is not at work there.
    {
        const auto work = common::try_work_lock();
        common::settle_program_folder(work, [&](const std::string& program) {
            tell_units("the files in " + program, rt::recover_interrupted_units(program));
        });
    }
    if (!text.empty()) dialogs::msgbox(text, dialogs::Buttons::OK, dialogs::Icon::Exclamation, app_title);
    settle_interrupted_copies_of_backups();
}

}  // namespace tessaly::key
