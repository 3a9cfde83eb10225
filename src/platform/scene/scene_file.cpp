/*
 * Turns scene files and templates into game objects that no world holds yet, collecting readable
 * errors on the way. BuildFile registers templates, follows includes and builds the listed
 * objects; BuildObject creates one object, fills it in and recurses into its children. References
 * are put off with Defer and looked up by ResolveDeferred once the file's objects exist, and
 * templates that were only referred to are then built once and discarded as a check. These steps
 * share the current location, which feeds both the error text and the id lookup. One counted error
 * is enough to make the result empty.
 */
#include "platform/scene/scene_file.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/core/application.h"
#include "platform/core/engine_types.h"
#include "platform/core/json_file.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/type_registry.h"

namespace pf {

namespace {

// Limits the stored lines, not the count: with 53 errors the list holds 50 lines plus a closing
// line that says 53, first 50 shown.
constexpr size_t kMaxErrors = 50;
constexpr const char* kSeparator = " \u203a ";  // " › "

// Ids of one file, or of one template copy (whose lookups fall back to the file's).
struct Scope {
    // Lookups go from the innermost scope outwards, so an id inside a template copy hides the same
    // id in the file around it. The pointers here own nothing; the objects belong to the builder's
    // list.
    std::map<std::string, GameObject*, std::less<>> ids;
    std::vector<GameObject*> roots;
    Scope* parent = nullptr;
};

// Where the build currently stands. The scope is part of it because a deferred reference must be
// looked up from the place where it was written, not from wherever the build has got to by then.
struct Location {
    std::string file;  // chain shown in errors
    std::string objectPath;
    std::string objectId;
    std::string component;
    GameObject* object = nullptr;
    Scope* scope = nullptr;
};

struct ParsedRef {
    std::string objectPart;  // "@id/Child", "/Root/Child" or "" (the object holding the field)
    std::string typeName;    // "" when no "#Type"
    int index = 0;           // "#Type[1]" = 1
    bool ok = true;
};

// Splits a reference without looking anything up. For "@lamp/Bulb#Light[1]" the object part is
// "@lamp/Bulb", the type text is "Light[1]" with its bracket at 5, and the number is the 8 - 5 - 2
// = 1 character after it, giving type "Light" and index 1. On failure only `ok` is meaningful.
ParsedRef ParseRef(std::string_view ref) {
    ParsedRef r;
    const size_t hash = ref.find('#');
    r.objectPart = std::string(ref.substr(0, hash));
    if (hash != std::string_view::npos) {
        std::string_view type = ref.substr(hash + 1);
        const size_t bracket = type.find('[');
        if (bracket != std::string_view::npos) {
            if (type.back() != ']') {
                r.ok = false;
                return r;
            }
            const std::string number(type.substr(bracket + 1, type.size() - bracket - 2));
            // Letting only digits through refuses "[]", "[-1]" and "[ 1]" before the conversion.
            if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
                r.ok = false;
                return r;
            }
            r.index = std::stoi(number);
            type = type.substr(0, bracket);
        }
        r.typeName = std::string(type);
        if (r.typeName.empty()) {
            r.ok = false;
        }
    }
    // A bare "Lamp" is refused, while the empty object part of "#Light" passes.
    if (!r.objectPart.empty() && r.objectPart.front() != '@' && r.objectPart.front() != '/') {
        r.ok = false;
    }
    return r;
}

}  // namespace

// Appends to `errors` and returns nothing if the file can't be read, has the wrong shape or holds
// an unknown field. The shown name becomes the template's origin, which ResolveTemplate then
// replaces with a longer chain.
std::optional<Template> ReadTemplateFile(const std::string& path, const std::string& name,
                                         const std::string& shownName, std::vector<std::string>& errors) {
    std::optional<Json> json = ReadJsonFile(path, shownName, errors, "scene");
    if (!json) {
        return std::nullopt;
    }
    const std::string format = FileFormat("template");
    if (!json->is_object() || StringOr(*json, "format") != format || !json->contains("object")) {
        errors.push_back("scene error: template file " + shownName + " must be {\"format\": \"" + format +
                         "\", \"object\": {…}}");
        return std::nullopt;
    }
    // The caller's list may already hold lines, so failure is judged by growth and not by whether
    // the list is empty.
    const size_t before = errors.size();
    for (const auto& [key, value] : json->items()) {
        if (key != "format" && key != "object" && !IsCommentKey(key)) {
            errors.push_back("scene error: " + shownName + ": " + key + ": unknown field");
        }
    }
    if (errors.size() != before) {
        return std::nullopt;
    }
    return Template{name, std::move((*json)["object"]), shownName};
}

// Holds the state of one build, and a fresh one is made for each scene or runtime copy. It owns
// the objects until the caller moves them out; if the build fails, they are destroyed together
// with the builder.
class SceneBuilder final : public LoadContext {
public:
    SceneBuilder(const Project& project, std::vector<std::string>& errors)
        : project(project), errors(errors) {}

