#pragma once

#include "api/http/KRPassportSource.h"
#include "api/http/VLConfiguration.h"

#include "VLSimulator.h"

#include <memory>

// The in-process simulator for a test: started on loopback, the client's hosts pointed at
// it, a short request time-out, and the client's passport under the test's control.
// Everything is put back when the fixture goes.
class VLSimFixture
{
public:
    explicit VLSimFixture(const VLSimOptions &options = {});
    ~VLSimFixture();

    VLSimulator &sim() { return *m_sim; }
    VLSimStore &store() { return m_sim->store(); }

    // Signs the demo account in on the simulator's side and hands its passport to the client,
    // as a login would. Returns the passport.
    QString signIn();
    // The client forgets the passport (the simulator's account stays signed in).
    void forgetPassport() { m_passport.setPassport({}); }
    void setPassport(const QString &passport) { m_passport.setPassport(passport); }
    // Closes every connection and listens anew, the client pointed at the new ports: a request
    // still on its way from an abandoned run never reaches the journal of the next test.
    bool restart();

private:
    std::unique_ptr<VLSimulator> m_sim;
    VLConfiguration m_savedConfiguration;
    KRFixedPassportSource m_passport;
};
