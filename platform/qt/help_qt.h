#pragma once
// Qt side of context help: topics shown in one help window from the HTML
// pages shipped with the program (see platform/help/help.h for the layout).
#include <filesystem>
#include <vector>

class QWidget;

namespace tessaly::qtui {

// Installs the help window as the help service, looking for pages in the
// given folders (help::default_help_folders gives the usual ones).
void install_help_viewer(std::vector<std::filesystem::path> help_folders);
// Puts the recording stand-in back and closes the window.
void uninstall_help_viewer();
// The help window once a topic was shown (nullptr before); for tests.
QWidget* help_window();

}  // namespace tessaly::qtui