    // ---- LoadContext ----
    void Error(std::string_view message) override {
        // Counted even when the line is dropped below, because the count alone decides whether the
        // build fails. A full line reads: scene error: a.json: object "Room/Lamp" (@lamp) › Light
        // › range: message. Parts that are empty are left out.
        ++errorCount;
        if (errors.size() >= kMaxErrors) {
            return;
        }
        std::string line = "scene error: " + loc.file;
        if (!loc.objectPath.empty()) {
            line += ": object \"" + loc.objectPath + "\"";
            if (!loc.objectId.empty()) {
                line += " (@" + loc.objectId + ")";
            }
        }
        if (!loc.component.empty()) {
            line += kSeparator + loc.component;
        }
        const std::string field = FieldPath();
        if (!field.empty()) {
            line += kSeparator + field;
        }
        line += ": ";
        line += message;
        errors.push_back(std::move(line));
    }

    // Error() one field further down the path.
    void ErrorAt(std::string_view field, std::string_view message) {
        FieldScope scope(*this, field);
        Error(message);
    }

    // Stores the location and field path along with the callback, so that an error found later
    // still names the field that held the reference, and ids are searched from that field's scope.
    void Defer(std::function<void(LoadContext&)> resolve) override {
        deferred.push_back({std::move(resolve), loc, FieldPathParts()});
    }

    // Only the object part decides the result; a "#Type" in the reference is parsed for its form
    // and otherwise ignored.
    GameObject* ResolveObject(std::string_view ref) override {
        const ParsedRef r = ParseRef(ref);
        if (!r.ok) {
            Error("bad reference \"" + std::string(ref) +
                  "\" (expected \"@id\", \"@id/Child\", \"/Root/Child\", "
                  "optionally with \"#Type\")");
            return nullptr;
        }
        return FindObjectPart(r.objectPart, ref);
    }

    // Finds a component on the referenced object. With "#Type" the type name must be equal, and
    // `matches`, if given, must also accept the component; without it, `matches` alone chooses.
    // ReadAction passes no `matches`, which works because it insists on a type name first.
    Component* ResolveComponent(std::string_view ref, const char* expectedType,
                                bool (*matches)(const Component*)) override {
        const ParsedRef r = ParseRef(ref);
        if (!r.ok) {
            Error("bad reference \"" + std::string(ref) + "\"");
            return nullptr;
        }
        GameObject* object = FindObjectPart(r.objectPart, ref);
        if (!object) {
            return nullptr;
        }
        int seen = 0;
        for (const auto& c : object->Components()) {
            const bool typeOk = r.typeName.empty() ? matches && matches(c.get())
                                                   : (c->Type() && c->Type()->name == r.typeName);
            if (!typeOk) {
                continue;
            }
            // The index counts matching components from zero. For "#Light[1]" the first Light sees
            // 0 < 1 and is skipped; the second sees 1 < 1 and is taken.
            if (seen++ < r.index) {
                continue;
            }
            // Reached with a mismatch only if the reference names a type, since otherwise
            // `matches` has already picked this component.
            if (matches && !matches(c.get())) {
                Error("\"" + std::string(ref) + "\" is a " + r.typeName + ", not a " + expectedType);
                return nullptr;
            }
            return c.get();
        }
        const std::string wanted = r.typeName.empty() ? std::string(expectedType) : r.typeName;
        Error("object \"" + object->Name() + "\" has no " + wanted +
              (r.index > 0 ? " number " + std::to_string(r.index) : std::string()) + " (\"" +
              std::string(ref) + "\")");
        return nullptr;
    }

    const Template* ResolveTemplate(std::string_view name) override;

    bool AssetExists(std::string_view path) override {
        std::error_code ec;
        // The path is joined to the content directory, so absolute paths and anything containing
        // ".." are refused. The empty test comes before front(), which needs at least one
        // character.
        if (path.empty() || path.find("..") != std::string_view::npos || path.front() == '/') {
            Error("bad asset path \"" + std::string(path) + "\" (relative to content/, no \"..\")");
            return false;
        }
        // With the error code overload a missing file or a failed query gives false and no
        // exception, so both are reported as an unknown asset.
        if (!std::filesystem::is_regular_file(project.PathOf(path), ec)) {
            Error("unknown asset \"" + std::string(path) + "\"");
            return false;
        }
        return true;
    }

    int LayerIndex(std::string_view name) const override { return project.LayerIndex(name); }
    bool TagExists(std::string_view tag) const override { return project.HasTag(tag); }
    void ReadAction(const Json& value, SceneEvent::Entry& out) override;

    // ---- building ----
    bool BuildFile(const std::string& file, bool isInclude);
    GameObject* BuildObject(const Json& j, Transform* parent, const std::string& parentPath);
    // The template copy an "instanceOf" object stands for, merged into `merged`
    // (which it returns); nullptr after an error.
    const Json* ExpandInstance(const Json& instance, const std::string& parentPath, Json& merged);
    // The object of a definition, named and placed under `parent` (or as a root
    // of `placingScope`); the location then names it.
    GameObject& CreateObject(const Json& j, Transform* parent, const std::string& parentPath,
                             Scope* placingScope);
    void RegisterIds(const Json& j, const std::string& instanceId, GameObject& object);
    void CheckObjectKeys(const Json& j);
    void ReadObjectProperties(const Json& j, GameObject& object);  // tag, layer, active, nav
    void ReadMeshShorthand(const Json& j, GameObject& object);     // "mesh" and "material"

    // Puts the location (file, object, component, scope) back when it leaves scope.
    struct LocationScope {
        explicit LocationScope(SceneBuilder& builder) : builder(builder), saved(builder.loc) {}
        ~LocationScope() { builder.loc = saved; }
        LocationScope(const LocationScope&) = delete;
        LocationScope& operator=(const LocationScope&) = delete;
        SceneBuilder& builder;
        // BuildObject also reads this directly, to reach the scope that was current before a
        // template copy opened its own.
        const Location saved;
    };
    void ResolveDeferred();
    void ValidatePendingTemplates();

