#pragma once
// A preference key named in a scene. A new record starts on a placeholder;
// the scene must give a real key: an empty key or the placeholder left in
// place is a load error (so `check-scenes` finds a widget nobody wired).

#include <string>

#include "platform/core/reflect.h"

namespace pondhop {

struct KlicNastaveni {
    static inline const std::string kZastupny = "klic";  // the placeholder of a new record
    std::string nazev = kZastupny;
};

}  // namespace pondhop

template <>
struct pf::Codec<pondhop::KlicNastaveni> {
    static void Read(const Json& v, pondhop::KlicNastaveni& out, LoadContext& ctx) {
        Codec<std::string>::Read(v, out.nazev, ctx);
        if (out.nazev.empty() || out.nazev == pondhop::KlicNastaveni::kZastupny) {
            ctx.Error("preference key \"" + out.nazev + "\" is " +
                      (out.nazev.empty() ? "empty" : "the placeholder") +
                      "; name the key this setting stores");
        }
    }
    static Json Schema() { return {{"type", "string"}}; }
    static Json Write(const pondhop::KlicNastaveni& v) { return v.nazev; }
};
