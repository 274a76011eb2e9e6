// The fingerprint of the content a session loaded: which files its scene was
// built from and what they held, in eight hex digits.
//
// A FingerprintSource reads through another source and notes each file it
// hands out (its path and the stable hash of its bytes) until Freeze(); the
// session freezes it once the scene is loaded, so files read later for
// drawing (sprites, the font) and sounds do not count: the fingerprint covers
// what decides how the game plays. Digest() hashes the sorted list of paths
// and file hashes, so the order of reading does not matter and any change in
// the bytes read changes it (an overlay's copy of a file changes it only where
// its bytes differ from the file it covers).
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/content/ContentSource.h"

namespace app {

class FingerprintSource final : public engine::ContentSource {
public:
    explicit FingerprintSource(const engine::ContentSource& inner) : inner_(inner) {}
    std::optional<std::string> Read(const std::string& path, std::string& error) const override;

    void Freeze() { frozen_ = true; }
    // Eight lower-case hex digits.
    std::string Digest() const;

private:
    const engine::ContentSource& inner_;
    mutable std::map<std::string, std::uint32_t> files_;
    bool frozen_ = false;
};

}  // namespace app
