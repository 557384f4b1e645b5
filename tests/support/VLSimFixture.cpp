/*
 * Points the client at an in-process simulator for one test. The constructor saves the
 * configuration, starts the simulator, sets the client's hosts and time-out and installs the
 * passport source, and the destructor puts these back before stopping it. restart sets the hosts
 * again for the new ports, and signIn gives the demo account a new passport that the client also
 * uses.
 */
#include "VLSimFixture.h"
#include "VLWaitUntil.h"

#include <QUuid>
#include <QtTest>

VLSimFixture::VLSimFixture(const VLSimOptions &options)
    : m_sim(std::make_unique<VLSimulator>(options)), m_savedConfiguration(VLConfiguration::current())
{
    QString error;
    if (!m_sim->start(&error))
        qFatal("simulator did not start: %s", qPrintable(error));
    VLConfiguration &configuration = VLConfiguration::current();
    configuration.mainHost = m_sim->mainHostUrl();
    configuration.webHost = m_sim->webHostUrl();
    configuration.timeoutInterval = vlScaledSeconds(5.0);
    KRPassportSource::install(&m_passport);
}

VLSimFixture::~VLSimFixture()
{
    KRPassportSource::install(nullptr);
    // The saved copy brings back every setting the constructor changed, the hosts and the time-out
    // included.
    VLConfiguration::current() = m_savedConfiguration;
    m_sim->stop();
}

bool VLSimFixture::restart()
{
    m_sim->stop();
    // On failure the hosts still name the old ports and the caller gets false.
    if (!m_sim->start())
        return false;
    VLConfiguration &configuration = VLConfiguration::current();
    configuration.mainHost = m_sim->mainHostUrl();
    configuration.webHost = m_sim->webHostUrl();
    return true;
}

QString VLSimFixture::signIn()
{
    VLSimAccount *account = store().findAccount(m_sim->options().demoAccount);
    if (!account)
        qFatal("the simulator has no demo account");
    // Each call makes a new random passport, so both sides hold the same value.
    account->Passport = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_passport.setPassport(account->Passport);
    return account->Passport;
}
