#pragma once
// Holds the operations the level play uses; the rest of the component comes with its own subsystem.
//
// Sends custom analytics events through the platform's analytics service.

#include <string>

#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace pondhop {

class AnalyticsManager : public pf::Component, public pf::Singleton<AnalyticsManager> {
public:
    // Sends `jmenoUdalosti` with one item: `nazevPolozky` = `polozka`.
    void Udalost(const std::string& jmenoUdalosti, const std::string& nazevPolozky, const std::string& polozka);
    // Sends `jmenoUdalosti` with the item and the value `nazevBodu` = `body` (sent as a float).
    void Udalost(const std::string& jmenoUdalosti, const std::string& nazevPolozky, const std::string& polozka,
                 const std::string& nazevBodu, int body);

    void OnCreate() override;
};

}  // namespace pondhop
