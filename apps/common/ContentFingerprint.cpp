/*
 * Wraps a content source so that a successful read leaves its path and a 32-bit hash, later folded
 * into one digest.
 */
#include "apps/common/ContentFingerprint.h"

#include <fmt/format.h>

#include "engine/platform/Hash.h"

namespace app {

std::optional<std::string> FingerprintSource::Read(const std::string& path,
                                                   std::string& error) const {
    std::optional<std::string> bytes = inner_.Read(path, error);
    // A failed read leaves no entry, and reading a path again overwrites the earlier one.
    if (bytes && !frozen_)
        files_[path] = static_cast<std::uint32_t>(engine::StableHash(*bytes));
    return bytes;
}

std::string FingerprintSource::Digest() const {
    std::string list;
    for (const auto& [path, hash] : files_)
        list += fmt::format("{}\n{:08x}\n", path, hash);
    return fmt::format("{:08x}", static_cast<std::uint32_t>(engine::StableHash(list)));
}

}  // namespace app
