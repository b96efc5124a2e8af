/*
 * Converts the health list to and from a JSON object; reading throws when the key is missing or
 * holds no array.
 */
#include "game/defences/BarrierDatas.h"

#include <nlohmann/json.hpp>

namespace vexgame {

void to_json(nlohmann::ordered_json& json, const BarrierDatas& record) {
    json = nlohmann::ordered_json::object();
    json["barrierHealths"] = record.barrierHealths;
}

void from_json(const nlohmann::ordered_json& json, BarrierDatas& record) {
    json.at("barrierHealths").get_to(record.barrierHealths);
}

}  // namespace vexgame
