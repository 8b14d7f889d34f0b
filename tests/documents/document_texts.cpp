#include "document_texts.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTextBlock>
#include <QTextDocument>

namespace pyrelle::doctests {

QString SourceDocumentsFolder()
{
    return QDir(QStringLiteral(PYRELLE_SOURCE_DIR)).filePath(QStringLiteral("documents"));
}

QString SourceDocumentPath(const QString& name)
{
    // Catalogue names begin with the "\" that the program appends to its folder.
    QString file = name;
    if (file.startsWith(u'\\'))
        file.remove(0, 1);
    return QDir(SourceDocumentsFolder()).filePath(file);
}

ShownText ReadShownText(const QString& path)
{
    QTextDocument document;
    ShownText shown { rtf::ReadRtfFile(path, document), document.toPlainText(), false };
    const QTextBlock first = document.begin();
    if (first.isValid()) {
        shown.firstBlockBold = true;
        for (auto it = first.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().fontWeight() < QFont::Bold)
                shown.firstBlockBold = false;
        }
    }
    return shown;
}

QHash<QString, QString> GeneratorPlainTexts(QString* error)
{
    // One run for all documents: starting the interpreter is the slow part.
    QProcess generator;
    generator.start(QStringLiteral(PYRELLE_PYTHON),
        { QDir(QStringLiteral(PYRELLE_SOURCE_DIR))
                .filePath(QStringLiteral("scripts/make-documents")),
            QStringLiteral("--plain-all") });
    if (!generator.waitForFinished(120000) || generator.exitStatus() != QProcess::NormalExit
        || generator.exitCode() != 0) {
        *error = QStringLiteral("make-documents --plain-all failed: ")
            + QString::fromUtf8(generator.readAllStandardError()) + generator.errorString();
        return {};
    }
    QJsonParseError parseError;
    const QJsonDocument json
        = QJsonDocument::fromJson(generator.readAllStandardOutput(), &parseError);
    if (!json.isObject()) {
        *error = QStringLiteral("make-documents --plain-all printed no JSON object: ")
            + parseError.errorString();
        return {};
    }
    QHash<QString, QString> texts;
    const QJsonObject object = json.object();
    for (auto it = object.begin(); it != object.end(); ++it)
        texts.insert(it.key(), it.value().toString());
    return texts;
}

QString NormaliseSpaces(const QString& text)
{
    // simplified() folds every character Qt counts as a space, the no-break space included.
    return text.simplified();
}

} // namespace pyrelle::doctests
