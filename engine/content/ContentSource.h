// Where content files come from: paths relative to a content root, never outside it.
//
// Content paths use '/' and name a file below the root ("levels/Level_0.json").
// NormalizeContentPath rejects absolute paths, backslashes and any ".." that
// would climb above the root; DirectorySource also refuses files whose real
// location (after symbolic links) lies outside the root, and reads only regular
// files of at most kMaxContentFileBytes (FileBytes.h): a folder, a FIFO or a
// device where a file should be, or a file larger than that, is an error naming
// it, before anything is read (so a FIFO never blocks the loader and a huge file
// never stalls a reload). The game never sees a file system path: the app hands
// the loader a source.
#pragma once

#include <cstddef>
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

// The largest content file read: 16 MB, twenty times the largest shipped file
// (the font) and room for a minute and a half of 16-bit stereo sound.
inline constexpr std::size_t kMaxContentFileBytes = std::size_t{16} << 20;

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
