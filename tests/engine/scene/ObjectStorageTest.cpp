// Pooled storage for scene objects: blocks held aside for a template's copies are
// what those copies are made of (by size class, nested scopes, the pool past the
// reserve), copies made from a reserve are whole copies, and an enabled list
// nobody reads keeps its size however often its components are switched.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/memory/ObjectStorage.h"
#include "engine/scene/EnabledComponents.h"
#include "tests/support/ContentFixture.h"
#include "tests/support/Probe.h"

namespace {

using engine::ObjectStorage;
using engine::StorageReserve;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;  // the storage hands every request to the system
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

TEST(ObjectStorageTest, AReserveIsDrawnOnByClassWhileItIsTheOneDrawnOn) {
    if (!kPooled)
        GTEST_SKIP() << "nothing is held under AddressSanitizer";
    StorageReserve reserve;
    reserve.Hold(100, 2);
    reserve.Hold(24, 1);
    EXPECT_EQ(reserve.Held(100), 2u);
    EXPECT_EQ(reserve.Held(112), 2u) << "the same size class";
    void* outside = ObjectStorage::Allocate(100);
    EXPECT_EQ(reserve.Held(100), 2u) << "not drawn on outside its scope";
    std::vector<void*> blocks;
    {
        const ObjectStorage::Drawing drawing(&reserve);
        blocks.push_back(ObjectStorage::Allocate(100));
        {
            const ObjectStorage::Drawing none(nullptr);
            blocks.push_back(ObjectStorage::Allocate(100));
            EXPECT_EQ(reserve.Held(100), 1u) << "an inner scope without a reserve";
        }
        blocks.push_back(ObjectStorage::Allocate(100));
        blocks.push_back(ObjectStorage::Allocate(100));  // past the reserve: the pool
        blocks.push_back(ObjectStorage::Allocate(24));
        EXPECT_EQ(reserve.Held(100), 0u);
        EXPECT_EQ(reserve.Held(24), 0u);
    }
    for (void* b : blocks)
        ObjectStorage::Free(b);
    ObjectStorage::Free(outside);
}

TEST(ObjectStorageTest, CopiesOfAReservedTemplateTakeTheReserveAndAreWholeCopies) {
    testing_support::ContentFixture content;
    engine::Scene scene;
    engine::SceneObject& holder = scene.CreateObject("Holder");
    engine::SceneObject& original = scene.CreateObject("Original");
    scene.CreateObject("Inner", &original).AddComponent<testing_support::Probe>().label = "in";
    original.AddComponent<testing_support::Probe>().number = 5;
    scene.ReserveCopies(original, 2, &holder);
    EXPECT_EQ(scene.ReservedCopies(original), 2u);
    for (int i = 0; i < 3; ++i) {
        engine::SceneObject& copy = scene.Instantiate(original, &holder);
        EXPECT_EQ(copy.GetComponent<testing_support::Probe>()->number, 5);
        ASSERT_NE(copy.FindChild("Inner"), nullptr);
        EXPECT_EQ(copy.FindChild("Inner")->GetComponent<testing_support::Probe>()->label, "in");
    }
    EXPECT_EQ(scene.ReservedCopies(original), 0u) << "two from the reserve, one past it";
    EXPECT_EQ(holder.ChildCount(), 3u);
}

TEST(ObjectStorageTest, AnEnabledListNobodyReadsKeepsItsSizeWhileItsComponentsSwitch) {
    testing_support::World world;
    engine::SceneObject& object = world.scene.CreateObject("Source");
    auto& source = object.AddComponent<engine::AudioSource>();
    for (int i = 0; i < 1000; ++i)
        source.SetEnabled(i % 2 == 1);
    EXPECT_LT(engine::AudioSource::AllEnabled(world.scene).capacity(), 16u);
}

}  // namespace
