#pragma once
// Scene objects, their transforms and their components.
//
// Lifecycle of a component (see README "How a frame runs"):
//   OnCreate   once, when its object is first active in the hierarchy
//   OnEnable   right after OnCreate, then on every re-activation / re-enable
//   OnStart    once, after every creation of its scene, before its first OnUpdate
//   OnUpdate / OnFixedUpdate / OnLateUpdate while enabled and active
//   OnDisable  on deactivation, on disable, and before destruction
//   OnDestroy  once, when the object or component is destroyed (end of frame)

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"

namespace pf {

class Collider;
class Component;
class GameObject;
struct Collision;
struct TypeInfo;

class Transform final : public Object {
public:
    GameObject& GetGameObject() const { return *owner; }

    Vector3 LocalPosition() const { return localPosition; }
    Quaternion LocalRotation() const { return localRotation; }
    Vector3 LocalScale() const { return localScale; }
    Vector3 LocalEulerAngles() const { return localRotation.EulerAngles(); }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e.x, e.y, e.z)); }

    Vector3 Position() const;
    Quaternion Rotation() const;
    Vector3 LossyScale() const;
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e.x, e.y, e.z)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 Forward() const { return Rotation() * Vector3::Forward; }
    Vector3 Right() const { return Rotation() * Vector3::Right; }
    Vector3 Up() const { return Rotation() * Vector3::Up; }

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const {
        return Quaternion::Inverse(Rotation()) * world;
    }
    void Translate(const Vector3& delta, bool worldSpace = false);
    void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);

    Transform* Parent() const { return parent; }
    Transform& Root();
    // Keeps the world pose when `keepWorld` is true, else keeps the local values.
    void SetParent(Transform* newParent, bool keepWorld = true);
    int ChildCount() const { return static_cast<int>(children.size()); }
    Transform* Child(int index) const;  // nullptr when out of range
    const std::vector<Transform*>& Children() const { return children; }
    int SiblingIndex() const;
    Transform* Find(std::string_view path) const;  // "Child/Grandchild" below this
    bool IsChildOf(const Transform& other) const;  // self counts

    // Change stamps, for caches of world poses: every write of a transform's
    // local values or parent takes the next value of one counter shared by all
    // transforms. A world pose is unchanged since the counter read S when no
    // transform up its parent chain has a stamp above S.
    uint64_t ChangeStamp() const { return changeStamp; }
    static uint64_t LatestChangeStamp();

private:
    friend class GameObject;
    friend class World;
    explicit Transform(GameObject* owner) : owner(owner) {}
    void Touch();

    GameObject* owner;
    Transform* parent = nullptr;
    std::vector<Transform*> children;
    Vector3 localPosition;
    Quaternion localRotation = Quaternion::Identity;
    Vector3 localScale = Vector3::One;
    uint64_t changeStamp = 0;
};

class GameObject final : public Object {
public:
    // Creates an empty active object at the world origin, registered in the
    // world as a root of the active scene. Creation callbacks of components
    // added later run when they are added.
    static GameObject& Create(std::string name);
    ~GameObject() override;

    const std::string& Name() const { return name; }
    void SetName(std::string n) { name = std::move(n); }
    const std::string& Tag() const { return tag; }
    void SetTag(std::string t) { tag = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag == t; }
    int Layer() const { return layer; }
    void SetLayer(int l) { layer = l; }
    // The scene the object was loaded into ("DontDestroyOnLoad" once kept alive).
    const std::string& SceneName() const { return sceneName; }

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    Transform& GetTransform() { return transform; }
    const Transform& GetTransform() const { return transform; }

    // Adds a component of type T (registered or not). Runs its creation and
    // enable at once when the object is active in the world.
    template <class T>
    T& AddComponent() {
        auto c = std::make_unique<T>();
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    Component& AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Depth-first pre-order over self and children (inactive ones only when asked).
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;  // self first, then parents, nearest first

    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }
    bool InWorld() const { return inWorld; }
    bool IsDestroyed() const { return destroyRequested; }
    // How the navigation mesh treats the object's mesh: "walkable", "blocking" or "".
    const std::string& NavigationRole() const { return navigationRole; }
    void SetNavigationRole(std::string role) { navigationRole = std::move(role); }

private:
    friend class World;
    friend class Transform;
    friend class SceneBuilder;
    explicit GameObject(std::string name);
    Component& Attach(std::unique_ptr<Component> component);