    // A flat list of the whole build, each parent ahead of its children. InstantiateCopy relies on
    // this when it takes the first entry as the root.
    std::vector<std::unique_ptr<GameObject>> objects;
    Scope* fileScope = nullptr;
    // Includes errors whose lines were dropped, so it can exceed the number of stored lines.
    size_t errorCount = 0;

    // Each scope is allocated on its own, so references and parent pointers to it stay valid while
    // the list of scopes grows. Scopes live as long as the builder, which deferred resolutions
    // depend on.
    Scope& NewScope(Scope* parent) {
        scopes.push_back(std::make_unique<Scope>());
        scopes.back()->parent = parent;
        return *scopes.back();
    }
    Location loc;

private:
    struct Deferred {
        std::function<void(LoadContext&)> resolve;
        Location loc;
        std::vector<std::string> fieldPath;
    };

    GameObject* FindObjectPart(const std::string& part, std::string_view whole);
    void ReadComponent(const Json& j, GameObject& object, size_t index);
    void ReadTransform(const Json& j, GameObject& object);
    Json MergeInstance(const Template& t, const Json& instance);
    void RegisterTemplates(const Json& templates, const std::string& file);

    const Project& project;
    std::vector<std::string>& errors;
    std::vector<Deferred> deferred;
    std::vector<std::unique_ptr<Scope>> scopes;
    // The files being read at this moment, outermost first. An entry is removed when its file is
    // done, so two files may include the same third file without it counting as a cycle.
    std::vector<std::string> includeStack;
    // Template files that ResolveTemplate has read are entered here too, so later uses of the name
    // in this build don't read the file again.
    std::map<std::string, const Template*, std::less<>> fileTemplates;  // this build's inline templates
    std::set<const Template*> pendingTemplates;                         // to validate by a dry build
    std::set<const Template*> validatedTemplates;
};

namespace {

// Templates live for the whole run: components keep pointers to them.
std::map<std::string, std::unique_ptr<Template>, std::less<>>& TemplateLibrary() {
    static std::map<std::string, std::unique_ptr<Template>, std::less<>> library;
    return library;
}

// The key tells definitions apart: "file#name" for an inline template and the path for a template
// file. Assigning into the existing object keeps its address, so a pointer a component already
// holds then leads to the new definition.
const Template* StoreTemplate(const std::string& key, Template t) {
    auto& lib = TemplateLibrary();
    auto it = lib.find(key);
    if (it != lib.end()) {
        // A changed file (a designer's edit between runs of the checker) replaces the definition.
        *it->second = std::move(t);
        return it->second.get();
    }
    return lib.emplace(key, std::make_unique<Template>(std::move(t))).first->second.get();
}

}  // namespace

// Makes the inline templates known by name for the rest of this build. If two files of one build
// define the same name, the later one wins in the name map, while the library keeps both because
// the file is part of the key. They are not queued for checking until something resolves them.
void SceneBuilder::RegisterTemplates(const Json& templates, const std::string& file) {
    if (!templates.is_object()) {
        Error("templates: expected an object of name → object");
        return;
    }
    for (auto it = templates.begin(); it != templates.end(); ++it) {
        Template t{it.key(), it.value(), loc.file};
        fileTemplates[it.key()] = StoreTemplate(file + "#" + it.key(), std::move(t));
    }
}

// Looks first among the names known to this build, then for a file in templates/, so an inline
// template hides a file of the same name. Each template found is marked pending; ExpandInstance
// takes the mark off again when it builds the template in place.
const Template* SceneBuilder::ResolveTemplate(std::string_view name) {
    if (auto it = fileTemplates.find(name); it != fileTemplates.end()) {
        pendingTemplates.insert(it->second);
        return it->second;
    }
    const std::string file = "templates/" + std::string(name) + ".json";
    // The name must be a single file name, so slashes and ".." are refused before the path is
    // used.
    if (name.empty() || name.find('/') != std::string_view::npos ||
        name.find("..") != std::string_view::npos) {
        Error("bad template name \"" + std::string(name) + "\"");
        return nullptr;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(project.PathOf(file), ec)) {
        Error("unknown template \"" + std::string(name) + "\"");
        return nullptr;
    }
    std::vector<std::string> readErrors;
    std::optional<Template> t = ReadTemplateFile(project.PathOf(file), std::string(name), file, readErrors);
    if (!t) {
        for (auto& e : readErrors) {
            Error(e);
        }
        return nullptr;
    }
    // Records who asked for the template, so errors in a later check or runtime copy show the
    // whole chain.
    t->origin = loc.file + kSeparator + file;
    const Template* stored = StoreTemplate(file, std::move(*t));
    fileTemplates[std::string(name)] = stored;
    pendingTemplates.insert(stored);
    return stored;
}

