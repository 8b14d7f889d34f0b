#pragma once

// The outside pages and the e-mail link behind the document viewer's link buttons, in one table.
// The program hands them to the desktop (OpenWebTarget); it never fetches anything itself.

#include <QString>

namespace pyrelle {

enum class WebTarget {
    MakerHome, // "Corvane"
    MakerDownloads, // "To Download Site"
    MakerEmail, // "Send Us E-mail"
    SmaSouthAustralia, // "SMA (SA)"
    BureauOfMeteorology, // "Bureau of Meteorology", and "Go to Web LInk" for "Australia"
    NataArticle, // "Go to Web LInk" for "NATA"
};

// The address or "mailto:" link of a target.
QString WebAddress(WebTarget target);

} // namespace pyrelle
