#pragma once

#include <QString>

// The program's version and the web addresses it opens. The addresses are
// set by the build (see buildconfig.h); a packager chooses the real ones.
namespace tarvo {

// The version of the running program, major.minor.release.build.
QString GetVersionText();

// The maker's home page, German form, with its trailing slash.
QString homePageUrl();
// The same without the trailing slash, as the about window opens it.
QString homePageUrlNoSlash();
// The same over https, as the "Updates" menu entry opens it.
QString homePageSecureUrl();
QString donationPageUrl();
// The banners' address: the partner's click address for changing the gas or
// the electricity supplier.
QString partnerGasUrl();
QString partnerStromUrl();
QString updateUrl();

// The web address as the start screen shows it: host name only; language 0
// gives the German form, anything else the international one.
QString webAddressLabel(int language);

// Width in pixels of the start screen's bar at `percent` in a frame of
// `frameWidth`: 98 and above count as full, below 1 as empty. The per-cent
// step is a 32-bit float and the product is rounded half to even.
int progressBarWidth(int percent, int frameWidth);

} // namespace tarvo
