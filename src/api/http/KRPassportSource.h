#pragma once

#include <QString>

// Where requests read the signed-in user's login token when they are built. The shared
// model installs itself; until then (and in tests) a settable source stands in.
class KRPassportSource
{
public:
    virtual ~KRPassportSource() = default;
    virtual QString currentPassport() const = 0;

    // Not owned; null means nobody is signed in.
    static void install(const KRPassportSource *source);
    static QString passport();
};

class KRFixedPassportSource final : public KRPassportSource
{
public:
    QString currentPassport() const override { return m_passport; }
    void setPassport(const QString &passport) { m_passport = passport; }

private:
    QString m_passport;
};
