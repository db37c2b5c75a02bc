/*
 * Builds two on/off boxes that act as one choice and tells which of them is on; both boxes share a
 * group and one change handler.
 */
#include "almgui/other_params/yes_no_pair.h"

#include "platform/forms/forms.h"

namespace tessaly::alm {

// Sets only the chosen box; clearing the other is left to their shared group.
void YesNoPair::choose(bool yes_chosen) const { (yes_chosen ? yes : no)->set_value(true); }

bool YesNoPair::yes_chosen() const { return yes->value(); }

YesNoPair add_yes_no_pair(forms::Form& form, const std::function<void()>& changed) {
    YesNoPair pair;
    pair.yes = &form.add<forms::EditBoolean>("fpBoolean1");
    pair.yes->set_caption("YES");
    pair.no = &form.add<forms::EditBoolean>("fpBoolean2");
    pair.no->set_caption("NO");
    for (forms::EditBoolean* box : {pair.yes, pair.no}) {
        box->set_group(1);
        box->on_change = changed;
    }
    return pair;
}

}  // namespace tessaly::alm