void SceneBuilder::ValidatePendingTemplates() {
    // Dry builds catch errors inside templates that are only instanced at run
    // time; a template referring to itself is checked once.
    while (!pendingTemplates.empty()) {
        const Template* t = *pendingTemplates.begin();
        pendingTemplates.erase(pendingTemplates.begin());
        // Marked as validated before it is built: if the build refers back to this template it
        // becomes pending again, and this test then skips it, which lets the loop end.
        if (!validatedTemplates.insert(t).second) {
            continue;
        }
        const LocationScope restore(*this);
        // The scope has no parent, just as in BuildTemplateCopy. An "@id" that exists only in the
        // surrounding scene is therefore reported now and not at the first runtime copy.
        loc = Location{t->origin, "", "", "", nullptr, &NewScope(nullptr)};
        const size_t firstObject = objects.size();
        BuildObject(t->definition, nullptr, "");
        // Must run before the objects are erased, because deferred resolutions write into
        // components of these objects.
        ResolveDeferred();
        // Dry-built objects are not part of the scene.
        objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(firstObject), objects.end());
    }
}

// Finds the object for the part of a reference before "#"; `whole` is used only in messages. An
// empty part means the object being read, "@" starts from an id, and "/" starts from a root's
// name. Any remaining path is followed through the children. Returns null after reporting an
// error.
GameObject* SceneBuilder::FindObjectPart(const std::string& part, std::string_view whole) {
    if (part.empty()) {
        if (!loc.object) {
            Error("reference \"" + std::string(whole) + "\" needs an object part here");
        }
        return loc.object;
    }
    std::string_view rest;
    GameObject* base = nullptr;
    if (part.front() == '@') {
        const size_t slash = part.find('/');
        // For "@lamp/Bulb" the slash is at 5, so the id is the 4 characters "lamp" and the rest is
        // "Bulb".
        const std::string id = part.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
        for (Scope* s = loc.scope; s && !base; s = s->parent) {
            if (auto it = s->ids.find(id); it != s->ids.end()) {
                base = it->second;
            }
        }
        if (!base) {
            Error("unknown id \"@" + id + "\" in \"" + std::string(whole) + "\"");
            return nullptr;
        }
        if (slash == std::string::npos) {
            return base;
        }
        rest = std::string_view(part).substr(slash + 1);
    } else {
        std::string_view path = std::string_view(part).substr(1);
        const size_t slash = path.find('/');
        const std::string_view rootName = path.substr(0, slash);
        int matches = 0;
        // The search ends at the first scope with a match, so a root in a template copy hides one
        // of the same name further out. Names are counted, not just found, because unlike ids they
        // may repeat within a scope.
        for (Scope* s = loc.scope; s && matches == 0; s = s->parent) {
            for (GameObject* root : s->roots) {
                if (root->Name() == rootName) {
                    base = base ? base : root;
                    ++matches;
                }
            }
        }
        if (matches == 0) {
            // Template copies may point at objects of the loaded scenes.
            if (World::HasCurrent()) {
                for (GameObject* root : World::Current().Roots()) {
                    if (root->Name() == rootName) {
                        base = base ? base : root;
                        ++matches;
                    }
                }
            }
        }
        if (matches == 0) {
            Error("no root object \"" + std::string(rootName) + "\" for \"" + std::string(whole) + "\"");
            return nullptr;
        }
        if (matches > 1) {
            Error("ambiguous reference \"" + std::string(whole) + "\": " + std::to_string(matches) +
                  " root objects are named \"" + std::string(rootName) + "\"");
            return nullptr;
        }
        if (slash == std::string_view::npos) {
            return base;
        }
        rest = path.substr(slash + 1);
    }
    Transform* t = base->GetTransform().Find(rest);
    if (!t) {
        Error("no object at \"" + std::string(whole) + "\"");
        return nullptr;
    }
    return &t->GetGameObject();
}

// Checks as much as it can at once: the form, the component type, the method and the arguments.
// Only finding the actual objects is deferred. The callbacks keep a reference to `out`, so the
// entry must stay at its address until ResolveDeferred has run.
void SceneBuilder::ReadAction(const Json& value, SceneEvent::Entry& out) {
    if (!value.is_object() || !value.contains("target") || !value["target"].is_string() ||
        !value.contains("method") || !value["method"].is_string()) {
        Error("expected {\"target\": \"@id#Type\", \"method\": name, \"args\": […]}");
        return;
    }
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (it.key() != "target" && it.key() != "method" && it.key() != "args" && !IsCommentKey(it.key())) {
            ErrorAt(it.key(), "unknown field");
        }
    }
    const std::string target = value["target"].get<std::string>();
    const std::string methodName = value["method"].get<std::string>();
    const ParsedRef r = ParseRef(target);
    if (!r.ok || r.typeName.empty()) {
        ErrorAt("target", "expected \"@id#Type\" naming the component, got \"" + target + "\"");
        return;
    }
    const TypeInfo* type = Types().Find(r.typeName);
    if (!type) {
        ErrorAt("target", "unknown component type \"" + r.typeName + "\"");
        return;
    }
    const BindableMethod* method = type->FindMethod(methodName);
    if (!method) {
        ErrorAt("method", "\"" + r.typeName + "\" has no bindable method \"" + methodName + "\"");
        return;
    }
    const Json args = value.value("args", Json::array());
    if (args.is_array()) {
        // A method name may have several forms. The one taking as many arguments as were given is
        // preferred; if there is none, the first lookup stays and the count check below reports
        // it.
        if (const BindableMethod* fitting = type->FindMethod(methodName, args.size())) {
            method = fitting;
        }
    }
    // A method with one parameter may be bound with no arguments, in which case the stored list
    // stays empty. For two or more parameters an empty list is still an error.
    const bool dynamicOnly = args.empty() && method->params.size() == 1;
    if (!args.is_array() || (args.size() != method->params.size() && !dynamicOnly)) {
        ErrorAt("args", methodName + " takes " + std::to_string(method->params.size()) +
                            " argument(s), got " + QuoteJson(args));
        return;
    }
    out.method = method;
    // Sized up front, so a deferred object argument can write to its own slot whatever order the
    // others are filled in.
    out.args.assign(args.size(), ArgValue{});
    for (size_t i = 0; i < args.size(); ++i) {
        const FieldScope argsField(*this, "args");
        const FieldScope indexField(*this, i);
        const Json& a = args[i];
        const ArgKind kind = method->params[i];
        if (kind == ArgKind::Object && (a.is_null() || a.is_string())) {
            if (a.is_string()) {
                // The text is captured by value because the parsed JSON is local to BuildFile and
                // is gone by the time a scene's references are resolved.
                Defer([&out, i, ref = a.get<std::string>()](LoadContext& c) {
                    out.args[i] = Ref<GameObject>(c.ResolveObject(ref));
                });
            } else {
                out.args[i] = Ref<GameObject>();
            }
        } else if (std::optional<ArgValue> arg = ArgFromJson(a, kind)) {
            out.args[i] = std::move(*arg);
        } else {
            Error(std::string("expected ") + ArgKindExpectation(kind) + ", got " + QuoteJson(a));
        }
    }
    Defer([&out, target, type](LoadContext& c) {
        out.target = c.ResolveComponent(target, type->name.c_str(), nullptr);
    });
}

