#pragma once

#include "VLSimTypes.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// One request as the simulator received it, and what it answered.
struct VLSimJournalEntry
{
    quint64 sequence = 0; // 1, 2, 3… over the simulator's life; survives clearJournal
    VLSimHost host = VLSimHost::Main;
    QString method;
    QString controller;
    QString action;
    QJsonObject params;
    QString passport;
    QList<QPair<QByteArray, QByteArray>> headers;
    qint64 bodySize = 0;
    // The client's end of the connection: two requests with the same port shared one.
    quint16 clientPort = 0;
    // Filled when the answer goes out: unset while pending, and for a connection that was
    // cut or never answered.
    int httpStatus = 0;
    std::optional<int> serviceCode;
    // The client closed the connection while the answer was still to come (held, delayed or
    // never to be sent): it gave up on the request.
    bool closedByClient = false;

    QByteArray header(QByteArrayView name) const; // case-insensitive; the first one
};
