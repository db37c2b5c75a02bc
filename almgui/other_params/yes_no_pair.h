#pragma once
// The YES/NO pair of the parameter screens: two on/off fields captioned
// "YES" and "NO" that form one choice, so that choosing one clears the
// other and exactly one stays chosen.
#include <functional>
#include <string>

namespace tessaly::forms {
class EditBoolean;
class Form;
}  // namespace tessaly::forms

namespace tessaly::alm {

struct YesNoPair {
    forms::EditBoolean* yes = nullptr;
    forms::EditBoolean* no = nullptr;
    // Chooses YES or NO as code does (the change handlers run).
    void choose(bool yes_chosen) const;
    bool yes_chosen() const;
};

// Adds the pair ("fpBoolean1" YES, "fpBoolean2" NO) to the form; `changed`
// runs at every change of the choice, also those made by code.
YesNoPair add_yes_no_pair(forms::Form& form, const std::function<void()>& changed);

}  // namespace tessaly::alm
