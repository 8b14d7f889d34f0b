#include "screens/support/temperature_setting.h"

#include "platform/services.h"
#include "screens/support/calculator_boxes.h"

#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <memory>
#include <utility>

namespace pyrelle {

namespace {
    const QString kUnitKey = QStringLiteral("units/temperature");

    std::unique_ptr<QSettings> OpenSettings(const QString& file)
    {
        return file.isEmpty() ? std::make_unique<QSettings>(
                   QSettings::IniFormat, QSettings::UserScope, ProgramTitle(), ProgramTitle())
                              : std::make_unique<QSettings>(file, QSettings::IniFormat);
    }

    ScaleQuestionSink& QuestionSink()
    {
        static ScaleQuestionSink sink;
        return sink;
    }
} // namespace

TemperatureSetting& TemperatureSetting::Instance()
{
    static TemperatureSetting setting;
    return setting;
}

TemperatureUnit TemperatureSetting::Unit()
{
    if (unit_)
        return *unit_;
    const std::unique_ptr<QSettings> settings = OpenSettings(file_);
    unit_ = UnitNamed(settings->value(kUnitKey).toString().toStdString());
    if (!unit_) {
        // The first start (or a value no Pyrelle wrote): the locale's unit, kept from now on.
        unit_ = UnitOfLocale(QLocale::system().name().toStdString());
        settings->setValue(kUnitKey, TextFromEngine(UnitKey(*unit_)));
        settings->sync();
    }
    return *unit_;
}

void TemperatureSetting::SetUnit(TemperatureUnit unit)
{
    const TemperatureUnit before = Unit();
    const std::unique_ptr<QSettings> settings = OpenSettings(file_);
    settings->setValue(kUnitKey, TextFromEngine(UnitKey(unit)));
    settings->sync();
    unit_ = unit;
    if (unit != before)
        emit Changed(unit);
}

void TemperatureSetting::UseSettingsFile(const QString& file)
{
    file_ = file;
    unit_.reset();
}

ScaleAnswer AskScaleQuestion(QWidget* parent, const ScaleQuestion& question)
{
    if (QuestionSink())
        return QuestionSink()(question);
    QMessageBox box(QMessageBox::Question, ProgramTitle(), TextFromEngine(question.question),
        QMessageBox::NoButton, parent);
    box.setAccessibleName(TextFromEngine(question.question));
    QPushButton* meant = box.addButton(TextFromEngine(question.meantAnswer), QMessageBox::YesRole);
    QPushButton* typed = box.addButton(TextFromEngine(question.typedAnswer), QMessageBox::NoRole);
    meant->setAccessibleName(QStringLiteral("Yes, ") + TextFromEngine(question.meantAnswer));
    typed->setAccessibleName(QStringLiteral("No, ") + TextFromEngine(question.typedAnswer));
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(meant);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == meant)
        return ScaleAnswer::Meant;
    if (box.clickedButton() == typed)
        return ScaleAnswer::AsTyped;
    return ScaleAnswer::Cancelled;
}

ScaleQuestionSink SetScaleQuestionSink(ScaleQuestionSink sink)
{
    return std::exchange(QuestionSink(), std::move(sink));
}

} // namespace pyrelle
