#pragma once
// Observer: anything that listens to a Subject. An achievement row is one: the subject of its
// event kind calls OnNotify with the reported amount.
namespace vexgame {

class Observer {
public:
    virtual ~Observer() = default;
    // A report of `value`: added to the count when `incremental`, else it replaces it.
    virtual void OnNotify(float value, bool incremental) = 0;
};

}  // namespace vexgame
