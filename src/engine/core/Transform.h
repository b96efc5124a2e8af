#pragma once
// Transform: where an object is (position, rotation, scale) and where it sits in the
// hierarchy (parent, ordered children). Rotation is kept as Euler angles in degrees; z is
// the 2D rotation, x and y are honoured in full 3D (a 180-degree turn about y mirrors).
// World values are derived from the parent chain and cached until something moves.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace vex {

// A 3x4 affine matrix (rotation-scale in m[r][0..2], translation in m[r][3]).
struct Affine3 {
    float m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    Vector3 MultiplyPoint(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
    Affine3 operator*(const Affine3& o) const;
    Affine3 Inverse() const;
    static Affine3 TRS(Vector3 t, Vector3 eulerDeg, Vector3 s);
};

class Transform : public Component {
public:
    Transform();
    ~Transform() override;

    Vector3 position() const;
    void SetPosition(Vector3 p);
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p);

    Vector3 eulerAngles() const;
    void SetEulerAngles(Vector3 e);
    Vector3 localEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(Vector3 e);

    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);
    Vector3 lossyScale() const;

    Vector3 TransformPoint(Vector3 p) const { return localToWorld().MultiplyPoint(p); }
    Vector3 InverseTransformPoint(Vector3 p) const { return worldToLocal().MultiplyPoint(p); }
    Vector3 TransformVector(Vector3 v) const { return localToWorld().MultiplyVector(v); }
    Vector3 InverseTransformVector(Vector3 v) const { return worldToLocal().MultiplyVector(v); }
    const Affine3& localToWorld() const;
    // The inverse of localToWorld, kept until this transform or a parent moves.
    const Affine3& worldToLocal() const;

    Transform* parent() const { return parent_; }
    Transform* root() const;
    // Moves this transform under `parent` (nullptr: to the scene root), keeping its world
    // position, rotation and scale when worldPositionStays, else its local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    // Finds a descendant by a slash-separated path of names ("Panel/Button").
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;

    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }

    // Bumped whenever this transform's world placement may have changed (its own or an
    // ancestor's move); colliders and renderers compare it to skip unchanged objects.
    uint32_t version() const { return version_; }

private:
    friend class GameObject;
    friend class Scene;
    void MarkDirty();
    std::vector<Transform*>& SiblingList() const;

    Vector3 localPosition_{};
    Vector3 localEuler_{};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable Affine3 world_{};
    mutable Affine3 inverse_{};
    mutable bool dirty_ = true;
    mutable bool inverseKept_ = false;
    uint32_t version_ = 1;
};

}  // namespace vex
