/*
 * Makes a uniquely named directory, lists it, and deletes it with its contents on destruction. An
 * empty path_ marks a failed creation, and the destructor then does nothing.
 */
#include "TempDir.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace test {

TempDir::TempDir(const std::string& name, Where where) {
    const char* tmp = std::getenv("TMPDIR");
    std::string base = (tmp && *tmp && std::filesystem::is_directory(tmp)) ? tmp : "/tmp";
    if (where == InMemory && access("/dev/shm", W_OK) == 0) base = "/dev/shm";
    if (base.back() != '/') base += '/';
    std::string pattern = base + name + "-XXXXXX";
    // mkdtemp replaces the X's inside `pattern` itself, so the path is taken from it only after
    // the call succeeds.
    if (mkdtemp(pattern.data())) path_ = pattern + "/";
}

TempDir::~TempDir() {
    if (path_.empty()) return;
    // Errors go here instead of being thrown, since an exception leaving a destructor would end
    // the test program.
    std::error_code ignored;
    // A test may have taken away the owner's permissions to check a refusal.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> TempDir::entries() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(path_, ec))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace test
