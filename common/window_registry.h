#pragma once
// Windows shown by name. The menus know the windows only by their names
// ("Fixed_Rate_Bonds", "Key_financial"); each screen's module registers how it
// is shown, so a main window needs none of their headers, and a window that
// is not in the program yet says so instead of doing nothing. Both programs
// carry it; each registers its own windows.
#include <functional>
#include <string>

namespace tessaly::forms {
class Form;
}

namespace tessaly::common {

// Shows the window modelessly; shown a second time it comes to the front.
using WindowOpener = std::function<void()>;

// Registers (or replaces) the opener of a window; an empty opener removes it.
void register_window(const std::string& name, WindowOpener open);
// A window built on the forms layer: shown with Form::show().
void register_form_window(const std::string& name, forms::Form& form);
void unregister_window(const std::string& name);
bool is_window_registered(const std::string& name);
void clear_window_registry();  // tests

// Shows the named window. A name nothing has registered shows
// screen_not_available_message under `title` (empty: the dialogs' default
// title) and gives false.
bool show_window(const std::string& name, const std::string& title = {});

inline constexpr const char* screen_not_available_message = "This screen is not available yet.";

}  // namespace tessaly::common