void SceneBuilder::ReadTransform(const Json& j, GameObject& object) {
    if (!j.is_object()) {
        Error("transform: expected {\"position\", \"rotation\", \"scale\"}");
        return;
    }
    Transform& t = object.GetTransform();
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldScope transformField(*this, "transform");
        const FieldScope keyField(*this, it.key());
        if (it.key() == "position") {
            Vector3 p;
            Codec<Vector3>::Read(it.value(), p, *this);
            t.SetLocalPosition(p);
        } else if (it.key() == "rotation") {
            Quaternion q;
            Codec<Quaternion>::Read(it.value(), q, *this);
            t.SetLocalRotation(q);
        } else if (it.key() == "scale") {
            Vector3 s = Vector3::One;
            // A single number scales evenly: 2 becomes (2, 2, 2).
            if (it.value().is_number()) {
                const float f = it.value().get<float>();
                s = {f, f, f};
            } else {
                Codec<Vector3>::Read(it.value(), s, *this);
            }
            t.SetLocalScale(s);
        } else if (!IsCommentKey(it.key())) {
            Error("unknown field");
        }
    }
}

// Adds one component to the object and reads its settings. A missing or unknown type is reported
// by list position and adds nothing; from then on errors name the component type instead, which is
// why the field scopes end with the inner block.
void SceneBuilder::ReadComponent(const Json& j, GameObject& object, size_t index) {
    const TypeInfo* type = nullptr;
    {
        const FieldScope componentsField(*this, "components");
        const FieldScope indexField(*this, index);
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
            Error("expected {\"type\": name, \"settings\": {…}}");
            return;
        }
        type = Types().Find(j["type"].get<std::string>());
        if (!type) {
            Error("unknown component type \"" + j["type"].get<std::string>() + "\"");
            return;
        }
    }
    const std::string& typeName = type->name;
    const std::string savedComponent = loc.component;
    loc.component = typeName;
    auto component = type->create();
    component->type = type;
    Component& c = *component;
    // Attached before its settings are read. The reference stays valid when the list grows, since
    // the list holds pointers.
    object.components.push_back(std::move(component));
    c.owner = &object;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (key == "type" || IsCommentKey(key)) {
            continue;
        }
        if (key == "enabled") {
            const FieldScope enabledField(*this, "enabled");
            bool enabled = true;
            Codec<bool>::Read(it.value(), enabled, *this);
            c.enabled = enabled;
        } else if (key == "settings") {
            if (type->settings) {
                ReadRecord(*type->settings, &c, it.value(), *this);
            } else if (!it.value().empty()) {
                Error("this component has no settings");
            }
        } else {
            ErrorAt(key, "unknown field (component keys: type, enabled, settings)");
        }
    }
    if (type->settings && !j.contains("settings")) {
        // An absent "settings" is read as an empty object, so that missing required fields are
        // reported as they would be for "settings": {}.
        ReadRecord(*type->settings, &c, Json::object(), *this);  // reports required fields
    }
    loc.component = savedComponent;
}

