#include "almgui/core/messages.h"

#include "almgui/core/program_state.h"

namespace tessaly::alm {

void tell(const std::string& text) { common::tell(text, app_title); }

}  // namespace tessaly::alm
