#include "platform/forecast_fetcher.h"

#include "records/forecast_file.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace pyrelle {

namespace {

    QString FromEngine(const std::string& text) { return QString::fromStdString(text); }

} // namespace

ForecastFetcher::ForecastFetcher(QObject* parent)
    : QObject(parent)
    , network_(new QNetworkAccessManager(this))
{
}

ForecastFetcher::~ForecastFetcher()
{
    // Abandoned: nothing is told of a fetch whose screen is gone.
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
    }
}

bool ForecastFetcher::Fetch(double latitudeDeg, double longitudeDeg)
{
    if (Busy())
        return false;
    if (const auto refusal = records::CheckCoordinates(latitudeDeg, longitudeDeg)) {
        emit Failed(QStringLiteral("The venue's %1.").arg(FromEngine(*refusal)));
        return false;
    }
    const std::string base = records::ForecastBase();
    if (!records::IsForecastBase(base)) {
        emit Failed(QStringLiteral("%1 is not an http or https address without a query.")
                        .arg(QString::fromLatin1(records::kForecastBaseVariable)));
        return false;
    }
    host_ = FromEngine(records::HostOf(base));
    QNetworkRequest request(
        QUrl(FromEngine(records::ForecastRequestUrl(base, latitudeDeg, longitudeDeg))));
    request.setTransferTimeout(timeoutMs_);
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Pyrelle"));
    tooLarge_ = false;
    reply_ = network_->get(request);
    connect(reply_, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
        if (reply_ && std::uint64_t(received) > records::kForecastFileLimit) {
            tooLarge_ = true;
            reply_->abort();
        }
    });
    connect(reply_, &QNetworkReply::finished, this, &ForecastFetcher::Finish);
    return true;
}

void ForecastFetcher::Finish()
{
    QNetworkReply* reply = reply_;
    reply_.clear();
    if (!reply)
        return;
    reply->deleteLater();
    const std::string host = host_.toStdString();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    std::optional<records::FetchFailure> failure;
    switch (reply->error()) {
    case QNetworkReply::NoError:
        if (status != 200)
            failure = records::FetchFailure::HttpStatus;
        break;
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::UnknownNetworkError:
        failure = records::FetchFailure::Offline;
        break;
    case QNetworkReply::ConnectionRefusedError:
        failure = records::FetchFailure::Refused;
        break;
    case QNetworkReply::TimeoutError:
        failure = records::FetchFailure::TimedOut;
        break;
    case QNetworkReply::OperationCanceledError:
        // The transfer's timeout ends a request this way too.
        failure = tooLarge_ ? records::FetchFailure::TooLarge : records::FetchFailure::TimedOut;
        break;
    default:
        failure = status != 0 && status != 200 ? records::FetchFailure::HttpStatus
                                               : records::FetchFailure::Other;
        break;
    }
    if (failure) {
        emit Failed(FromEngine(
            records::FetchFailureText(*failure, host, status, reply->errorString().toStdString())));
        return;
    }
    const QByteArray answer = reply->readAll();
    const records::ForecastRead read = records::ReadForecastJson(
        std::string_view(answer.constData(), std::size_t(answer.size())));
    if (!read.forecast) {
        emit Failed(FromEngine(records::MalformedAnswerText(read.error)));
        return;
    }
    emit Fetched(answer);
}

} // namespace pyrelle
