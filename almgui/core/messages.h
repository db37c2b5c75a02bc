#pragma once
// The one way the workbench tells the user of a failure it cannot go on
// from: an OK box with the exclamation mark under the edition's title
// (common/messages.h with app_title).
#include <string>

#include "common/messages.h"

namespace tessaly::alm {

void tell(const std::string& text);

}  // namespace tessaly::alm
