#include "services/analytics_manager.h"

#include "platform/services/analytics.h"

namespace pondhop {

void AnalyticsManager::OnCreate() { ClaimInstance(this); }

void AnalyticsManager::Udalost(const std::string& jmenoUdalosti, const std::string& nazevPolozky,
                               const std::string& polozka) {
    pf::Analytics::CustomEvent(jmenoUdalosti, {{nazevPolozky, pf::AnalyticsValue(polozka)}});
}

void AnalyticsManager::Udalost(const std::string& jmenoUdalosti, const std::string& nazevPolozky,
                               const std::string& polozka, const std::string& nazevBodu, int body) {
    pf::Analytics::CustomEvent(jmenoUdalosti, {{nazevPolozky, pf::AnalyticsValue(polozka)},
                                               {nazevBodu, pf::AnalyticsValue(static_cast<float>(body))}});
}

}  // namespace pondhop
