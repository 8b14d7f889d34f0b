#pragma once

// frmForecastWeek, the week at a glance: a saved venue's hourly forecast, seven days of 7 am to
// 7 pm, each hour coloured and labelled by the sport's level, each day's safest window for the
// session, a day opened in the Day Plan, the week printed on one page (PDF) or exported as CSV.
//
//   Get the forecast → ForecastFetcher (platform/forecast_fetcher.h, only when pressed) → the
//   answer kept per venue in the readings log's file with its fetch time → ReadForecastJson →
//   ForecastDays and PlanForecastDay (models/forecast.h) → the grid, the windows, the PDF, the CSV.
//   Opening the screen or choosing a venue shows its kept forecast and sends nothing.

#include "models/forecast.h"
#include "platform/screen.h"
#include "records/log_store.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace pyrelle {

class ForecastFetcher;

class ForecastWeekScreen : public Screen {
    Q_OBJECT

public:
    ForecastWeekScreen();

    // Venues, as the Add, Edit and Delete buttons change them; false (and a message) when the
    // venue is refused or the log cannot be written.
    bool AddVenue(const records::Venue& venue);
    bool UpdateVenue(const records::Venue& venue);
    bool DeleteVenue();
    // Chooses the venue named `name` (any case); false when none is kept by that name.
    bool ChooseVenue(const QString& name);
    std::optional<records::Venue> CurrentVenue() const;

    void SetSport(const QString& sport);
    void SetSessionHours(int hours);
    void SetModel(ForecastModel model);

    // Starts fetching the chosen venue's forecast (the Get the forecast button).
    void GetForecast();
    // Shows a saved forecast file of the same format, for the chosen venue or none; false (and a
    // message) when it cannot be read.
    bool OpenForecastFile(const QString& path);
    // Opens day `index` (0 to 6) in the Day Plan.
    void OpenDay(int index);

    bool SavePdf(const QString& path);
    bool SaveCsv(const QString& path);

    const std::vector<ForecastDay>& Days() const { return days_; }
    const std::vector<ForecastDayPlan>& Plans() const { return plans_; }
    QString ForecastText() const;
    QString StatusText() const;
    QTableWidget* Week() const { return ui_.grdWeek; }
    ForecastFetcher* Fetcher() const { return fetcher_; }

    // "Forecast of 08:10 today", "… yesterday", "… Mon 6 Jul"; past 6 hours old, said so.
    static QString ForecastAgeText(const QDateTime& fetched, const QDateTime& now);
    static constexpr int kStaleHours = 6;

private:
    struct Controls {
        QComboBox* cboVenue = nullptr;
        QPushButton* cmdAddVenue = nullptr;
        QPushButton* cmdEditVenue = nullptr;
        QPushButton* cmdDeleteVenue = nullptr;
        QComboBox* cboSport = nullptr;
        QSpinBox* spnHours = nullptr;
        QComboBox* cboModel = nullptr;
        QPushButton* cmdGetForecast = nullptr;
        QPushButton* cmdOpenFile = nullptr;
        QLabel* lblForecast = nullptr;
        QLabel* lblStatus = nullptr;
        QTableWidget* grdWeek = nullptr;
        QPushButton* cmdOpenDay = nullptr;
        QPushButton* cmdPdf = nullptr;
        QPushButton* cmdCsv = nullptr;
        QPushButton* cmdClose = nullptr;
    };

    void BuildControls();
    void ConnectControls();
    void ReloadVenues(std::optional<qint64> choose);
    void ShowKeptForecast();
    void TakeAnswer(const QByteArray& answer, const QDateTime& fetched);
    void Replan();
    void WriteWeek();
    void EditVenue(bool adding);
    ForecastModel Model() const;

    Controls ui_;
    ForecastFetcher* fetcher_ = nullptr;
    std::vector<records::Venue> venues_;
    std::optional<Forecast> forecast_;
    QDateTime fetched_; // when the forecast shown was fetched (invalid: opened from a file)
    std::vector<ForecastDay> days_;
    std::vector<ForecastDayPlan> plans_;
    qint64 fetchingFor_ = 0; // the venue a fetch under way is for
};

} // namespace pyrelle
