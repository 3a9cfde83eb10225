/*
 * Implements a scene tree of transforms, the objects that own them and the components attached to
 * those objects. A transform stores its pose relative to its parent, and world values are
 * recomputed by walking up the parent chain, so no cached world pose can go stale. Activation,
 * enabled state and new components are recorded on the object first and then reported to the
 * current World if the object is in it. Destruction and routines are handed to the World, and
 * searches by name or tag start from its root list.
 */
#include "platform/core/object.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/type_registry.h"
#include "platform/core/world.h"

namespace pf {

// ---- Transform ----

namespace {
uint64_t latestChangeStamp = 0;
}  // namespace

uint64_t Transform::LatestChangeStamp() {
    return latestChangeStamp;
}

// Increments before storing, so a new stamp is larger than those before it. Only this transform is
// stamped: moving a parent leaves the children's stamps alone although their world pose changes.
void Transform::Touch() {
    changeStamp = ++latestChangeStamp;
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition = p;
    Touch();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation = q.Normalized();
    Touch();
}
void Transform::SetLocalScale(const Vector3& s) {
    localScale = s;
    Touch();
}

// localPosition is already in the parent's frame, so this transform's own rotation and scale play
// no part.
Vector3 Transform::Position() const {
    return parent ? parent->TransformPoint(localPosition) : localPosition;
}

Quaternion Transform::Rotation() const {
    return parent ? parent->Rotation() * localRotation : localRotation;
}

// Multiplies scales axis by axis up the chain: 2 on the parent and 3 here give 6. Rotations
// between levels are ignored, so under a turned, unevenly scaled parent the result is only an
// approximation.
Vector3 Transform::LossyScale() const {
    return parent ? Vector3::Scale(parent->LossyScale(), localScale) : localScale;
}

void Transform::SetPosition(const Vector3& p) {
    localPosition = parent ? parent->InverseTransformPoint(p) : p;
    Touch();
}

void Transform::SetRotation(const Quaternion& q) {
    // Solves parentRotation * local = q for local; normalising removes the rounding error of the
    // product.
    localRotation = parent ? (Quaternion::Inverse(parent->Rotation()) * q).Normalized() : q.Normalized();
    Touch();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

// Scale, then rotation, then translation, repeated for each ancestor. For a root at (0, 0, 5) with
// scale 2 and yaw 90, local (1, 0, 0) becomes (2, 0, 0), then (0, 0, -2), then (0, 0, 3).
Vector3 Transform::TransformPoint(const Vector3& local) const {
    const Vector3 scaled = Vector3::Scale(localScale, local);
    const Vector3 inParent = localRotation * scaled + localPosition;
    return parent ? parent->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint from the outermost ancestor inward, removing translation, rotation and
// scale in that order. An axis scaled to 0 has lost its coordinate, so it yields 0.
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    const Vector3 inParent = parent ? parent->InverseTransformPoint(world) : world;
    const Vector3 unrotated = Quaternion::Inverse(localRotation) * (inParent - localPosition);
    auto safeDiv = [](float a, float b) { return b == 0.f ? 0.f : a / b; };
    return {safeDiv(unrotated.x, localScale.x), safeDiv(unrotated.y, localScale.y),
            safeDiv(unrotated.z, localScale.z)};
}

void Transform::Translate(const Vector3& delta, bool worldSpace) {
    SetPosition(Position() + (worldSpace ? delta : Rotation() * delta));
}

// A world turn multiplies on the left of the world rotation. A local turn multiplies on the right,
// so it happens about the object's own axes.
void Transform::Rotate(const Vector3& eulerDegrees, bool worldSpace) {
    const Quaternion r = Quaternion::Euler(eulerDegrees.x, eulerDegrees.y, eulerDegrees.z);
    if (worldSpace) {
        SetRotation(r * Rotation());
    } else {
        SetLocalRotation(localRotation * r);
    }
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent) {
        t = t->parent;
    }
    return *t;
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
    if (newParent == parent) {
        return;
    }
    // IsChildOf also counts the transform itself, so parenting to itself is refused too. A cycle
    // would make the walks up the parent chain endless. Refusal leaves the tree unchanged.
    if (newParent && newParent->IsChildOf(*this)) {
        Log("Transform: cannot parent \"" + owner->Name() + "\" under its own child \"" +
            newParent->owner->Name() + "\"");
        return;
    }
    // World pose and effective activation depend on the ancestors, so they must be read before the
    // parent pointer changes.
    const Vector3 worldPos = Position();
    const Quaternion worldRot = Rotation();
    const Vector3 worldScale = LossyScale();
    const bool wasActive = owner->ActiveInHierarchy();
    World* world = owner->inWorld && World::HasCurrent() ? &World::Current() : nullptr;
    // An object in the world is listed either among its parent's children or among the World's
    // roots, so it has to leave the old list before joining the new one.
    if (parent) {
        std::erase(parent->children, this);
    } else if (world) {
        world->RemoveRoot(*owner);
    }
    parent = newParent;
    Touch();
    if (parent) {
        parent->children.push_back(this);
    } else if (world) {
        world->AddRoot(*owner);
    }
    if (keepWorld) {
        // These setters convert through the new parent, so they must run after relinking. Without
        // keepWorld the local values stay as they are and the object moves with its new frame.
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vector3 parentScale = parent ? parent->LossyScale() : Vector3::One;
        auto safeDiv = [](float a, float b) { return b == 0.f ? 0.f : a / b; };
        // A world scale of 6 under a parent scale of 2 becomes a local 3; a zero parent axis gives
        // 0. The direct write needs no Touch because the setters above have just stamped this
        // transform.
        localScale = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                      safeDiv(worldScale.z, parentScale.z)};
    }
    const bool nowActive = owner->ActiveInHierarchy();
    // Moving between active and inactive ancestors can flip the effective state without touching
    // activeSelf. The World hears of it only once the links and pose are final.
    if (world && wasActive != nowActive) {
        world->OnActivationChanged(*owner, nowActive);
    }
}

