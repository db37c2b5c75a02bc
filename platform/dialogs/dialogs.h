#pragma once
// Message boxes, input boxes and file choices go through one replaceable
// service: the Qt layer puts up real dialogs, tests install a ScriptedUser that
// answers from a queue and logs every box byte for byte.
//
// Texts are the program's own single-byte (Windows-1252) strings; only the Qt
// layer turns them into UTF-8 for display.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tessaly::dialogs {

enum class Buttons { OK, OKCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Icon { None, Exclamation, Question, Critical, Information };
enum class Answer { OK, Cancel, Yes, No, Retry, Abort, Ignore };

struct Box {
    std::string text;
    Buttons buttons = Buttons::OK;
    Icon icon = Icon::None;
    // Empty means the program's default title (see default_title()).
    std::string title;
    // A long list (missed files and the like), one item a line, shown in a
    // details area under the text so that it never makes the box taller than
    // the screen. Empty: no details area.
    std::string details;
};

struct InputRequest {
    std::string prompt;
    std::string title;
    std::string default_text;
};

// A file filter as the old common dialog takes it: "Rich Text (*.rtf)|*.rtf|All (*.*)|*.*".
struct FileRequest {
    std::string title;
    std::string filter;
    std::string initial_folder;
    std::string initial_name;
};

struct FolderRequest {
    std::string title;
    std::string initial_folder;
};

// A choice is either a path or nothing, and nothing always means the user
// cancelled: callers never report an error for it.
using Choice = std::optional<std::string>;

class Service {
public:
    virtual ~Service() = default;
    virtual Answer message_box(const Box& box) = 0;
    // std::nullopt when cancelled (the old InputBox returned "" for both).
    virtual std::optional<std::string> input_box(const InputRequest& request) = 0;
    virtual Choice open_file(const FileRequest& request) = 0;
    virtual Choice save_file(const FileRequest& request) = 0;
    virtual Choice choose_folder(const FolderRequest& request) = 0;
};

// The service in force. Until one is installed, a ScriptedUser with an empty
// script stands in, so a stray box in a test is reported, never hangs.
Service& service();
// Installs a service (not owned); nullptr puts the stand-in back.
void set_service(Service* s);

class ScriptedUser;
// The stand-in in force when no service is installed (tests hook its failures).
ScriptedUser& stand_in_user();

// The title shown when a box names none ("CU/Tessaly" or "BANK/Tessaly" in
// Palvera); the program sets it at start-up.
void set_default_title(const std::string& title);
const std::string& default_title();

// Shorthand for service().message_box(...).
Answer msgbox(const std::string& text, Buttons buttons = Buttons::OK, Icon icon = Icon::None,
              const std::string& title = {});

// Test double: answers boxes and choices from queues, logs everything it was
// shown, and calls the failure hook when something appears that the script
// did not expect (a box with no answer queued, a choice with none queued).
// A scripted answer that no box took is a box the test expected and the
// program never showed: a user going away with answers left tells the
// stand-in's failure hook so (its own hook may capture what is gone by then).
class ScriptedUser : public Service {
public:
    struct LoggedBox {
        Box box;
        std::string shown_title;  // title after the default was applied
        Answer answer;
    };

    ScriptedUser();
    ~ScriptedUser() override;

    // Installs itself as the service for its lifetime.
    void install();

    // Queue answers; each box takes the next one.
    ScriptedUser& answer(Answer a);
    // Box text must contain `text_part`, else the failure hook fires.
    ScriptedUser& answer_when(const std::string& text_part, Answer a);
    ScriptedUser& input(std::optional<std::string> text);
    ScriptedUser& choose(Choice path);

    const std::vector<LoggedBox>& boxes() const { return boxes_; }
    std::vector<std::string> texts() const;
    size_t pending_answers() const;
    // What is left of the script, for the failure that reports it.
    std::string describe_pending() const;
    // Drops what is left of the script (the runner between tests).
    void forget_script();
    // Answers offered in case a box comes (a window whose closing may or may
    // not ask): those no box took are taken back, so none is left unused.
    void take_back_unused_answers();
    void clear_log() { boxes_.clear(); }

    // Called with a description of anything unexpected; tests hook ADD_FAILURE
    // here. Without a hook, unexpected events are kept in unexpected().
    void on_unexpected(std::function<void(const std::string&)> hook) { hook_ = std::move(hook); }
    const std::vector<std::string>& unexpected() const { return unexpected_; }

    Answer message_box(const Box& box) override;
    std::optional<std::string> input_box(const InputRequest& request) override;
    Choice open_file(const FileRequest& request) override;
    Choice save_file(const FileRequest& request) override;
    Choice choose_folder(const FolderRequest& request) override;

    // Requests seen by the choosers, in order.
    const std::vector<std::string>& choice_log() const { return choice_log_; }

private:
    struct Scripted {
        std::string must_contain;
        Answer answer;
    };
    void fail(const std::string& what);
    Choice next_choice(const std::string& what);

    std::vector<Scripted> answers_;
    size_t next_answer_ = 0;
    std::vector<std::optional<std::string>> inputs_;
    size_t next_input_ = 0;
    std::vector<Choice> choices_;
    size_t next_choice_ = 0;
    std::vector<LoggedBox> boxes_;
    std::vector<std::string> choice_log_;
    std::vector<std::string> unexpected_;
    std::function<void(const std::string&)> hook_;
    bool installed_ = false;
};

}  // namespace tessaly::dialogs
