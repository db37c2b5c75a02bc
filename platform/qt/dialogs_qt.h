#pragma once
// Message boxes, input boxes and file choices with Qt's own dialogs.
#include "platform/dialogs/dialogs.h"

namespace tessaly::qtui {

class QtDialogs : public dialogs::Service {
public:
    dialogs::Answer message_box(const dialogs::Box& box) override;
    std::optional<std::string> input_box(const dialogs::InputRequest& request) override;
    dialogs::Choice open_file(const dialogs::FileRequest& request) override;
    dialogs::Choice save_file(const dialogs::FileRequest& request) override;
    dialogs::Choice choose_folder(const dialogs::FolderRequest& request) override;
};

// "Rich Text (*.rtf)|*.rtf|All (*.*)|*.*" -> "Rich Text (*.rtf);;All (*.*)".
std::string qt_filter(const std::string& old_filter);

}  // namespace tessaly::qtui