Transform* Transform::Child(int index) const {
    if (index < 0 || index >= static_cast<int>(children.size())) {
        return nullptr;
    }
    return children[static_cast<size_t>(index)];
}

int Transform::SiblingIndex() const {
    if (!parent) {
        // Roots have no parent list to search, so their index comes from the World; outside it the
        // answer is 0.
        if (!owner->inWorld || !World::HasCurrent()) {
            return 0;
        }
        const auto& roots = World::Current().Roots();
        return static_cast<int>(std::find(roots.begin(), roots.end(), owner) - roots.begin());
    }
    const auto& sib = parent->children;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

// Follows the first child matching each segment and never backtracks: with two children named A,
// "A/B" fails if only the second has a B. An empty path returns this transform, and inactive
// children match too.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children) {
            if (c->owner->Name() == part) {
                next = c;
                break;
            }
        }
        if (!next) {
            return nullptr;
        }
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent) {
        if (t == &other) {
            return true;
        }
    }
    return false;
}

// ---- GameObject ----

GameObject::GameObject(std::string name) : name(std::move(name)) {}

GameObject::~GameObject() {
    // Components go before the transform and the object's own slot.
    components.clear();
}

GameObject& GameObject::Create(std::string name) {
    return World::Current().CreateObject(std::move(name));
}

bool GameObject::ActiveInHierarchy() const {
    for (const Transform* t = &transform; t; t = t->parent) {
        if (!t->owner->activeSelf) {
            return false;
        }
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf == active) {
        return;
    }
    // Under an inactive ancestor the effective state stays inactive whatever activeSelf says, so
    // the flag is stored but nothing is reported. It takes effect when the ancestors become
    // active.
    const bool parentActive = !transform.parent || transform.parent->owner->ActiveInHierarchy();
    activeSelf = active;
    if (inWorld && parentActive && !destroyRequested) {
        World::Current().OnActivationChanged(*this, active);
    }
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    return Attach(std::move(component));
}

// Takes ownership; the pointer must not be null. The reference stays valid after the move because
// the component itself does not move. Owner, type and list entry are set before the World is told,
// so its handler sees a fully attached component.
Component& GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner = this;
    if (!c.type) {
        c.type = Types().Find(std::type_index(typeid(c)));
    }
    components.push_back(std::move(component));
    if (inWorld) {
        World::Current().OnComponentAdded(c);
    }
    return c;
}

