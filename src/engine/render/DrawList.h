#pragma once
// DrawList: the world's draw order for one frame. It walks every loaded scene depth first
// and sorts the enabled renderers of active objects by sorting layer, then sorting order,
// then hierarchy order; a SortingGroup's subtree is sorted as one unit at the group's own
// layer and order, and internally by the same rule. Rebuilt by the Renderer for each drawn
// frame; the buffers are kept, so a steady scene rebuilds without allocating.
#include <vector>

namespace vex {

class GameObject;
class WorldRenderer;
class SortingGroup;

class DrawList {
public:
    void Build();
    const std::vector<WorldRenderer*>& renderers() const { return out_; }

private:
    struct Node {
        WorldRenderer* renderer = nullptr;
        int layer = 0;
        int order = 0;
        int sequence = 0;
        int group = -1;  // for a sorting group: the list of its members
    };
    int NewList();
    void Visit(GameObject* go, int list);
    void Emit(int list);

    std::vector<std::vector<Node>> lists_;
    int listCount_ = 0;
    int sequence_ = 0;
    std::vector<GameObject*> roots_;
    std::vector<WorldRenderer*> found_;
    std::vector<WorldRenderer*> out_;
};

}  // namespace vex
