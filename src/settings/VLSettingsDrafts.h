#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class KRSession;

// What a settings page had sent when its window went before the answer came, and the server
// refused: the page shows it again when it opens next within the same sign-in. A sign-in that
// ends takes it along. Passwords are never kept.
class VLSettingsDrafts final : public QObject
{
public:
    struct Feedback
    {
        QString title;
        QString content;
        int typeIndex = 0;
        std::optional<QByteArray> photo;
    };
    struct Profile
    {
        QString realName;
        bool man = false;
        QString birthday;
    };

    static VLSettingsDrafts *shared();

    void keepFeedback(const Feedback &draft);
    std::optional<Feedback> takeFeedback();
    void keepProfile(const Profile &draft);
    std::optional<Profile> takeProfile();

private:
    explicit VLSettingsDrafts(QObject *parent);
    // Drops what an earlier sign-in left; the drafts now belong to the current one.
    void followSession();
    void clear();

    QPointer<KRSession> m_session;
    std::optional<Feedback> m_feedback;
    std::optional<Profile> m_profile;
};
