#pragma once
// The text control as a control of a form: a window of the forms layer holds
// it like any other control, and the Qt layer draws it with its rich-text view
// (platform/qt, install_text_control_view). The box owns the headless control;
// the program works on control() and never on a widget.
//
// The control's own dialogs (find, replace, character and paragraph format)
// are toolkit windows: a program asks for one through show_dialog(), the Qt
// layer installs the handler that puts it up. Headless nothing is shown and
// the request is only noted, so tests can see that a menu asked for it.
//
// Header only: users link platform_forms and platform_richtext.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/forms/control.h"
#include "platform/richtext/text_control.h"

namespace tessaly::richtext {

enum class TextControlDialog { Find, Replace, Character, Paragraph };

class TextControlBox;
using TextControlDialogHandler = std::function<void(TextControlBox&, TextControlDialog)>;

// The handler in force (empty headless).
inline TextControlDialogHandler& text_control_dialog_handler() {
    static TextControlDialogHandler handler;
    return handler;
}
inline void set_text_control_dialog_handler(TextControlDialogHandler handler) {
    text_control_dialog_handler() = std::move(handler);
}

class TextControlBox : public forms::Control {
public:
    TextControlBox(forms::Form& form, std::string name, int index) : forms::Control(form, std::move(name), index) {
        set_back_color(forms::kWhite);
    }
    std::string_view kind() const override { return "TXTextControl"; }

    TextControl& control() { return control_; }
    const TextControl& control() const { return control_; }

    void show_dialog(TextControlDialog dialog) {
        requested_.push_back(dialog);
        if (auto& handler = text_control_dialog_handler()) handler(*this, dialog);
    }
    // Every dialog asked for, in order (tests).
    const std::vector<TextControlDialog>& requested_dialogs() const { return requested_; }

private:
    TextControl control_;
    std::vector<TextControlDialog> requested_;
};

}  // namespace tessaly::richtext