// Returns a changed copy and leaves the shared definition as it was. Children and components of
// the instance are added after the template's own, the transform is patched, and other fields
// replace the template's. Returns null JSON only if the template isn't an object.
Json SceneBuilder::MergeInstance(const Template& t, const Json& instance) {
    Json merged = t.definition;
    if (!merged.is_object()) {
        Error("template \"" + t.name + "\" is not an object");
        return Json();
    }
    for (auto it = instance.begin(); it != instance.end(); ++it) {
        const std::string& key = it.key();
        // The instance's id is kept out of the merge, so the template's own id survives in the
        // copy; RegisterIds enters the two in different scopes.
        if (key == "instanceOf" || key == "id" || key == "override" || IsCommentKey(key)) {
            continue;
        }
        if (key == "transform" && merged.contains("transform") && it.value().is_object()) {
            // A merge patch touches only the keys it names: {"position": [5, 0, 0]} over a
            // template with a position and a scale changes the position and keeps the scale. A
            // null value removes the key.
            merged["transform"].merge_patch(it.value());
        } else if (key == "children" && it.value().is_array()) {
            Json& children = merged["children"];
            if (!children.is_array()) {
                children = Json::array();
            }
            for (const auto& child : it.value()) {
                children.push_back(child);
            }
        } else if (key == "components" && it.value().is_array()) {
            Json& comps = merged["components"];
            if (!comps.is_array()) {
                comps = Json::array();
            }
            for (const auto& c : it.value()) {
                comps.push_back(c);
            }
        } else {
            merged[key] = it.value();
        }
    }
    if (instance.contains("override")) {
        const Json& ov = instance["override"];
        if (!ov.is_object()) {
            Error("override: expected {\"ComponentType\": {settings}}");
            // The merged definition is still returned, so the rest of the object is built and its
            // errors show up in the same run.
            return merged;
        }
        for (auto it = ov.begin(); it != ov.end(); ++it) {
            bool found = false;
            if (merged.contains("components") && merged["components"].is_array()) {
                // Only the first component of the type is patched. Overriding Light with {"range":
                // 8} turns {"range": 5, "color": "red"} into {"range": 8, "color": "red"}.
                // Components added by the instance come later in the list, so the template's own
                // are found first.
                for (auto& comp : merged["components"]) {
                    if (comp.is_object() && StringOr(comp, "type") == it.key()) {
                        comp["settings"].merge_patch(it.value());
                        found = true;
                        break;
                    }
                }
            }
            if (!found) {
                const FieldScope field(*this, "override");
                ErrorAt(it.key(), "template \"" + t.name + "\" has no " + it.key() + " on its root object");
            }
        }
    }
    return merged;
}

// Builds one object and everything below it. Null means that no object was made; other errors are
// only counted and the build goes on, so that one run can report many of them. The callers ignore
// the result and rely on the error count.
GameObject* SceneBuilder::BuildObject(const Json& jIn, Transform* parent, const std::string& parentPath) {
    const LocationScope restore(*this);
    // Declared here because `definition` points into it until the children are built.
    Json merged;
    const Json* definition = &jIn;
    std::string instanceId;
    if (jIn.is_object() && jIn.contains("instanceOf")) {
        definition = ExpandInstance(jIn, parentPath, merged);
        if (!definition) {
            return nullptr;
        }
        instanceId = StringOr(jIn, "id");
    }
    const Json& j = *definition;
    if (!j.is_object()) {
        Error("expected an object, got " + QuoteJson(j));
        return nullptr;
    }
    // For an instance, ExpandInstance has already switched to the copy's scope. The saved scope is
    // the one of the file or template that places it, and the new root belongs there.
    GameObject& object = CreateObject(j, parent, parentPath, restore.saved.scope);
    RegisterIds(j, instanceId, object);
    CheckObjectKeys(j);
    ReadObjectProperties(j, object);
    if (j.contains("transform")) {
        ReadTransform(j["transform"], object);
    }
    // Handled before "components", so the renderer made here comes ahead of any listed one and
    // "#MeshRenderer" without an index finds it.
    if (j.contains("mesh") || j.contains("material")) {
        ReadMeshShorthand(j, object);
    }
    if (j.contains("components")) {
        if (!j["components"].is_array()) {
            Error("components: expected a list");
        } else {
            for (size_t i = 0; i < j["components"].size(); ++i) {
                ReadComponent(j["components"][i], object, i);
            }
        }
    }
    if (j.contains("children")) {
        if (!j["children"].is_array()) {
            Error("children: expected a list");
        } else {
            // A copy is needed because parentPath is passed by reference and the child's build
            // overwrites the location's path while it still reads parentPath.
            const std::string path = loc.objectPath;
            for (const auto& child : j["children"]) {
                BuildObject(child, &object.GetTransform(), path);
            }
        }
    }
    return &object;
}

// Leaves the location pointing into the template copy: its file chain and a new scope.
// BuildObject's saved location undoes this when the object is done.
const Json* SceneBuilder::ExpandInstance(const Json& instance, const std::string& parentPath, Json& merged) {
    const Json& ref = instance["instanceOf"];
    const std::string name = StringOr(instance, "name", "?");
    // Set early, so that errors about the template already name the object; CreateObject sets it
    // again from the merged name.
    loc.objectPath = parentPath.empty() ? name : parentPath + "/" + name;
    if (!ref.is_string() || ref.get<std::string>().rfind("template:", 0) != 0) {
        Error("instanceOf: expected \"template:Name\", got " + QuoteJson(ref));
        return nullptr;
    }
    // Skips the nine characters of "template:".
    const Template* t = ResolveTemplate(ref.get<std::string>().substr(9));
    if (!t) {
        return nullptr;
    }
    validatedTemplates.insert(t);  // checked by this build with the instance's values
    pendingTemplates.erase(t);
    merged = MergeInstance(*t, instance);
    if (merged.is_null()) {
        return nullptr;
    }
    // An inline template used in the file that defines it has the same origin, so the chain isn't
    // lengthened; otherwise the template's name is added to it.
    loc.file = t->origin == loc.file ? loc.file : loc.file + kSeparator + "template " + t->name;
    // Each copy gets its own scope, so two instances of one template can both contain the id
    // "body" without a clash, and names not found inside are sought in the placing scope.
    loc.scope = &NewScope(loc.scope);
    return &merged;
}

