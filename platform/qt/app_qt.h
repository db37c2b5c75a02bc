#pragma once
// Entry of the Qt backend: main.cpp makes the QApplication, calls install()
// and later run(). Installs the forms backend (windows, modal loops, timers,
// pointer, beep), the message-box and file-choice service, the text measurer
// and the picture reader.
namespace tessaly::qtui {

void install();
// Runs the event loop until the program ends (File > Exit or the last window).
int run();
// Undoes install() (tests).
void uninstall();

}  // namespace tessaly::qtui
