#pragma once
// Scene loading as game code uses it, and template instancing.
//
// A load request is checked at once (unknown names and files with errors fail
// right away, with log lines, and change nothing) and carried out at the end
// of the frame, after the deferred destroys, in request order. Each queued
// scene is fully built — creation, enable, the scene-loaded event — before the
// next one replaces it; first-enables run at the start of the next frame, so
// a scene replaced in the same frame never gets them (kept-alive objects do).

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/reflect.h"
#include "platform/core/status.h"

namespace pf {

class Component;
class GameObject;
class Transform;

enum class LoadMode { Single, Additive };

struct SceneInfo {
    std::string name;
    int buildIndex = -1;
    LoadMode mode = LoadMode::Single;
};

struct SceneManager {
    static Status LoadScene(std::string_view name, LoadMode mode = LoadMode::Single);
    static Status LoadScene(int buildIndex, LoadMode mode = LoadMode::Single);
    // The last single-loaded scene; a queued load does not change it yet.
    static const std::string& ActiveSceneName();
    static int ActiveSceneBuildIndex();
    static int SceneCountInBuild();
    static std::string SceneNameAt(int buildIndex);  // "" when out of range
    static bool IsInBuild(std::string_view name);
    // The handler runs after a scene's creation and enable, before its
    // first-enables; the boot scene fires it too. It is dropped once `owner`
    // is destroyed.
    static void OnSceneLoaded(Component& owner, std::function<void(const SceneInfo&)> handler);
};

// Builds a copy of the template, named template name + "(Clone)"; its creation
// and enable run before this returns. nullptr (and a log line) when the
// template is empty.
GameObject* Instantiate(const TemplateRef& tmpl, Transform* parent = nullptr);
GameObject* Instantiate(const TemplateRef& tmpl, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

}  // namespace pf
