// Units used by Rich Text Format documents.
#pragma once

namespace pyrelle::rtf {

// RTF measures lengths in twips: 1440 to the inch.
constexpr double kTwipsPerInch = 1440.0;

// Length in pixels of `twips` on a device with `dpi` logical dots per inch.
constexpr double TwipsToPixels(int twips, double dpi) { return twips * dpi / kTwipsPerInch; }

} // namespace pyrelle::rtf
