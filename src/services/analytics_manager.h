#pragma once
// Sends named custom events with an item and/or a value to the platform's
// analytics service, and logs each of their keys as
// "Analytics: " + event + " | " + key + " | " + value.
// Number values are always sent as floats (an int 3 goes out as 3.0).

#include <string>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/services/analytics.h"

namespace pondhop {

class AnalyticsManager : public pf::Component, public pf::Singleton<AnalyticsManager> {
public:
    // Reused for every event: cleared and refilled by each `Udalost`.
    pf::AnalyticsValues data;

    // The item `nazevPolozky` = `polozka`.
    void Udalost(const std::string& jmenoUdalosti, const std::string& nazevPolozky,
                 const std::string& polozka);
    // The value `nazevBodu` = `body`.
    void Udalost(const std::string& jmenoUdalosti, const std::string& nazevBodu, int body);
    void Udalost(const std::string& jmenoUdalosti, const std::string& nazevBodu, float body);
    // The item and the value.
    void Udalost(const std::string& jmenoUdalosti, const std::string& nazevPolozky,
                 const std::string& polozka, const std::string& nazevBodu, int body);
    void Udalost(const std::string& jmenoUdalosti, const std::string& nazevPolozky,
                 const std::string& polozka, const std::string& nazevBodu, float body);
    // Sends `hodnoty` as the event and logs every key.
    void OdesliUdalost(const std::string& jmenoUdalosti, const pf::AnalyticsValues& hodnoty);

    // Registers as `instance`; as a root object it survives scene loads.
    void OnCreate() override;
};

}  // namespace pondhop
