// Fuzzes the stored record reader. Each input is the text found under
// "PlayerData": the progress store loads it (keeping unreadable or out-of-range
// text aside), the operations run at their limits, and every record the store
// wrote must read back whole and in range. A richer record exercises the reader's
// arrays, nested records, floats, vectors and enumerations on the same text.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/context/SessionContext.h"
#include "engine/render/Camera.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/RecordJson.h"
#include "fuzz/FuzzLog.h"
#include "game/PlayerStats/PlayerStatistics.h"

namespace {

using TELO::PlayerStats::PlayerStatistics;

struct Rich {
    struct Inner {
        std::int32_t count = 0;
        std::string name;
        void Reflect(engine::FieldVisitor& v) {
            v.Field("count", count, engine::Bounds{0, 100});
            v.Field("name", name);
        }
    };
    std::int32_t level = 0;
    float speed = 1.f;
    engine::Vec3 at{};
    engine::CameraRenderType mode = engine::CameraRenderType::Base;
    Inner inner;
    std::vector<Inner> list;
    void Reflect(engine::FieldVisitor& v) {
        v.Field("level", level, engine::Bounds{0, 1000});
        v.Field("speed", speed, engine::Bounds{0.f, 10.f});
        v.Field("at", at, engine::Bounds{-100.f, 100.f});
        v.Field("mode", mode);
        v.Field("inner", inner);
        v.Field("list", list);
    }
};

// Stops the run when the store wrote a record that would not read back cleanly.
void ExpectClean(const std::string& saved) {
    PlayerStatistics::Data record;
    std::string problem;
    if (!engine::RecordFromJson(saved, record, problem) || !problem.empty())
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Rich rich;
    std::string error;
    engine::RecordFromJson(text, rich, error);

    engine::SessionContext context;  // a run of this input's own
    const engine::ContextScope bound(context);
    fuzz::SilenceLog();
    engine::MemoryStore store;
    store.Set(PlayerStatistics::DataKey, text);
    engine::Storage::SetCurrent(&store);
    PlayerStatistics::Level();
    ExpectClean(*store.Get(PlayerStatistics::DataKey));
    PlayerStatistics::UpLevel();
    PlayerStatistics::AddKey();
    PlayerStatistics::RemoveKey();
    PlayerStatistics::AddStars(std::numeric_limits<int>::max());
    PlayerStatistics::AddMoney(std::numeric_limits<int>::min(), {});
    PlayerStatistics::RemoveMoney(std::numeric_limits<int>::min());
    PlayerStatistics::AddMoney(std::numeric_limits<int>::max(), {});
    ExpectClean(*store.Get(PlayerStatistics::DataKey));
    return 0;
}
