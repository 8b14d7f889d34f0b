#include "screens/support/web_targets.h"

#include <array>

namespace pyrelle {

namespace {
    struct WebTargetRow {
        WebTarget target;
        const char16_t* address;
    };
    // The maker's own pages and address are not settled yet; they stand under the reserved
    // example.org domain until they are.
    constexpr std::array<WebTargetRow, 6> kWebTargets { {
        { WebTarget::MakerHome, u"https://www.example.org/" },
        { WebTarget::MakerDownloads, u"https://www.example.org/sports_p.htm" },
        { WebTarget::MakerEmail, u"mailto:webmaster@example.org" },
        // The South Australian branch's own site (it trades as SASMA).
        { WebTarget::SmaSouthAustralia, u"https://www.sasma.com.au/" },
        { WebTarget::BureauOfMeteorology, u"http://www.bom.gov.au/products/IDS65004.shtml" },
        // "National Athletic Trainers' Association Position Statement: Exertional Heat
        // Illnesses", Journal of Athletic Training 2002;37(3):329-343, full text.
        { WebTarget::NataArticle, u"https://pmc.ncbi.nlm.nih.gov/articles/PMC164365/" },
    } };
} // namespace

QString WebAddress(WebTarget target)
{
    for (const WebTargetRow& row : kWebTargets) {
        if (row.target == target)
            return QString::fromUtf16(row.address);
    }
    return {};
}

} // namespace pyrelle