// ---- Component ----

Component::~Component() = default;

void Component::SetEnabled(bool value) {
    if (enabled == value) {
        return;
    }
    enabled = value;
    // A component without an owner, or whose object is outside the world, just keeps the flag.
    if (owner && owner->InWorld()) {
        World::Current().OnComponentEnabledChanged(*this);
    }
}

bool Component::IsActiveAndEnabled() const {
    return enabled && owner && owner->InWorld() && owner->ActiveInHierarchy() && !destroyRequested;
}

std::string Component::TypeName() const {
    return type ? type->name : detail::RegisteredTypeName(typeid(*this));
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return World::Current().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    // An id of 0 refers to no routine, so the World is not consulted.
    if (handle.Id() != 0) {
        World::Current().StopRoutine(handle.Id());
    }
}

void Component::StopAllRoutines() {
    World::Current().StopRoutines(*this);
}

// ---- free functions ----

void Destroy(GameObject* object, float delaySeconds) {
    if (object && object->InWorld()) {
        // The final false separates this request from DestroyRealtime, which passes true. Objects
        // outside the world are ignored.
        World::Current().RequestDestroy(*object, delaySeconds, false);
    }
}

void DestroyRealtime(GameObject* object, float delaySeconds) {
    if (object && object->InWorld()) {
        World::Current().RequestDestroy(*object, delaySeconds, true);
    }
}

void Destroy(Component* component) {
    if (component && component->GetGameObject().InWorld()) {
        World::Current().RequestDestroy(*component);
    }
}

void DontDestroyOnLoad(GameObject& object) {
    World::Current().MarkPersistent(object);
}

const std::vector<GameObject*>& RootObjects() {
    return World::Current().Roots();
}

GameObject* Find(std::string_view nameOrPath) {
    const bool absolute = !nameOrPath.empty() && nameOrPath.front() == '/';
    if (absolute) {
        nameOrPath.remove_prefix(1);
    }
    const size_t slash = nameOrPath.find('/');
    // With a slash inside, the first segment must name a root, with or without a leading '/'. If
    // one root of that name lacks the rest of the path, later roots of the same name are still
    // tried.
    if (slash != std::string_view::npos) {
        const std::string_view rootName = nameOrPath.substr(0, slash);
        for (GameObject* root : RootObjects()) {
            if (root->Name() == rootName && root->ActiveSelf()) {
                Transform* t = root->GetTransform().Find(nameOrPath.substr(slash + 1));
                if (t && t->GetGameObject().ActiveInHierarchy()) {
                    return &t->GetGameObject();
                }
            }
        }
        return nullptr;
    }
    GameObject* found = nullptr;
    for (GameObject* root : RootObjects()) {
        // "/Name" accepts only a root, while plain "Name" searches each root's whole tree and
        // returns the first hit in root order.
        if (absolute) {
            if (root->Name() == nameOrPath && root->ActiveSelf()) {
                return root;
            }
            continue;
        }
        if (detail::VisitDepthFirst(*root, false, [&](const GameObject& o) {
                if (o.Name() == nameOrPath) {
                    found = const_cast<GameObject*>(&o);
                    return true;
                }
                return false;
            })) {
            return found;
        }
    }
    return nullptr;
}

GameObject* FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    for (GameObject* root : RootObjects()) {
        if (detail::VisitDepthFirst(*root, false, [&](const GameObject& o) {
                if (o.Tag() == tag) {
                    found = const_cast<GameObject*>(&o);
                    return true;
                }
                return false;
            })) {
            return found;
        }
    }
    return nullptr;
}

std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (GameObject* root : RootObjects()) {
        detail::VisitDepthFirst(*root, false, [&](const GameObject& o) {
            if (o.Tag() == tag) {
                out.push_back(const_cast<GameObject*>(&o));
            }
            // Returning false even on a match keeps the walk going, so matches are gathered
            // instead of ending at the first.
            return false;
        });
    }
    return out;
}

namespace detail {
Transform& TransformOf(GameObject& object) {
    return object.GetTransform();
}
}  // namespace detail

}  // namespace pf
