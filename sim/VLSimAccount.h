#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

// One account of the simulated service.
struct VLSimAccount
{
    QString Id;       // numeric text, assigned by VLSimStore::addAccount when empty
    QString Account;  // the login name
    QString Password; // compared exactly as typed
    QString Passport; // the current login token; "" while signed out
    QString Email;
    QString RealName;
    QString NickName;
    QString Companykey;
    QString Mobile;
    QString AreaCode;
    QString Birthday;
    int Sex = 0;
    double Credits = 0;
    qint64 WordsLeft = 0;
    QDateTime CreateTime;
    QDateTime LastLoginTime; // invalid until the first login
    QString LastLoginIP;
};
