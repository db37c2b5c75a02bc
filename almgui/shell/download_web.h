#pragma once
// The web download (`DownloadWeb`): fetches adjust.dat from the configured
// download server by FTP into the program folder's webdown folder. Its menu
// item stays hidden; the window is reached by name like every other.
//
// The server, remote folder, user and password are settings of the
// installation (application "ZometApps", section "WebDownload"); the password
// goes only to the server.
#include "almgui/core/screen_module.h"

namespace tessaly::forms {
class Form;
}

namespace tessaly::alm {

inline constexpr const char* web_download_settings_application = "ZometApps";
inline constexpr const char* web_download_settings_section = "WebDownload";

forms::Form& download_web_form();
void open_download_web();
void destroy_download_web();  // tests

ScreenModule download_web_module();

}  // namespace tessaly::alm
