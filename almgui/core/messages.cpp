#include "almgui/core/messages.h"

#include "almgui/core/program_state.h"
#include "platform/dialogs/dialogs.h"

namespace tessaly::alm {

void tell(const std::string& text) {
    dialogs::msgbox(text, dialogs::Buttons::OK, dialogs::Icon::Exclamation, app_title);
}

}  // namespace tessaly::alm
