#pragma once
// Reaching a folder with a picker screen's drive and folder lists alone, as
// a user does: the drive list's place for the whole file system, then each
// folder on the way down opened in the folder list, each one a row the list
// shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/forms/controls.h"

namespace tessaly::test {

inline bool folder_list_shows(const forms::DirListBox& list, const std::string& row) {
    for (int i = 0; i < list.list_count(); ++i)
        if (list.list(i) == row) return true;
    return false;
}

inline void open_from_the_root(forms::DriveListBox& drive, forms::DirListBox& list, const std::filesystem::path& folder) {
    int root = -1;
    for (int i = 0; i < drive.list_count(); ++i)
        if (drive.list(i).rfind("File system", 0) == 0) root = i;
    ASSERT_GE(root, 0) << "the drive list offers no place for the whole file system";
    // From the program folder, the first place, as if nothing were offered.
    drive.user_select(0);
    ASSERT_NE(list.path(), "/");
    drive.user_select(root);
    ASSERT_EQ(list.path(), "/");
    EXPECT_FALSE(folder_list_shows(list, "..")) << "a way up from the root";
    for (const auto& step : folder.lexically_normal().relative_path()) {
        if (step.empty()) continue;
        ASSERT_TRUE(folder_list_shows(list, step.string())) << step << " is not listed in " << list.path();
        list.user_open(step.string());
        EXPECT_TRUE(folder_list_shows(list, "..")) << "no way up from " << list.path();
    }
    ASSERT_EQ(std::filesystem::path(list.path()), folder.lexically_normal());
}

// True when `folder` lies outside every place the drive list names but the
// file system's root: only the root place reaches it.
inline bool outside_every_place(const std::filesystem::path& folder) {
    const std::string path = folder.lexically_normal().string();
    for (const forms::DriveInfo& d : forms::drives()) {
        if (d.root == "/") continue;
        if (path == d.root || path.rfind(d.root + "/", 0) == 0) return false;
    }
    return true;
}

}  // namespace tessaly::test
