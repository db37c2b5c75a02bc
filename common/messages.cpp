/*
 * Fixes the button and the icon, so a caller supplies only text and title.
 */
#include "common/messages.h"

#include "platform/dialogs/dialogs.h"

namespace tessaly::common {

void tell(const std::string& text, const std::string& title) {
    dialogs::msgbox(text, dialogs::Buttons::OK, dialogs::Icon::Exclamation, title);
}

}  // namespace tessaly::common
