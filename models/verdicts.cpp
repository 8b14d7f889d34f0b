#include "models/verdicts.h"

#include <vector>

#include "models/verdicts_text.h" // generated from documents/src/verdicts.txt

namespace pyrelle {

namespace {

    struct Verdict {
        std::string_view document;
        std::string_view sentence;
    };

    // One "name<TAB>sentence" per line; blank lines and lines starting with "#" are comments.
    // scripts/make-documents --check refuses any other line, so none reaches a release.
    std::vector<Verdict> ParseVerdicts(std::string_view text)
    {
        std::vector<Verdict> verdicts;
        while (!text.empty()) {
            const size_t end = text.find('\n');
            std::string_view line = text.substr(0, end);
            text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            if (line.empty() || line.front() == '#')
                continue;
            const size_t tab = line.find('\t');
            if (tab == std::string_view::npos || tab == 0 || tab + 1 == line.size())
                continue;
            verdicts.push_back({ line.substr(0, tab), line.substr(tab + 1) });
        }
        return verdicts;
    }

    const std::vector<Verdict>& Verdicts()
    {
        static const std::vector<Verdict> kVerdicts = ParseVerdicts(kVerdictsText);
        return kVerdicts;
    }

} // namespace

std::string_view BareDocumentName(std::string_view documentName)
{
    constexpr std::string_view kExtension = ".rtf";
    if (!documentName.empty() && documentName.front() == '\\')
        documentName.remove_prefix(1);
    if (documentName.size() >= kExtension.size()
        && documentName.substr(documentName.size() - kExtension.size()) == kExtension)
        documentName.remove_suffix(kExtension.size());
    return documentName;
}

std::optional<std::string_view> DocumentVerdict(std::string_view documentName)
{
    const std::string_view bare = BareDocumentName(documentName);
    for (const Verdict& verdict : Verdicts()) {
        if (verdict.document == bare)
            return verdict.sentence;
    }
    return std::nullopt;
}

} // namespace pyrelle
