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

namespace engine {

// The path in normal form ("a/b.json"), or nullopt with `error` set.
std::optional<std::string> NormalizeContentPath(std::string_view path, std::string& error);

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

// Files held in memory, for tests and tools.
class MemorySource final : public ContentSource {
public:
    void Add(std::string path, std::string bytes) { files_[std::move(path)] = std::move(bytes); }
    std::optional<std::string> Read(const std::string& path, std::string& error) const override;

private:
    std::map<std::string, std::string> files_;
};

}  // namespace engine
