/*
 * Compares file listings to report a change once. lastLook_ is the previous poll and inUse_ the
 * state last reported, both filled at construction so the first Look() has something to compare
 * with.
 */
#include "apps/common/ContentWatch.h"

namespace app {

ContentWatch::ContentWatch(std::vector<std::string> folders) : folders_(std::move(folders)) {
    inUse_ = List();
    lastLook_ = inUse_;
}

ContentWatch::Listing ContentWatch::List() const {
    Listing listing;
    for (const std::string& folder : folders_) {
        std::error_code ec;
        for (std::filesystem::recursive_directory_iterator it(folder, ec), end; !ec && it != end;
             it.increment(ec)) {
            // A separate error code lets one unreadable file be skipped, while an error in ec ends
            // the walk of that folder.
            std::error_code fileError;
            if (!it->is_regular_file(fileError))
                continue;
            const auto time = it->last_write_time(fileError);
            const auto size = it->file_size(fileError);
            if (!fileError)
                listing[folder + "\n" + it->path().string()] = {time, size};
        }
    }
    return listing;
}

bool ContentWatch::Look() {
    Listing now = List();
    const bool settled = now == lastLook_;
    lastLook_ = std::move(now);
    if (!settled || lastLook_ == inUse_)
        return false;
    inUse_ = lastLook_;
    return true;
}

}  // namespace app
