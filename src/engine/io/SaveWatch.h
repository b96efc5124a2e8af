#pragma once
// SaveWatch: the data folder's writers (the records, the preferences) report here each time
// something reached the folder. A platform whose folder lives in memory until it is copied
// to lasting storage (the browser's) listens and copies it; on the desktop nobody listens.
#include <functional>

namespace vex {

class SaveWatch {
public:
    // A record was written or removed, or preference changes were committed.
    static void Saved();
    // The one listener (nothing: none).
    static void SetListener(std::function<void()> listener);
};

}  // namespace vex