// Always creates an object, named "?" if the name is unusable, so that the fields and children
// below can still be checked.
GameObject& SceneBuilder::CreateObject(const Json& j, Transform* parent, const std::string& parentPath,
                                       Scope* placingScope) {
    std::string name = "?";
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty()) {
        loc.objectPath = parentPath.empty() ? "?" : parentPath + "/?";
        Error("name: required, a non-empty string");
    } else {
        name = j["name"].get<std::string>();
        // References split paths at "/", so a name containing one could not be addressed.
        if (name.find('/') != std::string::npos) {
            loc.objectPath = parentPath.empty() ? name : parentPath + "/" + name;
            Error("name: must not contain \"/\"");
        }
    }
    loc.objectPath = parentPath.empty() ? name : parentPath + "/" + name;
    loc.objectId = StringOr(j, "id");
    loc.component.clear();

    auto owned = std::unique_ptr<GameObject>(new GameObject(name));
    GameObject& object = *owned;
    objects.push_back(std::move(owned));
    loc.object = &object;
    if (parent) {
        object.GetTransform().SetParent(parent, false);
    } else {
        // A template instance is a root of the file that places it.
        placingScope->roots.push_back(&object);
    }
    return object;
}

// Enters the definition's own id in the current scope and an instance's id in the scope around the
// copy. With template id "body" placed as "a" and "b", each copy's scope holds "body" and the
// file's scope holds "a" and "b".
void SceneBuilder::RegisterIds(const Json& j, const std::string& instanceId, GameObject& object) {
    auto registerId = [&](Scope* scope, const std::string& id) {
        if (id.empty()) {
            return;
        }
        // The first object keeps a repeated id, because emplace doesn't overwrite.
        if (!scope->ids.emplace(id, &object).second) {
            ErrorAt("id", "duplicate id \"" + id + "\"");
        }
    };
    if (j.contains("id")) {
        if (!j["id"].is_string()) {
            Error("id: expected a string");
        } else {
            registerId(loc.scope, j["id"].get<std::string>());
        }
    }
    if (!instanceId.empty() && loc.scope->parent) {
        registerId(loc.scope->parent, instanceId);
    }
}

void SceneBuilder::CheckObjectKeys(const Json& j) {
    static const std::set<std::string, std::less<>> known = {
        "name",     "id",  "tag",        "layer",    "active",     "transform", "mesh",
        "material", "nav", "components", "children", "instanceOf", "override"};
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!known.count(it.key()) && !IsCommentKey(it.key())) {
            ErrorAt(it.key(), "unknown field");
        }
    }
}

void SceneBuilder::ReadObjectProperties(const Json& j, GameObject& object) {
    if (j.contains("tag")) {
        const FieldScope field(*this, "tag");
        if (!j["tag"].is_string()) {
            Error("expected a string");
        } else if (!project.HasTag(j["tag"].get<std::string>())) {
            Error("unknown tag " + QuoteJson(j["tag"]));
        } else {
            object.SetTag(j["tag"].get<std::string>());
        }
    }
    if (j.contains("layer")) {
        const FieldScope field(*this, "layer");
        // A layer must be given by name; a number or any other type becomes -1 and gets the same
        // error as an unknown name.
        const int layer = j["layer"].is_string() ? project.LayerIndex(j["layer"].get<std::string>()) : -1;
        if (layer < 0) {
            Error("unknown layer " + QuoteJson(j["layer"]));
        } else {
            object.SetLayer(layer);
        }
    }
    if (j.contains("active")) {
        const FieldScope field(*this, "active");
        bool active = true;
        Codec<bool>::Read(j["active"], active, *this);
        object.activeSelf = active;
    }
    if (j.contains("nav")) {
        const FieldScope field(*this, "nav");
        const Json& nav = j["nav"];
        // A value that isn't a string equals none of these and is refused here, so the get below
        // only ever sees text. "none" is accepted and sets nothing.
        if (nav != "walkable" && nav != "blocking" && nav != "none") {
            Error("expected \"walkable\", \"blocking\" or \"none\", got " + QuoteJson(nav));
        } else if (nav != "none") {
            object.SetNavigationRole(nav.get<std::string>());
        }
    }
}

// "mesh" and "material" together describe a single MeshRenderer. Either one is enough to create
// it, and the part not given keeps the renderer's default.
void SceneBuilder::ReadMeshShorthand(const Json& j, GameObject& object) {
    auto renderer = std::make_unique<MeshRenderer>();
    renderer->type = Types().Find(std::type_index(typeid(MeshRenderer)));
    renderer->owner = &object;
    const std::string savedComponent = loc.component;
    loc.component = "MeshRenderer";
    if (j.contains("mesh")) {
        const FieldScope field(*this, "mesh");
        Codec<MeshShape>::Read(j["mesh"], renderer->shape, *this);
    }
    if (j.contains("material")) {
        const FieldScope field(*this, "material");
        Codec<MaterialSettings>::Read(j["material"], renderer->material, *this);
    }
    loc.component = savedComponent;
    object.components.push_back(std::move(renderer));
}

