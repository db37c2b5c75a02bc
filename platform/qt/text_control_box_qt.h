#pragma once
// Qt drawing of the text control box of a form (platform/richtext,
// text_control_box.h): its widget is a RichTextView on the box's control, and
// its find, replace, character and paragraph dialogs are Qt dialogs.
namespace tessaly::qtui {

// Registers the view of "TXTextControl" and the dialog handler. Call once
// after install().
void install_text_control_view();

}  // namespace tessaly::qtui
