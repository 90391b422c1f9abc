#pragma once
// For test programs whose code loads the bundle's plug-in libraries (web views, http reads): the main
// bundle is the built one before the first test runs.
#include "Platform/Foundation/Bundle.h"

#include <gtest/gtest.h>

namespace testbundle {

class BuiltBundle : public ::testing::Environment {
public:
    void SetUp() override { kit::Bundle::setMainBundlePath(QStringLiteral(TIDEWELL_BUNDLE_DIR)); }
};

inline ::testing::Environment* const builtBundle = ::testing::AddGlobalTestEnvironment(new BuiltBundle);

} // namespace testbundle