// Runs the postponed lookups in the order they were added, each under the location and field path
// it was written with. Must run while the objects that hold the fields are still alive.
void SceneBuilder::ResolveDeferred() {
    // Resolutions may defer more (actions with object arguments); drain in order.
    for (size_t i = 0; i < deferred.size(); ++i) {
        // Moved out, and the loop uses an index, because a resolution that defers more work may
        // reallocate the list.
        Deferred d = std::move(deferred[i]);
        const LocationScope restore(*this);
        loc = d.loc;
        SetFieldPath(d.fieldPath);
        d.resolve(*this);
        SetFieldPath({});
    }
    deferred.clear();
}

// Reads one file into the current scope. Included files get no scope of their own, so ids and root
// names are shared: an include's objects can be referred to by "@id", and an id used in both files
// is a duplicate. False means the file was not read; errors in its content still give true and
// show in the count.
bool SceneBuilder::BuildFile(const std::string& file, bool isInclude) {
    for (const auto& open : includeStack) {
        if (open == file) {
            Error("include cycle through " + file);
            return false;
        }
    }
    std::vector<std::string> readErrors;
    auto json = ReadJsonFile(project.PathOf(file), loc.file.empty() ? file : loc.file + kSeparator + file,
                             readErrors, "scene");
    if (!json) {
        for (auto& e : readErrors) {
            // These lines already name their file, so they bypass Error(), which would put the
            // location in front again. The count and the limit must therefore be kept up here.
            ++errorCount;
            if (errors.size() < kMaxErrors) {
                errors.push_back(e);
            }
        }
        return false;
    }
    // Pushed after the early returns, so each push is matched by the pop at the end.
    includeStack.push_back(file);
    const LocationScope restore(*this);
    loc.file = loc.file.empty() ? file : loc.file + kSeparator + file;
    const Json& j = *json;
    const std::string format = FileFormat(isInclude ? "include" : "scene");
    if (!j.is_object()) {
        Error("expected an object");
    } else {
        if (StringOr(j, "format") != format) {
            Error("format: expected \"" + format + "\"");
        }
        for (auto it = j.begin(); it != j.end(); ++it) {
            static const std::set<std::string, std::less<>> known = {"format", "scene", "include",
                                                                     "templates", "objects"};
            if (!known.count(it.key()) && !IsCommentKey(it.key())) {
                ErrorAt(it.key(), "unknown field");
            }
        }
        // Templates come before includes and objects, so both can use them. Includes come before
        // this file's own objects, whose entries therefore follow the included ones in the object
        // list.
        if (j.contains("templates")) {
            RegisterTemplates(j["templates"], file);
        }
        if (j.contains("include")) {
            if (!j["include"].is_array()) {
                Error("include: expected a list of include names");
            } else {
                for (const auto& inc : j["include"]) {
                    if (!inc.is_string() || inc.get<std::string>().find("..") != std::string::npos) {
                        Error("include: bad name " + QuoteJson(inc));
                        continue;
                    }
                    BuildFile("include/" + inc.get<std::string>() + ".json", true);
                }
            }
        }
        if (j.contains("objects")) {
            if (!j["objects"].is_array()) {
                Error("objects: expected a list");
            } else {
                for (const auto& o : j["objects"]) {
                    BuildObject(o, nullptr, "");
                }
            }
        }
    }
    includeStack.pop_back();
    return true;
}

// The order of the three steps matters: reading fills the list of references and pending
// templates, references need all objects in place, and the template check runs last, when
// templates already built as instances have been taken off the list. The scene stays empty on any
// error, which is what LoadScene tests.
SceneBuild BuildSceneFile(const Project& project, const std::string& file, const std::string& sceneName,
                          int buildIndex) {
    SceneBuild result;
    SceneBuilder builder(project, result.errors);
    Scope& scope = builder.NewScope(nullptr);
    builder.loc.scope = &scope;
    builder.BuildFile(file, false);
    builder.ResolveDeferred();
    builder.ValidatePendingTemplates();
    if (builder.errorCount > 0) {
        // Added directly, so the summary appears even when the limit on lines has been reached.
        result.errors.push_back(
            "scene error: " + file + ": " + std::to_string(builder.errorCount) + " error(s)" +
            (builder.errorCount > kMaxErrors ? " (first " + std::to_string(kMaxErrors) + " shown)"
                                             : std::string()) +
            "; scene \"" + sceneName + "\" not loaded");
        return result;
    }
    StagedScene staged;
    staged.name = sceneName;
    staged.buildIndex = buildIndex;
    // The roots are plain pointers to objects owned by the list moved below; moving the list
    // doesn't move the objects.
    staged.roots = scope.roots;
    staged.objects = std::move(builder.objects);
    result.scene = std::move(staged);
    return result;
}

// Builds a runtime copy against the current project. The result is empty on any error, and
// otherwise starts with the root. Templates it merely refers to are looked up but not test-built
// here.
std::vector<std::unique_ptr<GameObject>> BuildTemplateCopy(const Template& tmpl,
                                                           std::vector<std::string>& errors) {
    SceneBuilder builder(CurrentProject(), errors);
    Scope& scope = builder.NewScope(nullptr);
    builder.loc.scope = &scope;
    builder.loc.file = tmpl.origin;
    builder.BuildObject(tmpl.definition, nullptr, "");
    builder.ResolveDeferred();
    if (builder.errorCount > 0) {
        return {};
    }
    return std::move(builder.objects);
}

}  // namespace pf
