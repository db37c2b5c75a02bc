#pragma once
// Context help: a help file and a context number, as the old HTML Help call
// took them ("almhelp.chm", 2300). The Qt side shows the topic in a help
// window from HTML pages shipped with the program; tests record the calls.
//
// Topic pages live in a help folder as <file-stem>/<context>.html
// ("almhelp/2300.html"); a context without a page of its own falls back to
// <file-stem>/index.html, then to the folder's index.html.
#include <filesystem>
#include <string>
#include <vector>

namespace tessaly::help {

class Service {
public:
    virtual ~Service() = default;
    // Shows the topic; false when it could not be shown (callers ignore it,
    // as the old call's failure was ignored).
    virtual bool show(const std::string& help_file, int context) = 0;
};

// Test double and the stand-in until a service is installed.
class RecordingHelp : public Service {
public:
    struct Call {
        std::string help_file;
        int context = 0;
    };
    bool show(const std::string& help_file, int context) override;
    const std::vector<Call>& calls() const { return calls_; }
    void clear() { calls_.clear(); }

private:
    std::vector<Call> calls_;
};

// The service in force; until one is installed, a RecordingHelp.
Service& service();
void set_service(Service* s);  // not owned; nullptr puts the stand-in back
RecordingHelp& stand_in();

// Shorthand: service().show(...).
bool show_help(const std::string& help_file, int context);

// "almhelp.chm" -> "almhelp": the file name's stem in lower case, without any
// folder, so a help file name can never point outside the help folder.
std::string topic_folder_of(const std::string& help_file);

// The page to show for a topic: the context page in any of the help folders
// (in order), else the file's index page, else a folder's index; empty when
// none exists.
std::filesystem::path find_topic(const std::vector<std::filesystem::path>& help_folders,
                                 const std::string& help_file, int context);

// Where the program's help pages are looked for: the program folder's help
// folder, then help folders beside and above the executable, then the source
// tree's (for a build run from its build folder).
std::vector<std::filesystem::path> default_help_folders(const std::filesystem::path& program_folder);

}  // namespace tessaly::help
