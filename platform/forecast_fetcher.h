#pragma once

// The forecast fetched through Qt Network, without blocking the window: one request at a time to
// the forecast service (the address from PYRELLE_FORECAST_URL, else the service's own), at most
// 10 s in all, no redirect followed. Only the venue's coordinates and the names of the values
// asked for are sent (records/forecast_file.h builds the request).
//
//   Fetch(latitude, longitude) → the answer read as a forecast (records::ReadForecastJson) →
//   Fetched(the answer as it came), or Failed(a sentence: offline, refused, no answer in time, an
//   HTTP error, an answer that is not a forecast).

#include "models/forecast.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

namespace pyrelle {

class ForecastFetcher : public QObject {
    Q_OBJECT

public:
    explicit ForecastFetcher(QObject* parent = nullptr);
    ~ForecastFetcher() override;

    // Starts a fetch; false (and Failed) when the coordinates or the address are refused, or a
    // fetch is under way.
    bool Fetch(double latitudeDeg, double longitudeDeg);
    bool Busy() const { return !reply_.isNull(); }
    // How long a fetch may take, 10 s unless a test says otherwise.
    void SetTimeoutMs(int timeoutMs) { timeoutMs_ = timeoutMs; }

signals:
    void Fetched(const QByteArray& answer);
    void Failed(const QString& message);

private:
    void Finish();

    QNetworkAccessManager* network_ = nullptr;
    QPointer<QNetworkReply> reply_;
    QString host_;
    int timeoutMs_ = 10000;
    bool tooLarge_ = false;
};

} // namespace pyrelle
