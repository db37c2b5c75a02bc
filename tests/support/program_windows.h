#pragma once
// What the whole-window rigs of both programs share: the program folder as
// the source tree ships it, and the closing of every window a test left.
#include <filesystem>
#include <vector>

#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "tests/support/grid_walk.h"
#include "tests/support/qt_events.h"

namespace tessaly::test {

// defaults/program of the source tree; a rig copies it into a folder of its
// own, so suites beside it at -j never share a file.
inline std::filesystem::path shipped_program_folder() {
    return std::filesystem::path(TESSALY_FIXTURES).parent_path().parent_path() / "defaults" / "program";
}

// Every window but the main one closed as a user closes it, No to keeping
// unsaved changes (where its closing asks). After each, the events run out and a box its closing left
// up is closed, so the next window is never closed under a modal box and the
// main window is alone again at the end.
inline void close_all_windows(dialogs::ScriptedUser& user) {
    for (forms::Form* f : std::vector<forms::Form*>(forms::app().forms()))
        if (!f->is_mdi_main() && f->loaded()) {
            user.answer(dialogs::Answer::No);
            f->unload();
            QtEvents::settle();
            user.take_back_unused_answers();
            close_stray_boxes();
        }
}

}  // namespace tessaly::test
