/*
 * Reduces content paths to one spelling and fetches the bytes behind them from a folder, a stack
 * of sources or memory. Normalising works on the text alone, and no Read here does it, so callers
 * normalise first. Each Read reports failure as nullopt plus an error text. That text also steers
 * control: LayeredSource tries its next layer only on exactly kFileNotFound.
 */
#include "engine/content/ContentSource.h"

#include <filesystem>
#include <vector>

#include "engine/platform/FileBytes.h"

namespace engine {

std::optional<std::string> NormalizeContentPath(std::string_view path, std::string& error) {
    if (path.empty()) {
        error = "empty path";
        return std::nullopt;
    }
    if (path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find(':') != std::string_view::npos) {
        error = "path '" + std::string(path) + "' leaves the content root";
        return std::nullopt;
    }
    // The parts are views into the caller's characters, so they stay valid while `path` itself is
    // shortened.
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // "a//b/./c.json" yields an empty part and a "."; dropping both gives "a/b/c.json".
        if (part.empty() || part == ".")
            continue;
        // "a/../b.json" becomes "b.json", while "a/../../b.json" fails at the second ".." because
        // nothing is left to pop.
        if (part == "..") {
            if (parts.empty()) {
                error = "path leaves the content root";
                return std::nullopt;
            }
            parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    // Reached by paths such as "a/.." or "./", which cancel out to the root itself.
    if (parts.empty()) {
        error = "path names no file";
        return std::nullopt;
    }
    std::string out;
    for (std::string_view part : parts) {
        if (!out.empty())
            out += '/';
        out += part;
    }
    return out;
}

DirectorySource::DirectorySource(std::string root) : root_(std::move(root)) {}

std::optional<std::string> DirectorySource::Read(const std::string& path,
                                                 std::string& error) const {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(fs::path(root_), ec);
    const fs::path file = fs::weakly_canonical(fs::path(root_) / path, ec);
    if (ec) {
        error = "cannot resolve '" + path + "': " + ec.message();
        return std::nullopt;
    }
    // Compares whole path components: for root /data/content, the file /data/content-old/x gives
    // "../content-old/x" and is refused, though a plain string prefix test would accept it.
    const auto rel = file.lexically_relative(root);
    if (rel.empty() || *rel.begin() == "..") {
        error = "path '" + path + "' leaves the content root";
        return std::nullopt;
    }
    FileReadResult read = ReadFileBytes(file.string(), kMaxContentFileBytes);
    // A member is not moved implicitly on return, so without std::move the bytes would be copied.
    if (read.status == FileReadStatus::Read)
        return std::move(read.bytes);
    error = read.status == FileReadStatus::Missing
                ? std::string(kFileNotFound)
                : "'" + (fs::path(root_) / path).string() + "' " +
                      DescribeFileProblem(read, kMaxContentFileBytes);
    return std::nullopt;
}

std::optional<std::string> LayeredSource::Read(const std::string& path, std::string& error) const {
    for (const ContentSource* layer : layers_) {
        std::string layerError;
        if (auto bytes = layer->Read(path, layerError))
            return bytes;
        // A real fault ends the search; going on would silently serve a lower layer's file in
        // place of the unreadable one.
        if (layerError != kFileNotFound) {
            error = layerError;
            return std::nullopt;
        }
    }
    error = kFileNotFound;
    return std::nullopt;
}

std::optional<std::string> MemorySource::Read(const std::string& path, std::string& error) const {
    // Keys match exactly, so files must be added under their normalised path.
    const auto it = files_.find(path);
    if (it == files_.end()) {
        error = kFileNotFound;
        return std::nullopt;
    }
    return it->second;
}

}  // namespace engine
