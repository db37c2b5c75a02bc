#pragma once
// Ostrina's report viewer: the shared "Report Editor" window fed from the
// key-ratio program's state, converting with the key-ratio tables and opening
// every report at 125 %. A View Reports item shows it on a report of the key
// data; while it is open, showing it again only brings it to the front with
// the report it shows.
#include "keygui/core/screen_module.h"

namespace tessaly::common {
class TextControl;
}

namespace tessaly::key {

// The row of the "TextControl" window in Ostrina's screen list.
KeyScreenModule key_report_viewer_module();

// The viewer once it has been shown (nullptr before); the PDF dialog prints
// its document.
common::TextControl* key_report_viewer();

}  // namespace tessaly::key
