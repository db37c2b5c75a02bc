#pragma once
// The pieces of a main window both programs build the same way: the toolbar
// from a table of buttons with its yellow help balloon, the help command at
// the context of the active child window, the about box shown as the splash
// with its drawn picture, and the three identification labels. What differs
// (the table, the pictures, the help file and its lookup, the about box's
// name, caption and picture) is each program's, passed in.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/numbers.h"

namespace tessaly::forms {
class Form;
class PictureBox;
}  // namespace tessaly::forms

namespace tessaly::common {

// ---- Toolbar -------------------------------------------------------------

struct ToolbarButton {
    const char* name;
    int left;  // twips; all share top 0 and 600 x 600
    const char* balloon;
    const char* icon;  // the button's picture, in the program's icon folder
};
inline constexpr int help_balloon_delay_ms = 500;
inline constexpr int help_balloon_back_color = 0x80FFFF;  // red 255, green 255, blue 128
// The button whose foot the balloon hangs from (180 twips above it), whichever
// button the pointer is on.
inline constexpr const char* balloon_height_button = "help_icon";

// Text and place (twips) of the next toolbar balloon.
extern std::string toolbar_tip_text;
extern rt::Integer toolbar_tip_left;
extern rt::Integer toolbar_tip_top;

// Adds the table's buttons with their pictures (icon_folder + icon), the
// balloon pctHelpBalloon and the timer tmrHelp to the toolbar picture box
// Picture1 (made when missing, aligned to the top, 630 high), each button's
// mouse move wired to toolbar_mouse_move. The table must outlive the window.
// What a click does is the program's to wire. Returns Picture1.
forms::PictureBox& build_toolbar(forms::Form& main, const std::vector<ToolbarButton>& buttons,
                                 const std::string& icon_folder);

// The mouse-move rule of a toolbar button (X and Y relative to the button):
// inside it, the mouse is captured and the balloon timer started with the
// button's text and place; outside, the timer stops, the capture goes and the
// balloon is hidden.
void toolbar_mouse_move(forms::Form& main, const std::vector<ToolbarButton>& buttons, const std::string& button,
                        double x, double y);
// Sizes the balloon to toolbar_tip_text, places it and shows it.
void show_help_balloon(forms::Form& main);
void hide_help_balloon(forms::Form& main);

// ---- Help ----------------------------------------------------------------

// A program's help context of a window's link topic ("" when no child window
// is active).
using HelpContextLookup = std::function<int(const std::string& link_topic)>;
// The context the help command would show now: that of a modal dialog up in
// front when the lookup knows its link topic, else the lookup of the main
// window's active child's link topic, or of "" when none is active.
int active_help_context(const HelpContextLookup& context_of);
// Help > Contents and the help_icon button: the help file at that context. A
// failing help call is ignored.
void help_command(const std::string& help_file, const HelpContextLookup& context_of);

// ---- About box -----------------------------------------------------------

inline constexpr int splash_interval_ms = 15000;

struct AboutBox {
    std::string name;        // the window's name
    std::string link_topic;
    std::string caption;
    std::string picture_file;  // in the program folder
    // The picture's bytes, drawn again when the folder lacks the file.
    std::function<std::string()> picture_bmp;
    // Told true when the box has loaded and false when it unloads.
    std::function<void(bool open)> opened;
};
// An MDI child holding the picture, sized to it and centred on the screen
// when it loads.
std::unique_ptr<forms::Form> make_about_box(const AboutBox& about);

// The splash timer TmrSplash (made when missing): once switched on, it
// unloads the box that `about` gives after splash_interval_ms and switches
// itself off.
void add_splash_timer(forms::Form& main, std::function<forms::Form*()> about);

// The texts and colours of a drawn about picture, a 420 x 260 Windows bitmap
// (24 bits): a gradient from `top` to `bottom`, a small bar chart with a rate
// line, and the texts in a 5 x 7 dot font (capitals, digits, ". / -").
struct AboutPicture {
    std::array<int, 3> top;
    std::array<int, 3> bottom;
    std::string maker;    // large, at the top
    std::string program;
    std::string version;
    std::string edition;  // large, near the foot
    std::string footer;
};
std::string about_picture_bmp(const AboutPicture& picture);

// ---- Identification labels -----------------------------------------------

// Lines 1-7 of ident.dat in the program folder ([0] unused; lines a short
// file lacks are empty). Throws rt::RuntimeError when it cannot be read.
std::array<std::string, 8> read_identification_lines();
// Label1 := line 1 with every "&" doubled and trailing blanks dropped, Label2
// := line 5 without trailing blanks (its "&" marks an access key), Label3 :=
// line 7 as read.
void show_identification_labels(forms::Form& main, const std::array<std::string, 8>& lines);

}  // namespace tessaly::common
