#pragma once
// Base of everything that lives in a scene (game objects and their components): a name, an
// instance id and a shared "life" cell that weak handles (Ref) read to know whether the
// object still exists.
#include <memory>
#include <string>

namespace vex {

class Object;

// Shared between an object and every Ref to it; cleared when the object is destroyed.
struct ObjectLife {
    Object* ptr = nullptr;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int GetInstanceID() const { return id_; }
    const std::shared_ptr<ObjectLife>& life() const { return life_; }
    // True once Destroy was asked for (the object still exists until the end of the frame).
    bool destroyRequested() const { return destroyRequested_; }

protected:
    friend class Scene;
    friend class GameObject;
    friend void Destroy(Object*);
    // Clears the life cell so every Ref reads empty from now on.
    void Expire() { if (life_) life_->ptr = nullptr; }
    bool destroyRequested_ = false;

private:
    std::string name_;
    int id_;
    std::shared_ptr<ObjectLife> life_;
};

// Destroys an object (a game object with its children, or a single component) at the end of
// the current frame.
void Destroy(Object* obj);
// Destroys at once, running OnDisable/OnDestroy now.
void DestroyImmediate(Object* obj);

}  // namespace vex
