/*
 * Holds at most one feedback draft and one profile draft in a single app-wide object tied to a
 * sign-in. Each keep and take first calls followSession(), which empties both drafts when the
 * current session is not the one they were kept under. The session's ended signal empties them as
 * well.
 */
#include "VLSettingsDrafts.h"

#include "api/http/KRSession.h"

#include <QCoreApplication>

VLSettingsDrafts::VLSettingsDrafts(QObject *parent) : QObject(parent) {}

VLSettingsDrafts *VLSettingsDrafts::shared()
{
    static QPointer<VLSettingsDrafts> instance;
    if (!instance)
        instance = new VLSettingsDrafts(QCoreApplication::instance());
    return instance.data();
}

void VLSettingsDrafts::followSession()
{
    KRSession *current = KRSession::current();
    if (m_session == current)
        return;
    clear();
    if (m_session)
        disconnect(m_session, nullptr, this, nullptr);
    m_session = current;
    connect(current, &KRSession::ended, this, &VLSettingsDrafts::clear);
}

void VLSettingsDrafts::clear()
{
    m_feedback.reset();
    m_profile.reset();
}

void VLSettingsDrafts::keepFeedback(const Feedback &draft)
{
    followSession();
    if (!m_session->isEnded())
        m_feedback = draft;
}

std::optional<VLSettingsDrafts::Feedback> VLSettingsDrafts::takeFeedback()
{
    followSession();
    // Taking empties the slot, so a kept draft fills the page at one opening only.
    return std::exchange(m_feedback, std::nullopt);
}

void VLSettingsDrafts::keepProfile(const Profile &draft)
{
    followSession();
    if (!m_session->isEnded())
        m_profile = draft;
}

std::optional<VLSettingsDrafts::Profile> VLSettingsDrafts::takeProfile()
{
    followSession();
    return std::exchange(m_profile, std::nullopt);
}
