/*
 * Reads the environment on each call and falls back to the text compiled in. A variable that is
 * set but empty counts as unset, so it cannot blank an address.
 */
#include "Set/FeedbackAddresses.h"

#if !defined(TIDEWELL_SUPPORT_ADDRESS) || !defined(TIDEWELL_REVIEW_PAGE)
#error "the build gives the support address and the review page"
#endif

namespace {

QString settingOr(const char* variable, const char* built)
{
    const QString value = qEnvironmentVariable(variable);
    return value.isEmpty() ? QString::fromUtf8(built) : value;
}

} // namespace

QString supportAddress()
{
    return settingOr("TIDEWELL_SUPPORT_ADDRESS", TIDEWELL_SUPPORT_ADDRESS);
}

QString reviewPageAddress()
{
    return settingOr("TIDEWELL_REVIEW_PAGE", TIDEWELL_REVIEW_PAGE);
}
