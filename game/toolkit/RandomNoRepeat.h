#pragma once
// A shuffle bag: draws every entry of its source once before any entry comes again, then
// refills itself. Entries are compared with == when a drawn one is taken out of the pool (value
// equality for numbers, identity for pointers), so a value held twice comes twice per cycle.

#include <algorithm>
#include <utility>
#include <vector>

#include "game/toolkit/RandomMaster.h"

namespace Brix::Common {

template <class T>
class RandomNoRepeat {
public:
    // Copies `source`; later changes to the caller's list do not reach the picker.
    explicit RandomNoRepeat(std::vector<T> source) : listRandom(std::move(source)), listTemp(listRandom) {}

    // The pool of entries not yet drawn in this cycle. Replacing it changes this cycle only:
    // the next refill copies the source again.
    std::vector<T>& ListTemp() { return listTemp; }
    const std::vector<T>& ListTemp() const { return listTemp; }
    void SetListTemp(std::vector<T> pool) { listTemp = std::move(pool); }

    // The next entry. A picker over an empty source returns the type's default value.
    T Random() {
        if (listTemp.empty()) listTemp = listRandom;
        if (listTemp.empty()) return T{};
        T drawn = RandomMaster::RandomInList(listTemp);
        if (auto it = std::find(listTemp.begin(), listTemp.end(), drawn); it != listTemp.end()) listTemp.erase(it);
        return drawn;
    }

private:
    std::vector<T> listRandom;
    std::vector<T> listTemp;
};

}  // namespace Brix::Common
