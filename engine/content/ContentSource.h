// Where content files come from: paths relative to a content root, never outside it.
//
// Content paths use '/' and name a file below the root ("levels/Level_0.json").
// NormalizeContentPath rejects absolute paths, backslashes and any ".." that
// would climb above the root; DirectorySource also refuses files whose real
// location (after symbolic links) lies outside the root. The game never sees a
// file system path: the app hands the loader a source.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The path in normal form ("a/b.json"), or nullopt with `error` set.
std::optional<std::string> NormalizeContentPath(std::string_view path, std::string& error);

// The error text of a source that does not have the file (other errors are real faults).
inline constexpr std::string_view kFileNotFound = "file not found";

class ContentSource {
public:
    virtual ~ContentSource() = default;
    // The bytes of a normalised content path, or nullopt with `error` set.
    virtual std::optional<std::string> Read(const std::string& path, std::string& error) const = 0;
};

class DirectorySource final : public ContentSource {
public:
    explicit DirectorySource(std::string root);
    std::optional<std::string> Read(const std::string& path, std::string& error) const override;
    const std::string& Root() const { return root_; }

private:
    std::string root_;
};

// Several sources read as one: the first that has a file answers. Lets a folder of
// test or work-in-progress content lie over the shipped content.
class LayeredSource final : public ContentSource {
public:
    // The sources are not owned; earlier ones win.
    explicit LayeredSource(std::vector<const ContentSource*> layers) : layers_(std::move(layers)) {}
    std::optional<std::string> Read(const std::string& path, std::string& error) const override;

private:
    std::vector<const ContentSource*> layers_;
};

// Files held in memory, for tests and tools.
class MemorySource final : public ContentSource {
public:
    void Add(std::string path, std::string bytes) { files_[std::move(path)] = std::move(bytes); }
    std::optional<std::string> Read(const std::string& path, std::string& error) const override;

private:
    std::map<std::string, std::string> files_;
};

}  // namespace engine
