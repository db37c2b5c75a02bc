#pragma once
// A caption placed on a dialog: the label the date dialogs of both programs
// lay out their texts with.
#include <string>

#include "platform/forms/forms.h"

namespace tessaly::common {

inline forms::Label& add_label(forms::Form& f, const std::string& name, const std::string& caption, int left, int top,
                               int width, int height = 300) {
    auto& l = f.add<forms::Label>(name);
    l.set_caption(caption);
    l.move(left, top, width, height);
    return l;
}

}  // namespace tessaly::common
