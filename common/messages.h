#pragma once
// The one way either program tells the user of a failure it cannot go on
// from: an OK box with the exclamation mark under the program's title (the
// dialogs' default title when none is given).
#include <string>

namespace tessaly::common {

void tell(const std::string& text, const std::string& title = {});

}  // namespace tessaly::common
