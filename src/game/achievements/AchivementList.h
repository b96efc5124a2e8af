#pragma once
// AchivementList: the awards panel's list. It stacks the rows under its object from the top
// in their sibling order (so a row moved to the first place heads the list) and makes the
// list as tall as its rows, for the scroll view around it. The layout runs while the panel
// is open.
#include "engine/core/Component.h"

namespace vexgame {

class AchivementList : public vex::Component {
public:
    float rowHeight = 220.0f;
    float spacing = 14.0f;
    float padding = 16.0f;

    // Places every active row by its sibling index.
    void Layout();

protected:
    void OnEnable() override { Layout(); }
    void LateUpdate() override { Layout(); }
};

}  // namespace vexgame
