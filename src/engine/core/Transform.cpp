/*
 * Holds the affine matrix maths and the transform hierarchy built on it. Local position, angles
 * and scale are the stored truth; world matrices and their inverses are caches, rebuilt on demand
 * from the parent chain. Setters change a local value and call MarkDirty, and the next
 * localToWorld or worldToLocal recomputes what is stale. Sibling order lives in the parent's
 * children_, or in the scene's roots_ for an object without a parent, and SetParent keeps those
 * lists and the caches in step.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace vex {

Vector3 Affine3::MultiplyPoint(Vector3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

// Leaves out the translation column, so directions and offsets turn and scale but do not shift.
Vector3 Affine3::MultiplyVector(Vector3 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
            m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

// The product applies o first and then this matrix. The bottom row 0 0 0 1 is implied, which is
// why the translation column alone adds m[i][3].
Affine3 Affine3::operator*(const Affine3& o) const {
    Affine3 r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j) {
            float v = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
            if (j == 3) v += m[i][3];
            r.m[i][j] = v;
        }
    }
    return r;
}

Affine3 Affine3::Inverse() const {
    const float a = m[0][0], b = m[0][1], c = m[0][2];
    const float d = m[1][0], e = m[1][1], f = m[1][2];
    const float g = m[2][0], h = m[2][1], k = m[2][2];
    float det = a * (e * k - f * h) - b * (d * k - f * g) + c * (d * h - e * g);
    Affine3 r;
    // The determinant is the product of the three scales for a TRS matrix, so 0.00005 on every
    // axis gives about 1.25e-13 and counts as collapsed too.
    if (std::fabs(det) < 1e-12f) {
        // A zero scale collapses the space; map everything back onto the origin of this frame.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 4; ++j) r.m[i][j] = 0;
        return r;
    }
    float inv = 1.0f / det;
    r.m[0][0] = (e * k - f * h) * inv;
    r.m[0][1] = (c * h - b * k) * inv;
    r.m[0][2] = (b * f - c * e) * inv;
    r.m[1][0] = (f * g - d * k) * inv;
    r.m[1][1] = (a * k - c * g) * inv;
    r.m[1][2] = (c * d - a * f) * inv;
    r.m[2][0] = (d * h - e * g) * inv;
    r.m[2][1] = (b * g - a * h) * inv;
    r.m[2][2] = (a * e - b * d) * inv;
    // Undoes the translation in the inverted frame: the new offset is the inverted 3x3 part times
    // the old offset, negated.
    for (int i = 0; i < 3; ++i)
        r.m[i][3] = -(r.m[i][0] * m[0][3] + r.m[i][1] * m[1][3] + r.m[i][2] * m[2][3]);
    return r;
}

// Scale acts first, then rotation, then translation. With s (2,1,1), e.z 90 and t (5,0,0), the
// point (1,0,0) becomes (2,0,0), then (0,2,0), then (5,2,0).
Affine3 Affine3::TRS(Vector3 t, Vector3 e, Vector3 s) {
    // Rotation applied about z first, then x, then y: R = Ry * Rx * Rz.
    float R[3][3];
    if (e.x == 0 && e.y == 0) {
        // Turned about z alone (nearly every object); unturned, no trigonometry at all.
        // (sin keeps the sign of a zero angle, so the matrix is the same to the bit.)
        const bool turned = e.z != 0;
        const float cz = turned ? std::cos(e.z * kDeg2Rad) : 1.0f;
        const float sz = turned ? std::sin(e.z * kDeg2Rad) : e.z * kDeg2Rad;
        R[0][0] = cz; R[0][1] = -sz; R[0][2] = 0;
        R[1][0] = sz; R[1][1] = cz; R[1][2] = 0;
        R[2][0] = 0; R[2][1] = 0; R[2][2] = 1;
    } else {
        const float cx = std::cos(e.x * kDeg2Rad), sx = std::sin(e.x * kDeg2Rad);
        const float cy = std::cos(e.y * kDeg2Rad), sy = std::sin(e.y * kDeg2Rad);
        const float cz = std::cos(e.z * kDeg2Rad), sz = std::sin(e.z * kDeg2Rad);
        R[0][0] = cy * cz + sy * sx * sz; R[0][1] = -cy * sz + sy * sx * cz; R[0][2] = sy * cx;
        R[1][0] = cx * sz;                R[1][1] = cx * cz;                 R[1][2] = -sx;
        R[2][0] = -sy * cz + cy * sx * sz; R[2][1] = sy * sz + cy * sx * cz; R[2][2] = cy * cx;
    }
    Affine3 r;
    for (int i = 0; i < 3; ++i) {
        r.m[i][0] = R[i][0] * s.x;
        r.m[i][1] = R[i][1] * s.y;
        r.m[i][2] = R[i][2] * s.z;
    }
    r.m[0][3] = t.x; r.m[1][3] = t.y; r.m[2][3] = t.z;
    return r;
}

namespace {
// Brings an angle into one turn: fmod keeps the sign, so -450 gives -90 and then 270.
float Normalize360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    return r;
}
}  // namespace

Transform::Transform() = default;

Transform::~Transform() = default;

// Recurses up through stale parents, so one read refreshes the whole chain above. The result
// refers to the cache and changes when a later read recomputes it.
const Affine3& Transform::localToWorld() const {
    if (dirty_) {
        Affine3 local = Affine3::TRS(localPosition_, localEuler_, localScale_);
        world_ = parent_ ? parent_->localToWorld() * local : local;
        dirty_ = false;
        inverseKept_ = false;
    }
    return world_;
}

const Affine3& Transform::worldToLocal() const {
    // Must come before the inverseKept_ test, because recomputing the world matrix is what clears
    // that flag.
    const Affine3& w = localToWorld();
    if (!inverseKept_) {
        inverse_ = w.Inverse();
        inverseKept_ = true;
    }
    return inverse_;
}

// A transform already waiting to be recomputed has every descendant waiting too (reading a
// child's placement recomputes its parents first), so the marking stops there.
void Transform::MarkDirty() {
    // Counted before the early return, so repeated changes with no read between them still raise
    // this transform's version.
    ++version_;
    if (dirty_) return;
    dirty_ = true;
    for (Transform* c : children_) c->MarkDirty();
}

Vector3 Transform::position() const {
    const Affine3& w = localToWorld();
    return {w.m[0][3], w.m[1][3], w.m[2][3]};
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetLocalPosition(Vector3 p) {
    if (localPosition_ == p) return;  // nothing moves
    localPosition_ = p;
    MarkDirty();
}

Vector3 Transform::eulerAngles() const {
    // In the common flat case (only z turns up the chain) the angles simply add up.
    bool flat = true;
    float z = 0;
    for (const Transform* t = this; t; t = t->parent_) {
        if (t->localEuler_.x != 0 || t->localEuler_.y != 0) { flat = false; break; }
        z += t->localEuler_.z;
    }
    // Under a parent the sum is wrapped, so 300 above 90 gives 390 and then 30. A root returns its
    // stored z as it is, so -90 stays -90.
    if (flat) return {0, 0, parent_ ? Normalize360(z) : localEuler_.z};
    const Affine3& w = localToWorld();
    // Strip the scale from each column, then read the angles back out of R = Ry * Rx * Rz.
    float R[3][3];
    for (int j = 0; j < 3; ++j) {
        float len = std::sqrt(w.m[0][j] * w.m[0][j] + w.m[1][j] * w.m[1][j] + w.m[2][j] * w.m[2][j]);
        // A column flattened by zero scale stays zero instead of being divided by zero.
        if (len < 1e-12f) len = 1;
        for (int i = 0; i < 3; ++i) R[i][j] = w.m[i][j] / len;
    }
    // The clamp keeps rounding from pushing asin outside its domain. Since asin yields -90 to 90,
    // a root set to x 100 reads back as the equal turn x 80, y 180, z 180.
    float x = std::asin(std::clamp(-R[1][2], -1.0f, 1.0f));
    float y = std::atan2(R[0][2], R[2][2]);
    float zz = std::atan2(R[1][0], R[1][1]);
    return {Normalize360(x * kRad2Deg), Normalize360(y * kRad2Deg), Normalize360(zz * kRad2Deg)};
}

void Transform::SetEulerAngles(Vector3 e) {
    if (!parent_) { SetLocalEulerAngles(e); return; }
    Vector3 pe = parent_->eulerAngles();
    if (pe.x == 0 && pe.y == 0 && e.x == 0 && e.y == 0) {
        // To face 10 under a parent at 30 this stores -20, which eulerAngles adds back up to 10.
        SetLocalEulerAngles({0, 0, e.z - pe.z});
        return;
    }
    // General case: component-wise difference; exact for rotations about one axis.
    SetLocalEulerAngles(e - pe);
}

void Transform::SetLocalEulerAngles(Vector3 e) {
    if (localEuler_ == e) return;  // nothing moves
    localEuler_ = e;
    MarkDirty();
}

void Transform::SetLocalScale(Vector3 s) {
    if (localScale_ == s) return;  // nothing moves
    localScale_ = s;
    MarkDirty();
}

// Multiplies scales up the chain axis by axis and ignores rotation, so under a turned, unevenly
// scaled parent it can differ from the lengths of the world matrix columns.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_) s = Vector3::Scale(s, t->localScale_);
    return s;
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

// A root gets an empty list, because the scene's roots_ holds GameObjects rather than Transforms.
std::vector<Transform*>& Transform::SiblingList() const {
    static thread_local std::vector<Transform*> none;
    if (parent_) return parent_->children_;
    return none;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && (newParent == this || newParent->IsChildOf(this))) return;  // no cycles
    GameObject* go = gameObject();
    Scene* scene = go->scene_;
    // World placement is read while the old parent is still linked; after the relinking these
    // calls would answer for the new one.
    Vector3 worldPos = position();
    Vector3 worldEuler = eulerAngles();
    Vector3 worldScale = lossyScale();

    if (parent_) {
        std::erase(parent_->children_, this);
    } else if (scene) {
        std::erase(scene->roots_, go);
    }
    if (newParent && newParent->gameObject()->scene_ != scene && scene) {
        scene->MoveTo(go, *newParent->gameObject()->scene_);
        // The object is about to become a child, so it must not stay among the destination scene's
        // roots as well.
        std::erase(newParent->gameObject()->scene_->roots_, go);
    }
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    else if (go->scene_) go->scene_->roots_.push_back(go);

    if (worldPositionStays) {
        Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3::One();
        // Keeps the world value when the parent's scale is about zero. Otherwise world scale 2
        // under a parent of 4 is stored as 0.5.
        auto safeDiv = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
        localScale_ = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                       safeDiv(worldScale.z, parentScale.z)};
        localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPos) : worldPos;
        if (parent_) {
            Vector3 pe = parent_->eulerAngles();
            localEuler_ = worldEuler - pe;
            if (worldEuler.x == 0 && worldEuler.y == 0 && pe.x == 0 && pe.y == 0) localEuler_ = {0, 0, worldEuler.z - pe.z};
        } else {
            localEuler_ = worldEuler;
        }
    }
    // Needed even when the local values were kept, since the cached matrix still reflects the old
    // parent. It also keeps MarkDirty's early stop valid when the new parent is itself stale.
    MarkDirty();
    go->RefreshActive(parent_ ? parent_->gameObject()->activeInHierarchy() : true);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Each path part is matched against direct children, and the first with that name wins. An empty
// path returns this transform, "a/" gives the same as "a", and a missing part returns null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject()->name() == part) { next = c; break; }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

// A transform counts as its own child here, which SetParent's cycle check can rely on.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return static_cast<int>(it - parent_->children_.begin());
    }
    Scene* s = gameObject()->scene_;
    if (!s) return 0;
    auto it = std::find(s->roots_.begin(), s->roots_.end(), gameObject());
    return static_cast<int>(it - s->roots_.begin());
}

// The index applies after the item is taken out: moving A to 2 in A B C D gives B C A D.
// Out-of-range values go to the nearest end. Placement does not depend on order, so no cache is
// marked.
void Transform::SetSiblingIndex(int index) {
    auto move = [index](auto& list, auto* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) return;
        list.erase(it);
        int i = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + i, item);
    };
    if (parent_) move(parent_->children_, this);
    else if (Scene* s = gameObject()->scene_) move(s->roots_, gameObject());
}

}  // namespace vex
