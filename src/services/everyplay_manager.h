#pragma once
// Holds the operations the level play uses; the rest of the component comes with its own subsystem.
//
// The gameplay-recording service; it keeps the metadata it is handed as text.

#include <string>

#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace pondhop {

class EveryplayManager : public pf::Component, public pf::Singleton<EveryplayManager> {
public:
    void NastavMetadata(const std::string& hodnota) { metadata = hodnota; }
    const std::string& MetadataHodnota() const { return metadata; }

    void OnCreate() override;

private:
    std::string metadata;
};

}  // namespace pondhop
