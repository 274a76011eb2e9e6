/*
 * Tells the player, each tick, whether a wall can be broken before the fire arrives. Decide reads
 * the wall, the loadout and the fire and picks a Look; PlaceMarks fits the marks beside the
 * number, and Show applies the Look to the label and the child objects. Show and PlaceMarks
 * remember their last input and return early when it is unchanged, so the tick mostly costs only
 * the decision.
 */
#include "game/Gameplay/ObstacleSign.h"

#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/reflect/Ranges.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/TextLabel.h"
#include "game/Gameplay/FollowingFire.h"
#include "game/Gameplay/Obstacle.h"
#include "game/Gameplay/PlayerController.h"
#include "game/Gameplay/PlayerStatsInstance.h"

namespace {

constexpr float kCharacterRadius = 0.4f;
constexpr Equip kSlots[] = {Equip::hat, Equip::shirt, Equip::pants, Equip::shoes};

bool HoldsASet(const PlayerStatsInstance& loadout) {
    for (const Equip slot : kSlots) {
        // One slot that reaches the set size is enough; pieces in different slots are not added
        // up.
        if (loadout.EquipCount(slot) >= loadout.SetSize())
            return true;
    }
    return false;
}

// The wall's extent along the track: its solid box, or its position. Walls stand
// where their level put them, so it is read once.
void Extent(const Obstacle& wall, float& nearZ, float& farZ) {
    const engine::Transform& t = wall.GetTransform();
    nearZ = farZ = t.Position().z;
    if (const auto* box = wall.Owner().GetComponent<engine::BoxCollider>()) {
        const float centre = t.TransformPoint(box->Center()).z;
        // The absolute value keeps nearZ at or below farZ under a mirrored scale. A centre at 20,
        // size 2 and scale 0.5 give 19.5 to 20.5.
        const float half = 0.5f * std::fabs(box->Size().z * t.LossyScale().z);
        nearZ = centre - half;
        farZ = centre + half;
    }
}

}  // namespace

void ObstacleSign::Reflect(engine::FieldVisitor& v) {
    v.Field("_goColor", _goColor);
    v.Field("_noGoColor", _noGoColor);
    v.Field("_goMark", _goMark);
    v.Field("_noGoMark", _noGoMark);
    v.Field("_passedBy", _passedBy, engine::ranges::kWorldSize);
    v.Field("_markGap", _markGap, engine::ranges::kWorldSize);
}

// Works out the gap left to the fire when the wall breaks. With 25 hit points and 10 damage there
// are 3 blows; at 0.5 s each plus 0.5 s to break, the hold is 2 s. Over a distance of 10 at speed
// 5 against a fire at 3, the run gains 10 / 5 * 2 = 4. A gap of 6 then ends as 6 + 4 - 3 * 2 = 4,
// which must exceed kCatchGap.
bool ObstacleSign::InTime(int hitPoints, int damage, float hitDelay, float breakTime,
                          float distance, float gap, float speed, float fireSpeed) {
    // Damage of 0 or less counts as 1, which keeps the rounded-up division valid.
    const int perBlow = damage > 0 ? damage : 1;
    const int blows = hitPoints > 0 ? (hitPoints + perBlow - 1) / perBlow : 0;
    const float hold = static_cast<float>(blows) * hitDelay + breakTime;
    // A fire faster than the character makes this negative, so a long approach then shrinks the
    // gap.
    const float gained = speed > 0.f ? distance / speed * (speed - fireSpeed) : 0.f;
    return gap + gained - fireSpeed * hold > kCatchGap;
}

void ObstacleSign::OnCreate() {
    label_ = GetComponent<engine::TextLabel>();
    // The colour is saved before Show can change it, as both Authored and Hidden start from it.
    if (label_ != nullptr)
        authored_ = label_->GetColor();
    wall_ = GetComponentInParent<Obstacle>(true);
}

void ObstacleSign::OnEnable() {
    play_.Watch();
}

void ObstacleSign::OnDisable() {
    play_.Unwatch();
}

