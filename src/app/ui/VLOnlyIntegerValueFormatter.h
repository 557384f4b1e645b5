#pragma once

#include <QValidator>

#include <functional>

// The pager's page field: empty, or one integer of at most four characters with blanks around
// it. A refused edit of fewer than five characters beeps.
class VLOnlyIntegerValueFormatter : public QValidator
{
    Q_OBJECT
public:
    explicit VLOnlyIntegerValueFormatter(QObject *parent = nullptr);

    bool isPartialStringValid(const QString &partialString) const;
    State validate(QString &input, int &pos) const override;

    // Replaces the system beep (tests).
    void setBeep(std::function<void()> beep) { m_beep = std::move(beep); }

private:
    std::function<void()> m_beep;
};
