/*
 * Checks that a container location found missing on the first read stays missing for the rest of
 * the process, so no other code may have read it with a container set before this test.
 */
#include "Util/ICloudDriveContainer.h"
#include "Python/PyInterface.h"
#include "Util/PathUtils.h"

#include <gtest/gtest.h>

namespace {

TEST(ICloudDriveContainer, StaysUnavailableWhenItWasAtTheFirstRead)
{
    EXPECT_FALSE(ICloudDriveContainer::location());
    EXPECT_EQ(PyInterface::getCloudPath(), QString(""));
    // Switched on later: the location is not computed again.
    qputenv("TIDEWELL_ICLOUD_CONTAINER", "/somewhere/container");
    EXPECT_FALSE(ICloudDriveContainer::location());
    // With no location known, a path inside the container is left unshortened.
    EXPECT_EQ(PathUtils::filterPath("/somewhere/container/Documents/a.py"), "/somewhere/container/Documents/a.py");
}

} // namespace
