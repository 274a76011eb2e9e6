// A window over a list kept in track order (by where each entry starts along the
// track): the entries that may reach a stretch [from, to], given that none is
// longer than `longest`. The window's first entry is kept between calls and
// moves on with the stretch (and back when it must), so a call costs the
// entries in and next to the window, not the list's length.
#pragma once

#include <cstddef>
#include <utility>

namespace app {

class TrackWindow {
public:
    // [first, last) of `list`, whose entries start at `start(entry)`, in order.
    template <class List, class Start>
    std::pair<std::size_t, std::size_t> Range(const List& list, Start start, float from, float to,
                                              float longest) {
        const float earliest = from - longest;
        if (first_ > list.size())
            first_ = list.size();
        while (first_ > 0 && !(start(list[first_ - 1]) < earliest))
            --first_;
        while (first_ < list.size() && start(list[first_]) < earliest)
            ++first_;
        std::size_t last = first_;
        while (last < list.size() && !(start(list[last]) > to))
            ++last;
        return {first_, last};
    }
    void Reset() { first_ = 0; }

private:
    std::size_t first_ = 0;
};

}  // namespace app
