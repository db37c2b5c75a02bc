#include "keygui/core/interrupted_saves.h"

#include <string>

#include "common/data_files.h"
#include "keygui/core/program_state.h"
#include "platform/dialogs/dialogs.h"
#include "platform/runtime/files.h"
#include "platform/runtime/save_unit.h"

namespace tessaly::key {

void settle_key_data_saves() {
    const std::string folder = common::key_data_path();
    if (!rt::exists_dir(folder)) return;
    // The units first: a temporary of a half-renamed unit is what finishes it.
    const rt::InterruptedUnits units = rt::recover_interrupted_units(folder);
    rt::remove_stale_temporaries(folder);
    std::string text;
    const auto line = [&text](const std::string& more) { text += (text.empty() ? "" : "\n") + more; };
    if (units.finished)
        line("A save of the key data in " + folder +
             " was interrupted before all of its files were in place. It has now been completed: the files saved "
             "together are all new.");
    if (units.rolled_back)
        line("A save of the key data in " + folder +
             " was interrupted and could not be completed. The files saved together were put back as they were "
             "before it.");
    if (units.stuck)
        line("A save of the key data in " + folder +
             " was interrupted and its files could not be settled now; this is tried again at the next start.");
    if (!text.empty()) dialogs::msgbox(text, dialogs::Buttons::OK, dialogs::Icon::Exclamation, app_title);
}

}  // namespace tessaly::key
