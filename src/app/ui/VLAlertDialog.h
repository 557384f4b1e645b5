#pragma once

#include "VLModalHost.h"

#include <QDialog>

class QCheckBox;

// The window of one alert: icon, message, informative text, check boxes and buttons. All text
// is plain text. Buttons answer 1000, 1001, … in the request's order, the first one the
// default, with the focus when it opens; Return presses the focused button. Escape and a window close answer the request's stop response, and do nothing
// when it has none.
class VLAlertDialog final : public QDialog
{
    Q_OBJECT
public:
    VLAlertDialog(const VLAlertRequest &request, QWidget *parent);

    QList<bool> checkStates() const;
    const QList<QCheckBox *> &checkBoxWidgets() const { return m_boxWidgets; }

    void reject() override;

private:
    void boxClicked(qsizetype index);

    VLAlertRequest m_request;
    QList<QCheckBox *> m_boxWidgets;
};
