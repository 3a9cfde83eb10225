/*
 * Builds a JSON Schema for scene and include files from the type registry. Each registered
 * component type becomes one alternative, and these go into the definition of a scene object. That
 * definition sits under $defs, and children, templates and top-level objects all refer to it by
 * $ref. The component list therefore depends on which types are registered when the function is
 * called.
 */
#include "platform/core/application.h"
#include "platform/core/type_registry.h"

namespace pf {

Json SceneSchema() {
    Json components = Json::array();
    for (const TypeInfo* type : Types().All()) {
        // A type without settings still accepts an empty settings object, but maxProperties 0
        // refuses one with any key in it.
        Json settings =
            type->settings ? RecordSchema(*type->settings) : Json{{"type", "object"}, {"maxProperties", 0}};
        // The const type name tells the alternatives apart. It has to be required, because an
        // entry without a type would otherwise fit several of them and fail the oneOf below.
        components.push_back({{"type", "object"},
                              {"properties",
                               {{"type", {{"const", type->name}}},
                                {"enabled", {{"type", "boolean"}}},
                                {"settings", settings}}},
                              {"required", {"type"}}});
    }
    const Json vector3 = {
        {"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", 3}, {"maxItems", 3}};
    // Scale may be [1, 2, 1] or a plain 2. An array is never a number, so exactly one alternative
    // can match.
    Json scale = {{"oneOf", Json::array({vector3, {{"type", "number"}}})}};
    Json transform = {{"type", "object"},
                      {"properties", {{"position", vector3}, {"rotation", vector3}, {"scale", scale}}}};
    Json properties = Json::object();
    // The slash separates names in object paths such as "/Root/Child", so a name cannot contain
    // one. The + also refuses an empty name.
    properties["name"] = {{"type", "string"}, {"pattern", "^[^/]+$"}};
    properties["id"] = {{"type", "string"}};
    properties["tag"] = {{"type", "string"}};
    properties["layer"] = {{"type", "string"}};
    properties["active"] = {{"type", "boolean"}};
    properties["transform"] = transform;
    properties["mesh"] = {{"type", "object"}};
    properties["material"] = {{"type", "object"}};
    properties["nav"] = {{"enum", {"walkable", "blocking", "none"}}};
    properties["components"] = {{"type", "array"}, {"items", {{"oneOf", components}}}};
    properties["children"] = {{"type", "array"}, {"items", {{"$ref", "#/$defs/object"}}}};
    properties["instanceOf"] = {{"type", "string"}, {"pattern", "^template:"}};
    properties["override"] = {{"type", "object"}};
    // Keys starting with an underscore take any value, so "_note" passes, while a misspelt
    // "postion" is refused by additionalProperties.
    Json object = {{"type", "object"},
                   {"properties", properties},
                   {"patternProperties", {{"^_", Json::object()}}},
                   {"additionalProperties", false}};
    return {{"$schema", "https://json-schema.org/draft/2020-12/schema"},
            {"title", CurrentApplication().title + " scene file"},
            {"type", "object"},
            {"required", {"format"}},
            {"properties",
             {{"format", {{"enum", {FileFormat("scene"), FileFormat("include")}}}},
              {"scene", {{"type", "string"}}},
              {"include", {{"type", "array"}, {"items", {{"type", "string"}}}}},
              {"templates", {{"type", "object"}, {"additionalProperties", {{"$ref", "#/$defs/object"}}}}},
              {"objects", {{"type", "array"}, {"items", {{"$ref", "#/$defs/object"}}}}}}},
            {"$defs", {{"object", object}}}};
}

}  // namespace pf
