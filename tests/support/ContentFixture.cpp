/*
 * The constructor fills the registry with all three sets of types and then builds the loader on
 * it, and LoadScene wakes a scene only after a complete load.
 */
#include "tests/support/ContentFixture.h"

#include <gtest/gtest.h>

#include "engine/assembly/EngineTypes.h"
#include "game/GameTypes.h"
#include "tests/support/TestTypes.h"

namespace testing_support {

ContentFixture::ContentFixture() {
    engine::RegisterEngineTypes(registry);
    RegisterGameTypes(registry);
    RegisterTestTypes(registry);
    loader = std::make_unique<engine::ContentLoader>(source, registry);
}

bool ContentFixture::LoadScene(engine::Scene& scene, const std::string& path) {
    if (!loader->LoadScene(scene, path, errors)) {
        // ADD_FAILURE does not end the test, so callers must check the returned bool.
        ADD_FAILURE() << "scene '" << path << "' did not load:\n" << errors.FormatAll();
        return false;
    }
    scene.WakeAll();
    return true;
}

}  // namespace testing_support
