#pragma once

#include <QPixmap>
#include <QString>

// One of the four controls of the ring: its type, localized title and icon.
class VLDesktopControlItem
{
public:
    enum Type : qint32 { ExchangeLanguage = 0, SourceLanguage = 1, Help = 2, TargetLanguage = 3 };

    explicit VLDesktopControlItem(qint32 type = ExchangeLanguage) : m_type(type) {}

    qint32 type() const { return m_type; }
    void setType(qint32 type) { m_type = type; }
    // From the global table; null for any other type.
    QString title() const;
    // Null for any other type.
    QPixmap icon(qreal devicePixelRatio = 1.0) const;
    QString iconName() const;

private:
    qint32 m_type = ExchangeLanguage;
};
