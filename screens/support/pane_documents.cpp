#include "screens/support/pane_documents.h"

#include "platform/rich_text_pane.h"
#include "platform/services.h"

namespace pyrelle {

void LoadPaneDocuments(RichTextPane& pane, const std::vector<std::string>& documentNames)
{
    for (const std::string& name : documentNames) {
        const QString path = DocumentPath(QString::fromStdString(name));
        const rtf::ReadStatus status = pane.LoadFile(path, RichTextPane::OnFailure::Silent);
        if (status == rtf::ReadStatus::NotRtf || status == rtf::ReadStatus::Unreadable) {
            pane.SetText(QString());
            ShowMessage(DocumentNotOpenedMessage(path));
        }
    }
}

} // namespace pyrelle
