/*
 * Tracks which residences are in the step's lists and picks those to look at next; the caller
 * moves the actual objects. Arrivals wait in newcomers_ until a step has passed, then DueForCheck
 * moves them to residents_, which it visits in turn through cursor_. Separately, AddReach
 * maintains a set of merged reach boxes.
 */
#include "engine/physics/Parking.h"

#include <algorithm>
#include <utility>

namespace engine {

void Parking::List(Residence& residence, bool newcomer) {
    std::vector<Residence*>& list = newcomer ? newcomers_ : residents_;
    residence.newcomer = newcomer;
    residence.listed = list.size();
    list.push_back(&residence);
}

void Parking::Unlist(Residence& residence) {
    if (residence.listed == kUnlisted)
        return;
    // The newcomer flag must still name the list the residence is in, so List may change it only
    // after this.
    std::vector<Residence*>& list = residence.newcomer ? newcomers_ : residents_;
    const std::size_t index = std::exchange(residence.listed, kUnlisted);
    if (index + 1 != list.size()) {
        list[index] = list.back();
        list[index]->listed = index;
    }
    list.pop_back();
}

void Parking::Registered(Residence& residence) {
    if (!residence.registered) {
        residence.registered = true;
        ++count_;
        // Both lists grow together, so one capacity stands for both: a ninth residence with room
        // for eight reserves 18.
        if (residents_.capacity() < count_) {
            residents_.reserve(2 * count_);
            newcomers_.reserve(2 * count_);
        }
    }
    Arrived(residence);
}

void Parking::Arrived(Residence& residence) {
    Unlist(residence);
    residence.arrived = step_;
    List(residence, true);
}

void Parking::Forget(Residence& residence) {
    Unlist(residence);
    residence.parked = false;
    if (residence.registered) {
        residence.registered = false;
        --count_;
    }
}

void Parking::Park(Residence& residence) {
    Unlist(residence);
    residence.parked = true;
}

void Parking::DueForCheck(std::vector<Residence*>& out) {
    out.clear();
    // Newcomers that have been through a step become residents, looked at once now.
    for (std::size_t i = 0; i < newcomers_.size();) {
        Residence& r = *newcomers_[i];
        if (r.arrived < step_) {
            Unlist(r);  // moves the last newcomer here
            List(r, false);
            out.push_back(&r);
        } else {
            ++i;
        }
    }
    // The fresh ones sit at the end of residents_, so leaving out that many keeps them from being
    // returned twice. With 20 residents, 3 of them fresh, the cursor wraps at 17.
    const std::size_t fresh = out.size();
    const std::size_t checks = std::min(kChecksPerStep, residents_.size() - fresh);
    for (std::size_t n = 0; n < checks; ++n) {
        if (cursor_ >= residents_.size() - fresh)
            cursor_ = 0;
        out.push_back(residents_[cursor_++]);
    }
}

bool Parking::Overlaps(const ReachBox& a, const ReachBox& b) {
    return a.min.x() <= b.max.x() && b.min.x() <= a.max.x() && a.min.y() <= b.max.y() &&
           b.min.y() <= a.max.y() && a.min.z() <= b.max.z() && b.min.z() <= a.max.z();
}

void Parking::AddReach(std::vector<ReachBox>& boxes, const ReachBox& box) {
    ReachBox merged = box;
    // Merging may make a box meet others: merge until none does.
    for (std::size_t i = 0; i < boxes.size();) {
        if (Overlaps(boxes[i], merged)) {
            merged.min.setMin(boxes[i].min);
            merged.max.setMax(boxes[i].max);
            boxes[i] = boxes.back();
            boxes.pop_back();
            // The grown box may now meet boxes already passed, so the scan restarts. It ends
            // because each merge removes one box.
            i = 0;
        } else {
            ++i;
        }
    }
    boxes.push_back(merged);
}

}  // namespace engine
