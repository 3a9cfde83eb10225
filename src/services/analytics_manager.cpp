#include "services/analytics_manager.h"

#include "platform/analytics.h"

namespace pondhop {

void AnalyticsManager::OnCreate() { instance = this; }

void AnalyticsManager::Udalost(const std::string& jmenoUdalosti, const std::string& nazevPolozky,
                               const std::string& polozka) {
    pf::Analytics::CustomEvent(jmenoUdalosti, {{nazevPolozky, pf::AnalyticsValue(polozka)}});
}

}  // namespace pondhop