// The order of the tests matters: missing data leaves the sign as authored, a finished or passed
// wall hides it, and only a wall with a set and hit points left is judged.
ObstacleSign::Look ObstacleSign::Decide() {
    const Obstacle* wall = wall_.Get();
    const PlayerStatsInstance* loadout = PlayerStatsInstance::Instance();
    if (wall == nullptr || loadout == nullptr || loadout->Player() == nullptr)
        return Look::Authored;
    if (play_.Over())
        return Look::Hidden;
    if (!extentKnown_) {
        Extent(*wall, nearZ_, farZ_);
        extentKnown_ = true;
    }
    const float z = loadout->Player()->GetTransform().Position().z;
    if (z > farZ_ + _passedBy)
        return Look::Hidden;
    if (wall->Set() == nullptr)
        return Look::Authored;
    if (wall->CurrentHp() <= 0)
        return Look::Hidden;
    // Searched again on each judged tick until a fire is found, and again if the one held is
    // destroyed.
    if (fire_.Get() == nullptr)
        fire_ = FollowingFire::BesideTheLevel();
    const FollowingFire* fire = fire_.Get();
    // Without a fire the gap is so large that time is not what decides.
    const float gap = fire != nullptr ? z - fire->GetTransform().Position().z : 1e9f;
    // Measured from the character's front to the wall's near face, and 0 once they touch.
    const float distance = std::fmax(0.f, nearZ_ - z - kCharacterRadius);
    const bool inTime =
        InTime(wall->CurrentHp(), loadout->damagePS(), loadout->hitDelay(),
               loadout->DestructionTime(), distance, gap, loadout->speed(), loadout->fireSpeed());
    // A wall that takes clothing also needs a full set in hand, or the sign says NoGo even with
    // time to spare.
    const bool paid = !wall->Set()->_destroysEquip || HoldsASet(*loadout);
    return inTime && paid ? Look::Go : Look::NoGo;
}

void ObstacleSign::Show(Look look) {
    if (look == shown_)
        return;
    shown_ = look;
    if (label_ != nullptr) {
        engine::Color color = look == Look::Go     ? _goColor
                              : look == Look::NoGo ? _noGoColor
                                                   : authored_;
        if (look == Look::Hidden)
            color.a = 0.f;
        label_->SetColor(color);
    }
    const engine::SceneObject* goMark = _goMark.Get();
    const engine::SceneObject* noGoMark = _noGoMark.Get();
    for (engine::SceneObject* child : Owner().Children()) {
        // Each mark shows for its own verdict only; other children stay on unless the sign is
        // hidden.
        const bool on = child == goMark     ? look == Look::Go
                        : child == noGoMark ? look == Look::NoGo
                                            : look != Look::Hidden;
        child->SetActive(on);
    }
}

void ObstacleSign::PlaceMarks(int digits) {
    if (digits == digits_ || label_ == nullptr)
        return;
    digits_ = digits;
    const float number = kDigitWidth * label_->FontSize() / 100.f * static_cast<float>(digits);
    for (engine::SceneObject* mark : {_goMark.Get(), _noGoMark.Get()}) {
        if (mark == nullptr)
            continue;
        const auto* text = mark->GetComponent<engine::TextLabel>();
        const float width = text != nullptr ? kMarkWidth * text->FontSize() / 100.f : 0.f;
        engine::Transform& t = mark->GetTransform();
        const engine::Vec3 at = t.LocalPosition();
        // Half the number, the gap and half the mark put the mark's near edge _markGap from the
        // digits. A number 60 wide, a gap of 10 and a mark of 20 give x = -50.
        t.SetLocalPosition({-(0.5f * number + _markGap + 0.5f * width), at.y, at.z});
    }
}

void ObstacleSign::OnTick(float) {
    const Look look = Decide();
    if (look == Look::Go || look == Look::NoGo) {
        // Decide returns Go or NoGo only when the wall exists, so the handle needs no test here.
        const int hp = wall_.Get()->CurrentHp();
        // Three digits is the widest case handled, so 1000 is placed like 100.
        PlaceMarks(hp >= 100 ? 3 : hp >= 10 ? 2 : 1);
    }
    Show(look);
}
