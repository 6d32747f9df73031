#pragma once

#include "data/json.h"

namespace veltram::test {

/// A release object that passes every rule; tests change one member at a time.
inline Json validRelease(long long buildNumber = 40) {
    Json release = Json::parse(R"({"id":"0f8e2c1a-9b3d-4e5f-8a7b-6c5d4e3f2a1b",
        "platform":"windows","version":"1.2.0","size":1048576,"notes":"Новый экран",
        "sha256":"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa","format":"msi"})");
    release["buildNumber"] = buildNumber;
    return release;
}

} // namespace veltram::test