    std::string name;
    std::string tag = "Untagged";
    std::string sceneName;
    int layer = 0;
    bool activeSelf = true;
    bool inWorld = false;  // false while staged (being loaded) or detached
    bool destroyRequested = false;
    bool persistent = false;
    Transform transform{this};
    std::vector<std::unique_ptr<Component>> components;
    std::string navigationRole;
};

class Component : public Object {
public:
    ~Component() override;

    GameObject& GetGameObject() const { return *owner; }
    Transform& GetTransform() const { return owner->GetTransform(); }
    const std::string& Name() const { return owner->Name(); }
    bool CompareTag(std::string_view t) const { return owner->CompareTag(t); }

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    // Enabled, on an object active in the hierarchy, in the world.
    bool IsActiveAndEnabled() const;

    // The registered type of this component (nullptr for unregistered helpers).
    const TypeInfo* Type() const { return type; }
    std::string TypeName() const;

    template <class T>
    T* GetComponent() const {
        return owner->GetComponent<T>();
    }

    // Routines (see routine.h). A routine runs at once up to its first wait and
    // ends when this component's object is destroyed or deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Hooks; the engine calls them, game code overrides them.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnFixedUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    friend class SceneBuilder;
    GameObject* owner = nullptr;
    const TypeInfo* type = nullptr;
    bool enabled = true;
    bool created = false;
    bool enableCalled = false;  // OnEnable delivered and not yet matched by OnDisable
    bool started = false;
    bool startQueued = false;
    bool destroyRequested = false;
    uint64_t order = 0;  // creation sequence: the stable order of per-frame calls
};

// Objects and components are destroyed at the end of the frame (or after
// `delaySeconds` of game time). Destroying twice is harmless.
void Destroy(GameObject* object, float delaySeconds = 0.f);
void Destroy(Component* component);
// Destroys after `delaySeconds` of real time (unaffected by the time scale).
void DestroyRealtime(GameObject* object, float delaySeconds);
// Keeps a root object (and its children) alive across single scene loads.
void DontDestroyOnLoad(GameObject& object);

// Lookups over every loaded object (kept-alive ones included), in scene order
// then creation order, depth first. Only active objects unless stated.
GameObject* Find(std::string_view nameOrPath);
GameObject* FindWithTag(std::string_view tag);
std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
template <class T>
T* FindObjectOfType(bool includeInactive = false);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);

// The roots of every loaded scene in lookup order.
const std::vector<GameObject*>& RootObjects();

// ---- template implementations ----

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components) {
        if (c->destroyRequested) {
            continue;
        }
        if (auto* t = dynamic_cast<T*>(c.get())) {
            return t;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components) {
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested) {
            out.push_back(t);
        }
    }
    return out;
}

namespace detail {
template <class F>
bool VisitDepthFirst(const GameObject& object, bool includeInactive, F&& visit) {
    if (!includeInactive && !object.ActiveSelf()) {
        return false;
    }
    if (visit(object)) {
        return true;
    }
    for (Transform* child : object.GetTransform().Children()) {
        if (VisitDepthFirst(child->GetGameObject(), includeInactive, visit)) {
            return true;
        }
    }
    return false;
}
}  // namespace detail

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    if (!includeInactive && !ActiveInHierarchy() && inWorld) {
        return nullptr;
    }
    detail::VisitDepthFirst(*this, true, [&](const GameObject& o) {
        if (!includeInactive && !o.ActiveSelf()) {
            return false;
        }
        found = o.GetComponent<T>();
        return found != nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    detail::VisitDepthFirst(*this, includeInactive, [&](const GameObject& o) {
        auto list = o.GetComponents<T>();
        out.insert(out.end(), list.begin(), list.end());
        return false;
    });
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform; t; t = t->Parent()) {
        if (T* c = t->GetGameObject().GetComponent<T>()) {
            return c;
        }
    }
    return nullptr;
}

template <class T>
T* FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    for (GameObject* root : RootObjects()) {
        if (detail::VisitDepthFirst(*root, includeInactive, [&](const GameObject& o) {
                found = o.GetComponent<T>();
                return found != nullptr;
            })) {
            break;
        }
    }
    return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (GameObject* root : RootObjects()) {
        detail::VisitDepthFirst(*root, includeInactive, [&](const GameObject& o) {
            auto list = o.GetComponents<T>();
            out.insert(out.end(), list.begin(), list.end());
            return false;
        });
    }
    return out;
}

}  // namespace pf
