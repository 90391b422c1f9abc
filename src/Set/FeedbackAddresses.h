#pragma once
#include <QString>

// Where the settings screen sends feedback. Both are build settings (TIDEWELL_SUPPORT_ADDRESS and
// TIDEWELL_REVIEW_PAGE), overridden by environment variables of the same names when they are set.

// The one recipient of feedback mail.
QString supportAddress();
// The web page on which a user writes a review of the app.
QString reviewPageAddress();
