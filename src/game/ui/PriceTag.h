#pragma once
// PriceTag: how a price reads against the wallet, and the answer to a tap on one the player
// cannot pay. A coin price in the tower menu or a gem price in an upgrade panel that the
// balance does not cover takes the passive caption colour of the sprite map (a payable one the
// active colour); a tap on it shakes its button for a moment and flashes the coin or gem
// counters, so the player sees why nothing was bought. The tower menu and the tower-type and
// power-up panels use it.
namespace vex {
class Text;
class Transform;
}  // namespace vex

namespace vexgame {

class PriceTag {
public:
    // Recolours `price` for whether the balance covers it (nothing when it already reads so).
    static void Show(vex::Text* price, bool affordable);
    // The tap on an unpayable price: `button` shakes, the coin (or gem) counters flash. A
    // shake or flash still running is left to finish rather than restarted.
    static void Refuse(vex::Transform* button, bool gems);

    // Seconds of real time the shake and the flash take.
    static constexpr float kShakeTime = 0.35f;
    static constexpr float kFlashTime = 0.5f;
};

}  // namespace vexgame
