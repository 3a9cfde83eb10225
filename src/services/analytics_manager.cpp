/*
 * Builds the key/value set of a custom event, hands it to pf::Analytics and logs the outcome. The
 * Udalost overloads refill the shared member `data` and end in OdesliUdalost, the int ones by way
 * of their float twins. Since `data` is reused, it keeps the keys of the latest Udalost call until
 * the next one clears it.
 */
#include "services/analytics_manager.h"

#include <variant>

#include "platform/core/format.h"
#include "platform/core/log.h"

namespace pondhop {

namespace {
std::string Text(const pf::AnalyticsValue& hodnota) {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::string>) {
                return v;
            } else if constexpr (std::is_same_v<V, bool>) {
                // std::to_string would also accept a bool but print 1 or 0, so this branch has to
                // come before the final one.
                return std::string(pf::BoolText(v));
            } else if constexpr (std::is_same_v<V, double>) {
                return pf::DoubleToText(v);
            } else {
                return std::to_string(v);
            }
        },
        hodnota.Get());
}
}  // namespace

void AnalyticsManager::OnCreate() {
    if (!GetTransform().Parent()) {
        pf::DontDestroyOnLoad(GetGameObject());
    }
    ClaimInstance(this);
}

void AnalyticsManager::Udalost(const std::string& jmenoUdalosti, const std::string& nazevPolozky,
                               const std::string& polozka) {
    data.clear();
    data.insert_or_assign(nazevPolozky, pf::AnalyticsValue(polozka));
    OdesliUdalost(jmenoUdalosti, data);
}

void AnalyticsManager::Udalost(const std::string& jmenoUdalosti, const std::string& nazevBodu, int body) {
    // The cast selects the float overload; with a plain int this would call itself without end.
    // Above 16777216 a float can't hold every int: 16777217 goes out as 16777216.
    Udalost(jmenoUdalosti, nazevBodu, static_cast<float>(body));
}

void AnalyticsManager::Udalost(const std::string& jmenoUdalosti, const std::string& nazevBodu, float body) {
    data.clear();
    data.insert_or_assign(nazevBodu, pf::AnalyticsValue(body));
    OdesliUdalost(jmenoUdalosti, data);
}

void AnalyticsManager::Udalost(const std::string& jmenoUdalosti, const std::string& nazevPolozky,
                               const std::string& polozka, const std::string& nazevBodu, int body) {
    Udalost(jmenoUdalosti, nazevPolozky, polozka, nazevBodu, static_cast<float>(body));
}

void AnalyticsManager::Udalost(const std::string& jmenoUdalosti, const std::string& nazevPolozky,
                               const std::string& polozka, const std::string& nazevBodu, float body) {
    data.clear();
    // If both names are equal, the second insert replaces the item and just the value is sent.
    data.insert_or_assign(nazevPolozky, pf::AnalyticsValue(polozka));
    data.insert_or_assign(nazevBodu, pf::AnalyticsValue(body));
    OdesliUdalost(jmenoUdalosti, data);
}

void AnalyticsManager::OdesliUdalost(const std::string& jmenoUdalosti, const pf::AnalyticsValues& hodnoty) {
    const pf::Status status = pf::Analytics::CustomEvent(jmenoUdalosti, hodnoty);
    // A refused event logs its reason in red and stops here, so the key lines below appear just
    // for accepted events.
    if (!status) {
        pf::Log("<color=red>Analytics: " + jmenoUdalosti + ": " + status.reason + "</color>");
        return;
    }
    for (const auto& [klic, hodnota] : hodnoty) {
        pf::Log("Analytics: " + jmenoUdalosti + " | " + klic + " | " + Text(hodnota));
    }
}

}  // namespace pondhop
