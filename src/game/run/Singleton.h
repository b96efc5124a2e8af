#pragma once
// Singleton<T>: a base component for a controller that code reaches through one static
// `instance` (T is the derived component). With `isPersistant` set, the first copy survives
// scene loads and a later copy, such as the one a reload of its scene builds, destroys its
// own game object and leaves `instance` on the first. Without it, the newest copy becomes
// `instance`. Used by the audio facade.
//
// Awake is the set-up: a derived component extends it and calls Singleton<T>::Awake()
// first; afterwards `instance != this` tells a destroying duplicate to stop its own set-up
// (its Start still runs once before the end of the frame, so guard that too).
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

namespace vexgame {

template <class T>
class Singleton : public vex::Component {
public:
    // The live copy; cleared when that copy is destroyed.
    static inline T* instance = nullptr;
    // Survive scene loads and refuse later copies (spelled as the scenes know it).
    bool isPersistant = false;

protected:
    void Awake() override {
        T* self = static_cast<T*>(this);
        if (isPersistant) {
            // Both copies are marked to survive loads; the duplicate is gone at the end of the frame.
            vex::SceneManager::DontDestroyOnLoad(gameObject());
            if (instance != nullptr && instance != self) vex::Destroy(gameObject());
            else instance = self;
        } else {
            instance = self;
        }
    }
    void OnDestroy() override {
        if (instance == static_cast<T*>(this)) instance = nullptr;
    }
};

}  // namespace vexgame
