#pragma once
// The per-user settings store: application, section and key name a text
// value, as the old registry-backed GetSetting/SaveSetting/DeleteSetting did.
// Each application is one INI file in the user's configuration folder
// ($XDG_CONFIG_HOME/tessaly, else ~/.config/tessaly), rewritten whole through a
// temporary file and a rename, so a failed write never leaves half a file.
//
// Sections and keys are matched without regard to ASCII letter case (the
// registry did the same); values are kept byte for byte.
#include <filesystem>
#include <optional>
#include <string>

namespace tessaly::settings {

// Outcome of a write: ok, or a message for the user.
struct Status {
    bool ok = true;
    std::string message;
    explicit operator bool() const { return ok; }
    static Status failure(std::string text) { return Status{false, std::move(text)}; }
};

class Store {
public:
    virtual ~Store() = default;
    virtual std::optional<std::string> find(const std::string& application, const std::string& section,
                                            const std::string& key) const = 0;
    virtual Status save(const std::string& application, const std::string& section, const std::string& key,
                        const std::string& value) = 0;
    // Removes one key, or the whole section when `key` is empty. Removing what
    // is not there is not an error.
    virtual Status remove(const std::string& application, const std::string& section,
                          const std::string& key) = 0;
};

// The INI-file store on one folder.
class IniStore : public Store {
public:
    explicit IniStore(std::filesystem::path folder);
    const std::filesystem::path& folder() const { return folder_; }
    // Path of the application's file; empty when the name is not a plain file name.
    std::filesystem::path file_of(const std::string& application) const;

    std::optional<std::string> find(const std::string& application, const std::string& section,
                                    const std::string& key) const override;
    Status save(const std::string& application, const std::string& section, const std::string& key,
                const std::string& value) override;
    Status remove(const std::string& application, const std::string& section,
                  const std::string& key) override;

private:
    std::filesystem::path folder_;
};

// $XDG_CONFIG_HOME/tessaly when set and absolute, else $HOME/.config/tessaly.
std::filesystem::path default_folder();

// The store in force: an IniStore on default_folder() until another is set.
Store& store();
// Installs a store (not owned); nullptr puts the default back.
void set_store(Store* s);

// The old runtime's three calls on the store in force.
std::string get_setting(const std::string& application, const std::string& section, const std::string& key,
                        const std::string& default_value = {});
Status save_setting(const std::string& application, const std::string& section, const std::string& key,
                    const std::string& value);
Status delete_setting(const std::string& application, const std::string& section, const std::string& key = {});

}  // namespace tessaly::settings
