#pragma once
// BarrierDatas: the saved record "BarrierDatas" of the barrier controller, one health per
// barrier of the row in its order (0 for a destroyed one). On disk it is the object
// {"barrierHealths": [50, 40, 0, ...]}; it is read and written through Storage.
#include <nlohmann/json_fwd.hpp>
#include <vector>

namespace vexgame {

struct BarrierDatas {
    std::vector<int> barrierHealths;

    void AddBarrierHealth(int _health) { barrierHealths.push_back(_health); }
};

void to_json(nlohmann::ordered_json& json, const BarrierDatas& record);
// Needs the "barrierHealths" array of integers.
void from_json(const nlohmann::ordered_json& json, BarrierDatas& record);

}  // namespace vexgame
